// The coordinator's construction and commands, on the test's time with a real engine, observer and sound
// library; its neighbours and the shortcuts are recorders.

#include "Zidedevovozez/Coeur/Orchestre.hpp"

#include "support/OrchestreEssai.hpp"

#include <climits>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zidedevovozez;
using Essai::BancOrchestre;
using Textes = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

const Signaux::FicheApp jeu{"org.exemple.Jeu", "Jeu"};

/// Counts the notifications of the four observable fields.
struct Compteurs
{
    int bilan = 0;
    int fauxDepart = 0;
    int pensees = 0;
    int erreur = 0;
    std::vector<Fondation::Connexion> connexions;

    explicit Compteurs(const Orchestre& o)
    {
        connexions.push_back(o.changementBilanAMontrer().connecter([this](const auto&) { ++bilan; }));
        connexions.push_back(o.changementFauxDepart().connecter([this](const auto&) { ++fauxDepart; }));
        connexions.push_back(o.changementPenseesDuFauxDepart().connecter([this](const auto&) { ++pensees; }));
        connexions.push_back(o.changementErreur().connecter([this](const auto&) { ++erreur; }));
    }
    Compteurs(const Compteurs&) = delete; // the receivers hold `this`
    Compteurs& operator=(const Compteurs&) = delete;
};

/// A summary of a session of `secondes` of work, recorded through the coordinator.
Seance::Bilan sessionTerminee(BancOrchestre& b, double secondes, const char* intention = "Rapport")
{
    b.o().lancer(intention);
    b.avancer(secondes);
    b.o().terminer();
    EXPECT_TRUE(b.o().bilanAMontrer());
    return b.o().bilanAMontrer().value_or(Seance::Bilan{});
}

} // namespace

// -- Construction -------------------------------------------------------------------------------------------

TEST(OrchestreConstruction, ReglagesDObservationFixesAvecLesAppsDesPreferences)
{
    BancOrchestre b;
    b.prefs.appsDistrayantes.affecter({"org.exemple.Jeu", "Org.Exemple.Video", "org.exemple.Jeu"});
    Orchestre& o = b.construire();

    const Signaux::Reglages attendus({"org.exemple.Jeu", "Org.Exemple.Video"}, 3.0, 2.0, 120.0, 120.0, 300.0, true,
                                     {"zidedevovozez"});
    EXPECT_EQ(o.observateur().reglages(), attendus);
    EXPECT_EQ(o.observateur().intervalle(), 1.0);
    EXPECT_FALSE(o.observateur().enMarche()) << "the observer runs only during sessions";
    EXPECT_EQ(o.seance().reglages(), (Seance::ReglagesDuMoteur{300, 120}));
    EXPECT_FALSE(o.suiviEnCours());

    // The settings tab applies each change of the list; the thresholds stay.
    b.prefs.appsDistrayantes.affecter({"org.exemple.Chat"});
    o.appliquerReglagesObservation();
    EXPECT_EQ(o.observateur().reglages().appsDistrayantes, (std::set<std::string>{"org.exemple.Chat"}));
    EXPECT_EQ(o.observateur().reglages().seuilAbsent, 300.0);
}

TEST(OrchestreConstruction, LeMoteurTourneSurSonHorlogeEtChangeDeJourneeALHeureDesReglages)
{
    // The engine's clock is a test's, moved apart from the system's: the session's times follow the engine's.
    BancOrchestre b;
    auto horlogeMoteur = std::make_shared<Fondation::HorlogeReglable>(Essai::TempsManuel::dateParDefaut + 86400);
    b.horloge = horlogeMoteur;
    b.prefs.heureDeBascule.affecter(10); // 2026-12-08T09:00Z is then still the 7th's journal day
    Orchestre& o = b.construire();
    o.lancer("Rapport");
    ASSERT_TRUE(o.seance().seance());
    EXPECT_EQ(o.seance().seance()->debut, horlogeMoteur->maintenant());
    horlogeMoteur->avancer(400);
    o.terminer();
    ASSERT_TRUE(o.bilanAMontrer());
    EXPECT_EQ(o.bilanAMontrer()->tempsDeTravail, 400);
    EXPECT_TRUE(fs::exists(b.dossierJournal / "journees/2026-12-07.json"));
}

