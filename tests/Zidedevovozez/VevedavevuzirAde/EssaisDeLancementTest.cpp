// The launch scenarios on the test's time: what each does and when, read from a record of the calls it makes;
// waits that leave the scheduler free, huge waits taken in turns; the end-of-session run over a real coordinator,
// and several scenarios quitting through one real deferred termination.

#include "Zidedevovozez/VevedavevuzirAde/EssaisDeLancement.hpp"

#include "Fondation/Nombres.hpp"
#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"
#include "Zidedevovozez/VevedavevuzirAde/ProtocoleDeSortie.hpp"
#include "commun/TempsManuel.hpp"
#include "commun/Texte.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace Zidedevovozez;

namespace {

/// Scripts whose every part notes "<time> <what>" (time in seconds since the start, shortest form).
struct Enregistreur
{
    explicit Enregistreur(Essai::TempsManuel& t) : temps(t) {}

    void noter(const std::string& quoi)
    {
        // The stamp is read when the call happens, so an entry such as "5.5 onglet reglages" fixes
        // both the moment and, by its place in the list, the order among calls made at the same
        // moment.
        appels.push_back(Fondation::Nombres::formaterExact(temps.monotone()) + " " + quoi);
    }

    // Every lambda captures this recorder by pointer, so the recorder must outlive the scenarios
    // built from its parts and stay where it is in memory.
    EssaisDeLancement::Parties parties()
    {
        // The parts are given by position: an entry moved here lands in another part, and several
        // share the same signature, so the compiler would not object.
        return {
            temps.planificateur,
            *temps.horloge,
            [this](const std::string& ligne) {
                // The line is kept whole, with its newline, for tests that check its exact end;
                // the call record below drops that last character to stay readable.
                lignes.push_back(ligne);
                noter("ligne " + ligne.substr(0, ligne.size() - 1));
            },
            [this](const char* nom) -> std::optional<std::string> {
                // A variable missing from the map reads as unset, while one present with an empty
                // text reads as set, so a test can tell the two apart.
                const auto it = variables.find(nom);
                return it == variables.end() ? std::nullopt : std::optional(it->second);
            },
            [this](const std::filesystem::path& dossier, const std::string& nom) {
                noter("capture " + (dossier / nom).string());
            },
            [this] { noter("fermer les fenêtres titrées"); },
            [this] {
                noter("ouvrir le panneau");
                panneauOuvert = true;
            },
            [this] {
                noter("fermer le panneau");
                panneauOuvert = false;
            },
            [this]() -> std::optional<Fondation::Rectangle> {
                // The frame exists only between the opening and closing calls above. Reading it
                // leaves no entry in the record.
                if (!panneauOuvert) return std::nullopt;
                return Fondation::Rectangle{548, 482.5, 416, 300};
            },
            [this](const std::string& onglet) { noter("onglet " + onglet); },
            [this](EssaisDeLancement::Vue vue, const std::string& nom, double duree) {
                // The two views share one part, so the entry names the view first, then the
                // measurement's label and its duration in seconds.
                noter(std::string(vue == EssaisDeLancement::Vue::panneauSeance ? "mesurer le panneau "
                                                                               : "mesurer le compagnon ") +
                      nom + " " + Fondation::Nombres::formaterExact(duree));
            },
            [this] { noter("ouvrir le carnet"); },
            [this] { return etat; },
            [this](std::string_view intention) { noter("lancer " + std::string(intention)); },
            [this] { noter("terminer"); },
            [this](bool fort) { noter(fort ? "réveiller fort" : "réveiller"); },
            [this] { noter("endormir"); },
            avancer,
            [this] { noter("quitter"); },
        };
    }

    // Borrowed from the fixture, which must declare its clock before the recorder.
    Essai::TempsManuel& temps;
    std::vector<std::string> appels;
    std::vector<std::string> lignes;
    std::map<std::string, std::string> variables;
    // Drives only the frame part. The notebook state below has its own idea of the panel and does
    // not follow this flag.
    bool panneauOuvert = false;
    // Read afresh at each request, so a test sets it before or during the run and the next line
    // written shows it.
    EssaisDeLancement::EtatCarnet etat;
    // Copied into the parts when they are built; empty unless a test fills it first. The
    // end-of-session fixture replaces the part instead.
    std::function<void(double)> avancer;
};

// Members are built in declaration order: the recorder takes a reference to the clock, so the
// clock comes first.
struct EssaisDeLancementTest : testing::Test
{
    Essai::TempsManuel temps;
    Enregistreur enregistreur{temps};
};

} // namespace

TEST_F(EssaisDeLancementTest, UneAttenteLaisseLePlanificateurLibreEtUneAttenteNulleNeSuspendPas)
{
    std::vector<std::string> etapes;
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda must
    // stay alive until the last resumption. The returned object is dropped at each call, and the
    // script still carries on after its wait.
    auto script = [&](double secondes) -> Deroulement {
        etapes.push_back("avant");
        co_await Attente(temps.planificateur, *temps.horloge, secondes);
        etapes.push_back("après " + Fondation::Nombres::formaterExact(temps.monotone()));
    };
    // With 0 and with -5 the script runs to its end inside the call: "après 0" is there before the
    // test moves the clock at all.
    script(0);
    script(-5);
    EXPECT_EQ(etapes, (std::vector<std::string>{"avant", "après 0", "avant", "après 0"}));

    etapes.clear();
    script(1.5);
    EXPECT_EQ(etapes, std::vector<std::string>{"avant"}) << "the call returns at the wait";
    // 1.4 s is short of the 1.5 s asked, so nothing resumes; the further 0.1 s reaches the
    // deadline exactly.
    temps.avancer(1.4);
    EXPECT_EQ(etapes.size(), 1u);
    temps.avancer(0.1);
    EXPECT_EQ(etapes, (std::vector<std::string>{"avant", "après 1.5"}));
}

// At a day per slice, 1e8 s makes 1157 full slices and a last one of 35200 s. The wait must re-arm
// itself each time and still end on the exact second.
TEST_F(EssaisDeLancementTest, UneAttenteEnormeSePrendParTranchesSansMinuterieQuiDeborde)
{
    bool fini = false;
    auto script = [&]() -> Deroulement {
        co_await Attente(temps.planificateur, *temps.horloge, 1e8); // over three years
        fini = true;
    };
    script();
    // Asserted rather than expected, because the next line dereferences the deadline.
    ASSERT_TRUE(temps.planificateur.prochaineEcheance());
    // The clock still stands at zero, so the deadline is also the length of the first slice.
    // Further on, the current time has to be subtracted.
    EXPECT_LE(*temps.planificateur.prochaineEcheance(), Attente::tranche) << "no timer longer than a day";
    // One second before the end, after more than a thousand slices, the script must still be
    // waiting: a rounding of the slices would show here or one second later.
    temps.avancer(1e8 - 1);
    EXPECT_FALSE(fini);
    EXPECT_LE(*temps.planificateur.prochaineEcheance() - temps.planificateur.maintenant(), Attente::tranche);
    temps.avancer(1);
    EXPECT_TRUE(fini);
}

// Photo at 3 s before the windows close, second photo 1 s after, third 6 s later, then the quit.
// No call is recorded between 4 and 10 s: the scenario only leaves time for the click.
TEST_F(EssaisDeLancementTest, LesFenetresPuisLeClicDuDock)
{
    EssaisDeLancement essais(enregistreur.parties());
    ScenariosDemandes d;
    d.fenetres = "captures";
    essais.demarrer(d);
    // Running well past the quit at 10 s also proves that nothing else follows it.
    temps.avancer(20);
    EXPECT_EQ(enregistreur.appels, (std::vector<std::string>{
                                       "3 capture captures/1-lancement",
                                       "3 fermer les fenêtres titrées",
                                       "4 capture captures/2-fermee",
                                       "10 capture captures/3-apres-clic-dock",
                                       "10 quitter",
                                   }));
}