TEST(OrchestreConstruction, LaSonothequeSaitSiUneSeanceExisteEtFaitOndulerLaMascotte)
{
    BancOrchestre b;
    Orchestre& o = b.construire();
    EXPECT_FALSE(o.sons().enSeance());
    o.lancer("Rapport");
    EXPECT_TRUE(o.sons().enSeance());

    // A sound switched on: one ripple of amplitude 140 on the mascot's body.
    Membrane attendue = o.mascotte().membrane;
    attendue.onduler(140);
    o.sons().basculer("bruit-brun");
    EXPECT_EQ(o.mascotte().membrane.v, attendue.v);
    const Membrane::Anneau apresAjout = o.mascotte().membrane.v;
    o.sons().basculer("bruit-brun"); // switched off: nothing
    EXPECT_EQ(o.mascotte().membrane.v, apresAjout);

    o.terminer();
    EXPECT_FALSE(o.sons().enSeance());
}

// -- Commands -----------------------------------------------------------------------------------------------

TEST(OrchestreCommandes, ModeDepuisLesPreferences)
{
    struct Cas
    {
        const char* nom;
        Preferences::Facon facon;
        std::int64_t travail, courte, longue, cycles, libre;
        Seance::ModeDeSeance attendu;
    };
    const Cas cas[] = {
        {"pomodoro", Preferences::Facon::pomodoro, 25, 5, 15, 6, 45,
         Seance::ModeDeSeance::pomodoro({1500, 300, 900, 4, 6})},
        {"la pause longue reste après 4 cycles", Preferences::Facon::pomodoro, 50, 10, 30, 2, 45,
         Seance::ModeDeSeance::pomodoro({3000, 600, 1800, 4, 2})},
        {"des cycles hors de portée ne bouclent pas", Preferences::Facon::pomodoro, 25, 5, 15, INT64_MAX, 45,
         Seance::ModeDeSeance::pomodoro({1500, 300, 900, 4, INT_MAX})},
        {"libre", Preferences::Facon::libre, 25, 5, 15, 4, 45, Seance::ModeDeSeance::libre(2700)},
        {"sans fin", Preferences::Facon::sansFin, 25, 5, 15, 4, 45, Seance::ModeDeSeance::libre(std::nullopt)},
    };
    BancOrchestre b;
    Orchestre& o = b.construire();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        b.prefs.facon.affecter(c.facon);
        b.prefs.minutesTravail.affecter(c.travail);
        b.prefs.minutesPauseCourte.affecter(c.courte);
        b.prefs.minutesPauseLongue.affecter(c.longue);
        b.prefs.cycles.affecter(c.cycles);
        b.prefs.minutesLibre.affecter(c.libre);
        EXPECT_EQ(o.modeDepuisPreferences(), c.attendu);
    }
}

TEST(OrchestreCommandes, LancerEffaceLeBilanEtLeFauxDepartSeulementQuandLeMoteurAccepte)
{
    BancOrchestre b;
    Orchestre& o = b.construire();
    const Seance::Bilan bilan = sessionTerminee(b, 600);

    // Refused while a session runs, and for a blank intention: the summary and the flag stay.
    o.lancer("Rapport");
    const auto enCours = o.seance().seance();
    o.bilanAMontrer(bilan);
    o.fauxDepart(true);
    {
        Compteurs n(o);
        for (const char* refusee : {"Autre chose", "   "}) {
            SCOPED_TRACE(refusee);
            o.lancer(refusee);
            EXPECT_EQ(o.erreur(), "La séance n'a pas pu commencer.");
            EXPECT_EQ(o.bilanAMontrer(), bilan);
            EXPECT_TRUE(o.fauxDepart());
            EXPECT_EQ(o.seance().seance(), enCours);
        }
        EXPECT_EQ(n.erreur, 1) << "the same message twice is one change";
        EXPECT_EQ(n.bilan + n.fauxDepart, 0);
    }

    // An accepted start clears both, and leaves the error message for the interface to clear.
    o.terminer();
    o.bilanAMontrer(bilan);
    o.fauxDepart(true);
    o.lancer("  Suivante ");
    EXPECT_EQ(o.seance().intention(), "Suivante");
    EXPECT_EQ(o.bilanAMontrer(), std::nullopt);
    EXPECT_FALSE(o.fauxDepart());
    EXPECT_EQ(o.erreur(), "La séance n'a pas pu commencer.");
}