// Each tab takes 1.5 s: the measurement starts just before the change of tab so as to cover it,
// then come the photo and the frame line. Two tabs after the opening line at 4 s give 5.5 s and 7
// s, and the quit follows the last one at once.
TEST_F(EssaisDeLancementTest, LeTourDesOngletsAvecPhotos)
{
    // The doubled comma and the trailing one yield empty names, which are skipped: two tabs
    // remain, "sons" and "reglages". The second variable is the folder for the photos.
    enregistreur.variables = {{"ONGLETS", "sons,,reglages,"}, {"PHOTOS", "photos"}};
    EssaisDeLancement essais(enregistreur.parties());
    essais.essaiOnglets();
    temps.avancer(20);
    EXPECT_EQ(enregistreur.appels, (std::vector<std::string>{
                                       "2 ouvrir le panneau",
                                       "4 ligne ouvert : {{548, 482.5}, {416, 300}}",
                                       "4 mesurer le panneau vers sons 1",
                                       "4 onglet sons",
                                       "5.5 capture photos/sons",
                                       "5.5 ligne onglet sons : {{548, 482.5}, {416, 300}}",
                                       "5.5 mesurer le panneau vers reglages 1",
                                       "5.5 onglet reglages",
                                       "7 capture photos/reglages",
                                       "7 ligne onglet reglages : {{548, 482.5}, {416, 300}}",
                                       "7 quitter",
                                   }));
}

// A list made only of commas holds no tab, yet the panel is still opened and its frame written
// before the quit.
TEST_F(EssaisDeLancementTest, SansOngletsLeTourQuitteApresLaLigneDOuverture)
{
    enregistreur.variables = {{"ONGLETS", ",,"}};
    EssaisDeLancement essais(enregistreur.parties());
    essais.essaiOnglets();
    temps.avancer(10);
    EXPECT_EQ(
        enregistreur.appels,
        (std::vector<std::string>{"2 ouvrir le panneau", "4 ligne ouvert : {{548, 482.5}, {416, 300}}", "4 quitter"}));
}

// The six waits of 0.3, 0.4, 0.3, 0.5, 0.5 and 1.0 s add up to 3 s, from the opening at 4 s to the
// last line at 7 s. Each line names the wait since the previous one, not the total.
TEST_F(EssaisDeLancementTest, LeCarnetSixLignesAuxAttentesDites)
{
    enregistreur.etat.cle = EssaisDeLancement::FenetreCle{"PanneauFlottant", {468, 906, 576, 72}};
    enregistreur.etat.carnetVisible = true;
    enregistreur.etat.active = true;
    enregistreur.etat.devant = "Zidedevovozez";
    EssaisDeLancement essais(enregistreur.parties());
    essais.essaiPensee();
    temps.avancer(20);
    // The tail common to the six lines. They say "panneau fermé" although the panel was opened at
    // 2 s, because the line comes from the recorder's state, which the opening does not touch.
    const std::string etat = ", clé = PanneauFlottant {{468, 906}, {576, 72}}, carnet visible = true, active = true, "
                             "devant = Zidedevovozez";
    EXPECT_EQ(enregistreur.appels, (std::vector<std::string>{
                                       "0 lancer Essai du carnet",
                                       "2 ouvrir le panneau",
                                       "4 ouvrir le carnet",
                                       "4.3 ligne après 0.3 s : panneau fermé" + etat,
                                       "4.7 ligne après 0.4 s : panneau fermé" + etat,
                                       "5 ligne après 0.3 s : panneau fermé" + etat,
                                       "5.5 ligne après 0.5 s : panneau fermé" + etat,
                                       "6 ligne après 0.5 s : panneau fermé" + etat,
                                       "7 ligne après 1.0 s : panneau fermé" + etat,
                                       "7 terminer",
                                       "8 quitter",
                                   }));
}

TEST_F(EssaisDeLancementTest, LaLigneDuCarnetSansFenetreCleNiApplicationDevant)
{
    EssaisDeLancement::EtatCarnet etat;
    EXPECT_EQ(EssaisDeLancement::ligneCarnet(1.0, etat),
              "après 1.0 s : panneau fermé, clé = aucune, carnet visible = false, active = false, devant = -\n");
    etat.devant = "";
    // The length counts bytes, not letters: "è" takes two in UTF-8, so these 21 characters need
    // 22.
    EXPECT_EQ(EssaisDeLancement::ligneCarnet(0.3, etat).substr(0, 22), "après 0.3 s : panneau");
    EXPECT_TRUE(EssaisDeLancement::ligneCarnet(0.3, etat).ends_with("devant = -\n")) << "a nameless one is none";
}