TEST(OrchestreCommandes, NoterIgnoreLesBlancsEtSansSeance)
{
    BancOrchestre b;
    Orchestre& o = b.construire();
    o.noter("idée sans séance"); // dropped, no failure

    o.lancer("Rapport");
    o.noter(" \n\t\u00a0 ");
    o.noter("");
    EXPECT_TRUE(o.seance().pensees().empty());
    o.noter("  une idée \n");
    ASSERT_EQ(o.seance().pensees().size(), 1u);
    EXPECT_EQ(o.seance().pensees()[0].texte, "une idée");
}

TEST(OrchestreCommandes, TerminerCompteLesPenseesAvantLaFin)
{
    BancOrchestre b;
    Orchestre& o = b.construire();
    o.penseesDuFauxDepart(2);
    o.terminer();
    EXPECT_EQ(o.penseesDuFauxDepart(), 0) << "without a session: 0, and nothing else";
    EXPECT_FALSE(o.fauxDepart());
    EXPECT_EQ(o.bilanAMontrer(), std::nullopt);

    // A false start with three thoughts: the count says how many joined the loose thoughts.
    o.lancer("Rapport");
    for (const char* p : {"une", "deux", "trois"})
        o.noter(p);
    b.avancer(60);
    o.terminer();
    EXPECT_TRUE(o.fauxDepart());
    EXPECT_EQ(o.penseesDuFauxDepart(), 3);
    EXPECT_EQ(o.seance().journal().penseesHorsSeance().size(), 3u);
    EXPECT_EQ(o.bilanAMontrer(), std::nullopt) << "a false start shows no summary";
}