// Three rounds of 5 s, at 2, 7 and 12 s: panel, session 2 s later, end 2 s after that. The quit
// falls at 17 s, where a fourth round would have begun. No round closes the panel.
TEST_F(EssaisDeLancementTest, LaBoucleDeDemarrage)
{
    EssaisDeLancement essais(enregistreur.parties());
    essais.essaiCommencer();
    temps.avancer(30);
    std::vector<std::string> attendu;
    for (double debut : {2, 7, 12}) {
        // Builds the time prefix of an entry: for the round at 7 s, t(2) gives "9 ".
        auto t = [&](double d) { return Fondation::Nombres::formaterExact(debut + d) + " "; };
        attendu.push_back(t(0) + "ouvrir le panneau");
        attendu.push_back(t(2) + "lancer Essai du lancement");
        attendu.push_back(t(4) + "terminer");
    }
    attendu.push_back("17 quitter");
    EXPECT_EQ(enregistreur.appels, attendu);
    EXPECT_TRUE(enregistreur.lignes.empty());
}

// The session ends at the 5 s asked and the quit comes 3 s later, at 8 s. The photos keep their
// own times, 1, 6 and 14 s, each named after its second.
TEST_F(EssaisDeLancementTest, LaCourseChronometreeEtSesPhotos)
{
    EssaisDeLancement essais(enregistreur.parties());
    essais.demarrer(analyserScenarios({"--essai-direct", "5", "--photos", "d"}));
    EXPECT_EQ(enregistreur.appels, std::vector<std::string>{"0 lancer Essai de l'app"}) << "the session starts at once";
    temps.avancer(20);
    EXPECT_EQ(enregistreur.appels,
              (std::vector<std::string>{
                  "0 lancer Essai de l'app", "1 capture d/t1s", "5 terminer", "6 capture d/t6s", "8 quitter",
                  "14 capture d/t14s", // here nothing quits: the process has gone by then
              }));
}

// The leading space is enough to make the number unreadable. The photos go with the run, so they
// are not taken either, even though their folder is given.
TEST_F(EssaisDeLancementTest, UnNombreIlliblePourLaCourseNeLanceRien)
{
    EssaisDeLancement essais(enregistreur.parties());
    essais.demarrer(analyserScenarios({"--essai-direct", " 12", "--photos", "d"}));
    temps.avancer(30);
    EXPECT_TRUE(enregistreur.appels.empty());
}

namespace {

/// The end-of-session run over a real coordinator whose journal the test reads.
struct FinDeSeanceTest : testing::Test
{
    FinDeSeanceTest()
    {
        // Set before the coordinator is built, so that it finds the preference already in place.
        banc.prefs.couperNotifications.affecter(true);
        banc.construire();
    }

    EssaisDeLancement::Parties parties()
    {
        // Starting from the recorder's parts, the session's start and end now go to the
        // coordinator and leave no entry in the record; the other recorded calls still do.
        EssaisDeLancement::Parties p = enregistreur.parties();
        p.lancer = [this](std::string_view intention) { banc.o().lancer(intention); };
        p.terminer = [this] {
            banc.o().terminer();
            // Stands in for the "terminer" entry that the replaced part no longer notes.
            ++terminaisons;
        };
        // The session's date moves; the scenario's monotonic clock, which measures its waits, does not.
        p.avancerHorloge = [this](double s) { banc.temps.horloge->regler(banc.temps.maintenant() + s); };
        return p;
    }

    // Joins the journal's day files into one text. The directory is walked in no set order, so the
    // result suits a search, not a comparison.
    std::string jour() const
    {
        std::string tout;
        const auto dossier = banc.dossierJournal.chemin() / "journees";
        // Before anything is written the folder may not exist, and the iterator would throw on it;
        // an absent folder counts as an empty journal.
        if (!std::filesystem::exists(dossier)) return tout;
        for (const auto& f : std::filesystem::directory_iterator(dossier))
            tout += Essai::lireTexte(f.path());
        return tout;
    }

    // Declared before the recorder, which borrows its clock.
    Essai::BancOrchestre banc;
    Enregistreur enregistreur{banc.temps};
    int terminaisons = 0;
};

} // namespace