TEST(OrchestreCommandes, FermerLeBilan)
{
    struct Cas
    {
        const char* nom;
        bool bilanMontre;
        const char* ligne;
        bool mascotteToujours;
        std::optional<std::string> ceQueJaiFaitAttendu;
        int cacherAttendus;
    };
    const Cas cas[] = {
        {"une ligne", true, "  Le plan est écrit. ", false, "Le plan est écrit.", 1},
        {"une ligne blanche", true, " \n ", false, std::nullopt, 1},
        {"une ligne vide", true, "", false, std::nullopt, 1},
        {"sans bilan montré", false, "Rien", false, std::nullopt, 1},
        {"la mascotte reste", true, "Fait", true, "Fait", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        BancOrchestre b;
        b.prefs.mascotteToujours.affecter(c.mascotteToujours);
        Orchestre& o = b.construire();
        const Seance::Bilan bilan = sessionTerminee(b, 600);
        if (!c.bilanMontre) o.bilanAMontrer(std::nullopt);
        Compteurs n(o);
        o.fermerBilan(c.ligne);
        EXPECT_EQ(o.bilanAMontrer(), std::nullopt);
        EXPECT_EQ(n.bilan, c.bilanMontre ? 1 : 0);
        ASSERT_EQ(o.seance().journal().seancesDuJour().size(), 1u);
        EXPECT_EQ(o.seance().journal().seancesDuJour()[0].ceQueJaiFait, c.ceQueJaiFaitAttendu);
        EXPECT_EQ(b.compagnon->nombre("cacher(1.5)"), c.cacherAttendus);
    }
}

// -- Restore and lifetime -----------------------------------------------------------------------------------

TEST(OrchestreReprise, UneSeanceRestaureeReagitUneFoisApresLaConstruction)
{
    BancOrchestre b;
    b.prefs.couperNotifications.affecter(true);
    b.construire().lancer("Rapport");
    b.avancer(30);
    b.compagnon->appels.clear();
    b.raccourcis.clear();

    // A restart: the engine finds the running file.
    Orchestre& o = b.construire();
    ASSERT_TRUE(o.seance().seance());
    EXPECT_TRUE(b.compagnon->appels.empty()) << "nothing happens before the construction has returned";
    EXPECT_FALSE(o.mascotte().endormie);

    b.avancer(0);
    EXPECT_TRUE(o.mascotte().endormie) << "a restored session shows a sleeping mascot";
    EXPECT_EQ(b.compagnon->appels, Textes{"montrer"});
    EXPECT_TRUE(o.observateur().enMarche()) << "started at once";
    ASSERT_NE(o.sons().melangeur(), nullptr);
    EXPECT_TRUE(o.sons().melangeur()->seanceEnCours());
    EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez début"});
    EXPECT_TRUE(o.suiviEnCours());

    b.avancer(0.79);
    EXPECT_EQ(b.compagnon->nombre("rentrerPanneaux"), 0);
    b.avancer(0.02);
    EXPECT_EQ(b.compagnon->nombre("rentrerPanneaux"), 1) << "the panels pour into the notch 0.8 s later";
    b.avancer(30);
    EXPECT_EQ(b.compagnon->nombre("montrer"), 1);
    EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez début"});
}

TEST(OrchestreReprise, UneSeanceRestaureeMontreAussitotUneMascotteEndormie)
{
    // Whatever the restored session was doing, its mascot is asleep from the restore's own turn: eyes shut and
    // the body melted to the work phase's progress, as it was before the restart (not waking up and closing its
    // eyes over the next 20 s).
    struct Cas
    {
        const char* nom;
        Preferences::Facon facon;
        double secondes;
        std::function<void(BancOrchestre&)> ensuite;
        double affaissement;
    };
    const auto rien = [](BancOrchestre&) {};
    const Cas cas[] = {
        {"cycle de 25 min à 40 %", Preferences::Facon::pomodoro, 600, rien, 0.4},
        {"sans fin, 30 min", Preferences::Facon::sansFin, 1800, rien, 1 - std::exp(-1.0)},
        {"suspendue", Preferences::Facon::pomodoro, 300, [](BancOrchestre& b) { b.o().seance().suspendre(); }, 0},
        {"en pause", Preferences::Facon::pomodoro, 1500, [](BancOrchestre& b) { b.o().seance().commencerPause(); }, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        BancOrchestre b;
        b.prefs.facon.affecter(c.facon);
        b.construire().lancer("Rapport");
        b.avancer(c.secondes);
        c.ensuite(b);
        b.avancer(1);

        Orchestre& o = b.construire();
        b.avancer(0);
        const Mascotte& m = o.mascotte();
        EXPECT_TRUE(m.endormie);
        EXPECT_EQ(m.ouvertureGauche, 0);
        EXPECT_EQ(m.ouvertureDroite, 0);
        EXPECT_FALSE(m.reveil);
        EXPECT_EQ(m.membrane.viscosite, 1);
        EXPECT_NEAR(m.membrane.affaissement, c.affaissement, 1e-3);
        EXPECT_TRUE(m.calme());
    }
}

TEST(OrchestreReprise, RienSansSeanceRestaureeNiQuandElleEstFinieAvantLaReaction)
{
    BancOrchestre b;
    b.construire();
    b.avancer(5);
    EXPECT_TRUE(b.compagnon->appels.empty());
    EXPECT_FALSE(b.o().suiviEnCours());

    // A session restored, then ended by a command before the reaction's turn: its end already ran.
    b.o().lancer("Rapport");
    b.avancer(600);
    Orchestre& o = b.construire();
    b.compagnon->appels.clear();
    o.terminer();
    b.avancer(5);
    EXPECT_EQ(b.compagnon->nombre("montrer"), 0);
    EXPECT_FALSE(o.suiviEnCours());
    EXPECT_FALSE(o.observateur().enMarche());

    // Ended, and the next one started, before the reaction's turn: only the new session's own start runs.
    b.o().lancer("Rapport");
    b.avancer(600);
    b.construire();
    b.compagnon->appels.clear();
    b.o().terminer();
    b.o().lancer("Suivante");
    b.avancer(5);
    EXPECT_EQ(b.compagnon->appels, (Textes{"montrer", "rentrerPanneaux(puis)"}));
}

TEST(OrchestreVie, LesRappelsNeFontRienUneFoisLeCoordinateurParti)
{
    // Every kind of pending callback: the restore reaction, the pour's continuation, the start-up fallback, the
    // follow loop, the progress timer, and a companion that calls back late.
    BancOrchestre b;
    b.compagnon->delaiRentree = -1;
    b.prefs.couperNotifications.affecter(true);
    b.construire().lancer("Rapport");
    b.avancer(0.5);
    b.construire(); // restore pending
    b.o().terminer();
    b.o().lancer("Encore");
    b.avancer(0.1);
    const auto intention = b.o().seance().intention();
    b.orchestre.reset();
    b.raccourcis.clear();

    b.avancer(60);
    for (auto& suite : b.compagnon->suitesGardees)
        suite();
    b.avancer(60);
    EXPECT_TRUE(b.raccourcis.empty());
    EXPECT_EQ(intention, "Encore");
}