TEST_F(FinDeSeanceTest, AvecFinBilanLaSeanceFinitSurUnBilanEtLaLigneDeTempsSuitLeTourSuivant)
{
    enregistreur.variables = {{"FIN", "bilan"}};
    EssaisDeLancement essais(parties());
    essais.essaiFin();
    banc.avancer(30);
    // The scenario ends only the first of its two sessions itself.
    EXPECT_EQ(terminaisons, 1);
    // Asserted because the checks below index the first line.
    ASSERT_EQ(enregistreur.lignes.size(), 1u);
    // Only the shape of the line is checked, its start and its unit; the duration between them is
    // left open.
    EXPECT_TRUE(enregistreur.lignes[0].starts_with("terminer : ")) << enregistreur.lignes[0];
    EXPECT_TRUE(enregistreur.lignes[0].ends_with(" ms\n"));
    EXPECT_NE(jour().find("\"Essai de la fin\""), std::string::npos) << "the first session is summarised";
    EXPECT_FALSE(banc.o().seance().etat().estAucuneSeance()) << "the second one is left to the termination";
    // The five measurements, in their order, and the quit after everything.
    std::vector<std::string> mesures;
    // The spaces on both sides match the word just after the time stamp, so the other calls of the
    // run are left out.
    for (const auto& a : enregistreur.appels)
        if (a.find(" mesurer ") != std::string::npos) mesures.push_back(a);
    EXPECT_EQ(mesures, (std::vector<std::string>{
                           "4 mesurer le compagnon aile seule en séance 1.2",
                           "5.5 mesurer le compagnon aile seule, réveil 1.2",
                           "9 mesurer le panneau panneau ouvert en séance 1.2",
                           "10.5 mesurer le panneau panneau à « Terminer » 1.2",
                           "10.5 mesurer le compagnon aile à « Terminer » 1.2",
                       }));
    EXPECT_EQ(enregistreur.appels.back(), "18 quitter");
}

// The word is compared as it stands: a capital in "Bilan" or spaces around it in " bilan " are
// enough to refuse it.
TEST_F(FinDeSeanceTest, SansLeMotExactLaSeanceResteUnFauxDepart)
{
    // The passes share one coordinator, one clock and one journal, so a summary written in an
    // early pass would make the later ones fail too; the trace names the pass.
    for (const char* fin : {"", "Bilan", " bilan "}) {
        SCOPED_TRACE(fin);
        enregistreur.variables = {{"FIN", fin}};
        EssaisDeLancement essais(parties());
        essais.essaiFin();
        banc.avancer(30);
        // Ends any session the run leaves open, before the journal is read and the next pass
        // starts.
        banc.o().terminer();
        EXPECT_EQ(jour().find("\"Essai de la fin\""), std::string::npos) << "no summarised session";
    }
}

TEST_F(FinDeSeanceTest, DeuxScenariosQuiQuittentNeDonnentQuUneSortie)
{
    int fins = 0;
    // The callbacks are given by position and refer to the bench and the counter, both of which
    // outlive this object. The first says whether a session is under way, the second ends it, and
    // the one that raises the counter is the final step.
    ProtocoleDeSortie sortie(banc.temps.planificateur,
                             {[this] { return !banc.o().seance().etat().estAucuneSeance(); },
                              [this] { banc.o().terminer(); },
                              // The pours never finish: the safety timer takes the final step.
                              [](ProtocoleDeSortie::Suite) {}, [](ProtocoleDeSortie::Suite puis) { puis(); }, [] {},
                              [] {}, [&] { ++fins; }, [] { return false; }});
    EssaisDeLancement::Parties p = parties();
    // Both scenarios now quit through the same protocol, and the record no longer holds any
    // "quitter" entry.
    p.quitter = [&] { sortie.demander(); };
    EssaisDeLancement essais(std::move(p));
    // The timed run quits at 4 s; the notebook check asks again at 8 s, once the process would be gone.
    essais.demarrer(analyserScenarios({"--essai-pensee", "--essai-direct", "1"}));
    // A run of 1 s ends at 1 s and quits 3 s later. The exit is asked for but still pending, since
    // the pours never call their continuation.
    banc.avancer(4);
    EXPECT_TRUE(sortie.enAttente());
    // Up to 14 s, which covers both the second request at 8 s and the safety timer: the final step
    // must still have run just once.
    banc.avancer(10);
    EXPECT_EQ(fins, 1);
    EXPECT_FALSE(sortie.enAttente());
}
