/*
 * Exercises a JSON-backed store of user settings: its defaults, its reading rule for each key, its
 * delayed writes, and what it does with a file it cannot use. Tests place a file in a temporary
 * directory, open the store on it, assign settings, and move a hand-driven clock so that the
 * delayed write falls at a chosen moment. Results are then checked either through a newly opened
 * store or by parsing the file itself. Order counts: the file must be in place before the store
 * opens, and assignments reach the disk only once the delay has run, vider() is called or the
 * store is destroyed.
 */
#include "Zidedevovozez/Coeur/Preferences.hpp"

#include "Fondation/FichierAtomique.hpp"
#include "Fondation/PlanificateurManuel.hpp"
#include "commun/DossierTemporaire.hpp"

#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Zidedevovozez;
using Fondation::Json::Valeur;
using Facon = Preferences::Facon;
using Emplacement = Preferences::Emplacement;
using Textes = std::vector<std::string>;
using Volumes = std::map<std::string, double>;

namespace {

// GoogleTest builds a new fixture for each test, so neither the clock nor the directory object is
// shared between tests. Stores are locals of the test bodies and die before these members, so a
// last write made on destruction still finds both the directory and the scheduler alive.
struct PreferencesTest : testing::Test
{
    Essai::DossierTemporaire dossier;
    // Time stands still until a test calls avancer(), which is what lets a test look at the disk
    // just before and just after a write is due.
    Fondation::PlanificateurManuel planificateur;

    std::filesystem::path fichier() const { return dossier / "preferences.json"; }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a store opens it. Opening it this way truncates the file, which lets the table-driven tests
    // reuse one path.
    void ecrireFichier(const std::string& contenu) const { std::ofstream(fichier()) << contenu; }
    std::string lireFichier(const std::filesystem::path& chemin) const
    {
        std::string contenu;
        // The call gives something that tests true on failure, so an unreadable or missing file is
        // reported here with its path. The check is not fatal and the helper still returns.
        EXPECT_FALSE(Fondation::lireFichier(chemin, contenu)) << chemin;
        return contenu;
    }
    // Reads the disk and not a live store, so an assignment that is still pending does not show
    // here.
    Valeur fichierLu() const { return Fondation::Json::analyser(lireFichier(fichier())); }
    // The caller owns the store, and resetting the pointer or leaving its scope is how tests reach
    // the write made on destruction. Opening again gives an independent store that knows only what
    // the disk holds.
    std::unique_ptr<Preferences> ouvrir() { return std::make_unique<Preferences>(dossier.chemin(), planificateur); }
};

} // namespace

TEST_F(PreferencesTest, UneInstallationNeuveLitLesValeursParDefautSansRienEcrire)
{
    auto p = ouvrir();
    EXPECT_EQ(p->facon(), Facon::pomodoro);
    EXPECT_EQ(p->minutesTravail(), 25);
    EXPECT_EQ(p->minutesPauseCourte(), 5);
    EXPECT_EQ(p->minutesPauseLongue(), 15);
    EXPECT_EQ(p->cycles(), 4);
    EXPECT_EQ(p->minutesLibre(), 45);
    EXPECT_EQ(p->sonsActifs(), Textes{"bruit-rose"});
    EXPECT_EQ(p->volumes(), Volumes{});
    EXPECT_EQ(p->volumeGeneral(), 0.8);
    EXPECT_TRUE(p->sonVivant());
    EXPECT_EQ(p->appsDistrayantes(), Textes{});
    EXPECT_TRUE(p->demanderSiSur());
    EXPECT_FALSE(p->couperNotifications());
    EXPECT_EQ(p->raccourciDebut(), "Zidedevovozez début");
    EXPECT_EQ(p->raccourciFin(), "Zidedevovozez fin");
    EXPECT_EQ(p->emplacement(), Emplacement::automatique);
    EXPECT_FALSE(p->mascotteToujours());
    EXPECT_EQ(p->heureDeBascule(), 4);

    // Defaults are not written back until a setting is assigned.
    planificateur.avancer(10);
    // Advancing the clock covers a delayed write and destroying the store covers a final one;
    // neither may create the file when nothing was assigned.
    p.reset();
    EXPECT_FALSE(std::filesystem::exists(fichier()));
}

TEST_F(PreferencesTest, ChaqueCleSeLitAvecSaPropreRegleSansConversion)
{
    struct Cas
    {
        const char* contenu;
        // The store is handed over as const, so a check can read settings but cannot assign one
        // and cause a write.
        std::function<void(const Preferences&)> verifier;
    };
    const Cas cas[] = {
        {R"({"facon": "Pomodoro"})", [](auto& p) { EXPECT_EQ(p.facon(), Facon::pomodoro); }},
        {R"({"facon": "libre"})", [](auto& p) { EXPECT_EQ(p.facon(), Facon::libre); }},
        {R"({"facon": "sansFin"})", [](auto& p) { EXPECT_EQ(p.facon(), Facon::sansFin); }},
        {R"({"facon": 1, "emplacement": "Fenetre"})",
         [](auto& p) {
             // The number 1 is not taken as the position of a case, and "Fenetre" fails on its
             // capital letter, so each key falls back to its own default without disturbing the
             // other.
             EXPECT_EQ(p.facon(), Facon::pomodoro);
             EXPECT_EQ(p.emplacement(), Emplacement::automatique);
         }},
        {R"({"emplacement": "fenetre"})", [](auto& p) { EXPECT_EQ(p.emplacement(), Emplacement::fenetre); }},
        {R"({"emplacement": "encoche"})", [](auto& p) { EXPECT_EQ(p.emplacement(), Emplacement::encoche); }},
        // Integers: only JSON integers (or a number with an exact integral value).
        {R"({"minutesTravail": "25", "cycles": "6"})",
         [](auto& p) {
             EXPECT_EQ(p.minutesTravail(), 25);
             // The text "6" gives the default 4 and not 6: digits inside a text are not parsed.
             EXPECT_EQ(p.cycles(), 4);
         }},
        {R"({"minutesTravail": 50, "minutesPauseCourte": 4.7, "minutesPauseLongue": true, "minutesLibre": 90.0})",
         [](auto& p) {
             EXPECT_EQ(p.minutesTravail(), 50);
             // 4.7 is not truncated to 4; having a fractional part, it is refused and the default
             // 5 is read, whereas 90.0 below has an exact integral value and is accepted.
             EXPECT_EQ(p.minutesPauseCourte(), 5);
             // true is not read as 1, which the lower bound would have raised to 5; the default 15
             // shows that it was refused.
             EXPECT_EQ(p.minutesPauseLongue(), 15);
             EXPECT_EQ(p.minutesLibre(), 90);
         }},
        {R"({"heureDeBascule": -2})", [](auto& p) { EXPECT_EQ(p.heureDeBascule(), -2); }},
        // The volumes: one value that is not a number discards them all.
        {R"({"volumes": {"a": 0.5, "b": "x"}})", [](auto& p) { EXPECT_EQ(p.volumes(), Volumes{}); }},
        {R"({"volumes": {"a": 0.5, "b": 1}})",
         [](auto& p) {
             // The integer 1 counts as a number and reads as 1.0. The outer parentheses are needed
             // because the preprocessor splits macro arguments at commas that only braces enclose.
             EXPECT_EQ(p.volumes(), (Volumes{{"a", 0.5}, {"b", 1.0}}));
         }},
        {R"({"volumes": [0.5]})", [](auto& p) { EXPECT_EQ(p.volumes(), Volumes{}); }},
        // The general volume: any number, an integer included.
        {R"({"volumeGeneral": 1})", [](auto& p) { EXPECT_EQ(p.volumeGeneral(), 1.0); }},
        {R"({"volumeGeneral": "0.5"})", [](auto& p) { EXPECT_EQ(p.volumeGeneral(), 0.8); }},
        {R"({"volumeGeneral": false})", [](auto& p) { EXPECT_EQ(p.volumeGeneral(), 0.8); }},
        // Strict booleans keep their default for anything but a boolean...
        {R"({"sonVivant": 0, "demanderSiSur": "NO"})",
         [](auto& p) {
             EXPECT_TRUE(p.sonVivant());
             EXPECT_TRUE(p.demanderSiSur());
         }},
        {R"({"sonVivant": false, "demanderSiSur": false})",
         [](auto& p) {
             EXPECT_FALSE(p.sonVivant());
             EXPECT_FALSE(p.demanderSiSur());
         }},
        // ...the two loose ones read a number or a "YES" as the store's boolean reading does.
        {R"({"couperNotifications": 1, "mascotteToujours": "YES"})",
         [](auto& p) {
             EXPECT_TRUE(p.couperNotifications());
             EXPECT_TRUE(p.mascotteToujours());
         }},
        {R"({"couperNotifications": "oui", "mascotteToujours": 0})",
         [](auto& p) {
             // "oui" is a text but not an accepted yes, so it reads as false, and so does the
             // number 0.
             EXPECT_FALSE(p.couperNotifications());
             EXPECT_FALSE(p.mascotteToujours());
         }},
        // Lists of texts: one element of another type and the default is read.
        {R"({"sonsActifs": ["cafe", 2], "appsDistrayantes": ["org.gnome.Games", null]})",
         [](auto& p) {
             EXPECT_EQ(p.sonsActifs(), Textes{"bruit-rose"});
             EXPECT_EQ(p.appsDistrayantes(), Textes{});
         }},
        {R"({"sonsActifs": [], "appsDistrayantes": ["firefox", "firefox"]})",
         [](auto& p) {
             // An empty list is a valid value and must not be replaced by the default
             // "bruit-rose": this is how a user who wants no sound is remembered. Duplicates in
             // the other list are kept, in order.
             EXPECT_EQ(p.sonsActifs(), Textes{});
             EXPECT_EQ(p.appsDistrayantes(), (Textes{"firefox", "firefox"}));
         }},
        {R"({"sonsActifs": "cafe"})", [](auto& p) { EXPECT_EQ(p.sonsActifs(), Textes{"bruit-rose"}); }},
        // Shortcut names: a text, or a number read as its text.
        {R"({"raccourciDebut": "Calme", "raccourciFin": 42})",
         [](auto& p) {
             EXPECT_EQ(p.raccourciDebut(), "Calme");
             EXPECT_EQ(p.raccourciFin(), "42");
         }},
        {R"({"raccourciDebut": null, "raccourciFin": ["x"]})",
         [](auto& p) {
             EXPECT_EQ(p.raccourciDebut(), "Zidedevovozez début");
             EXPECT_EQ(p.raccourciFin(), "Zidedevovozez fin");
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu);
        ecrireFichier(c.contenu);
        // The temporary store lives until the end of the statement, so the check runs on a live
        // object. Nothing was assigned, so its destruction writes nothing and the next case can
        // replace the file.
        c.verifier(*ouvrir());
    }
}

TEST_F(PreferencesTest, ValeursBrutesEtTitresDesCas)
{
    struct CasFacon
    {
        Facon cas;
        const char* brute;
        const char* titre;
    };
    for (const CasFacon& c :
         {CasFacon{Facon::pomodoro, "pomodoro", "Pomodoro"}, CasFacon{Facon::libre, "libre", "Durée libre"},
          CasFacon{Facon::sansFin, "sansFin", "Sans fin"}}) {
        SCOPED_TRACE(c.brute);
        // These raw texts are what the file stores, so changing one would make files already
        // written fall back to the default for that key. The title is a separate text for display
        // and may carry accents and spaces.
        EXPECT_EQ(Fondation::texte(c.cas), c.brute);
        // Reading is the exact inverse of writing: each raw text leads back to the case it came
        // from.
        EXPECT_EQ(Fondation::lireCas<Facon>(c.brute), c.cas);
        EXPECT_EQ(titre(c.cas), c.titre);
    }
    struct CasEmplacement
    {
        Emplacement cas;
        const char* brute;
        const char* titre;
    };
    for (const CasEmplacement& c : {CasEmplacement{Emplacement::automatique, "automatique", "Automatique"},
                                    CasEmplacement{Emplacement::encoche, "encoche", "Encoche"},
                                    CasEmplacement{Emplacement::fenetre, "fenetre", "Fenêtre"}}) {
        SCOPED_TRACE(c.brute);
        EXPECT_EQ(Fondation::texte(c.cas), c.brute);
        EXPECT_EQ(Fondation::lireCas<Emplacement>(c.brute), c.cas);
        EXPECT_EQ(titre(c.cas), c.titre);
    }
    // Near misses are refused and not corrected: a title instead of a raw text, a wrong capital,
    // an empty text, an accent. Both enumerations see each of them, and the answer is nullopt,
    // which leaves the choice of a default to the caller.
    for (const char* autre : {"Pomodoro", "sansfin", "", "fenêtre"}) {
        EXPECT_EQ(Fondation::lireCas<Facon>(autre), std::nullopt) << autre;
        EXPECT_EQ(Fondation::lireCas<Emplacement>(autre), std::nullopt) << autre;
    }
}

TEST_F(PreferencesTest, UneAffectationEgaleEcritSansPrevenirUneDifferentePrevientUneFois)
{
    auto p = ouvrir();
    int minutes = 0;
    int sons = 0;
    int volumes = 0;
    auto c1 = p->minutesTravail.changement().connecter([&](const std::int64_t& v) {
        ++minutes;
        // A receiver meets a store that already holds the new value.
        EXPECT_EQ(p->d().at("minutesTravail"), v);
    });
    // These two receivers only count, so a repeated or missing notification shows up as a wrong
    // number later on.
    auto c2 = p->sonsActifs.changement().connecter([&](const Textes&) { ++sons; });
    auto c3 = p->volumes.changement().connecter([&](const Volumes&) { ++volumes; });

    // The three values equal the defaults while the file does not exist yet. The comparison that
    // decides on notifying is therefore made with the value as read, not with the presence of a
    // key.
    p->minutesTravail.affecter(25);
    p->sonsActifs.affecter({"bruit-rose"});
    p->volumes.affecter({});
    // The counters can only grow, so a sum of zero means that each of them is zero.
    EXPECT_EQ(minutes + sons + volumes, 0);
    // Advancing by exactly the delay is enough to reach the write. The defaults now appear in the
    // file because they were assigned explicitly.
    planificateur.avancer(Preferences::delaiEcriture);
    const Valeur ecrit = fichierLu();
    EXPECT_EQ(ecrit.at("minutesTravail"), 25);
    EXPECT_EQ(ecrit.at("sonsActifs"), Valeur::array({"bruit-rose"}));
    EXPECT_EQ(ecrit.at("volumes"), Valeur::object());

    p->minutesTravail.affecter(40);
    p->sonsActifs.affecter({"bruit-rose", "cafe"});
    p->volumes.affecter({{"cafe", 0.5}});
    // The same map again: it equals the value just stored, so the count for volumes stays at 1.
    p->volumes.affecter({{"cafe", 0.5}});
    EXPECT_EQ(minutes, 1);
    EXPECT_EQ(sons, 1);
    EXPECT_EQ(volumes, 1);
    EXPECT_EQ(p->minutesTravail(), 40);

    // An edit in place always notifies, and writes the whole value.
    p->sonsActifs.modifierEnPlace([](Textes& l) { l.push_back("feu"); });
    // The count goes from 1 to 2 through the edit in place, which takes no new value to compare
    // with the old one.
    EXPECT_EQ(sons, 2);
    // Writes now, without moving the clock; the file read next must hold the edited list in full,
    // with "feu" at the end.
    p->vider();
    EXPECT_EQ(fichierLu().at("sonsActifs"), Valeur::array({"bruit-rose", "cafe", "feu"}));
}

TEST_F(PreferencesTest, UneRafaleDAffectationsDonneUneSeuleEcritureEtViderEcritAussitot)
{
    auto p = ouvrir();
    // Six assignments, 0.1 apart: had one of them been written on its own, the file would exist at
    // one of the checks in the loop.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        p->volumeGeneral.affecter(i / 10.0);
        planificateur.avancer(0.1);
        EXPECT_FALSE(std::filesystem::exists(fichier()));
    }
    // The delay runs from the last assignment. With a delay D, the clock now stands at D - 0.01
    // after the sixth assignment but D + 0.49 after the first, so a delay counted from the first
    // would already have written.
    planificateur.avancer(Preferences::delaiEcriture - 0.1 - 0.01);
    EXPECT_FALSE(std::filesystem::exists(fichier()));
    planificateur.avancer(0.01);
    ASSERT_TRUE(std::filesystem::exists(fichier()));
    // Only the last value of the burst is kept. Exact equality holds because 6 / 10.0 rounds to
    // the same double as the literal 0.6.
    EXPECT_EQ(fichierLu().at("volumeGeneral"), 0.6);
    // The file is pretty-printed with sorted keys, as every JSON file of the application.
    EXPECT_EQ(lireFichier(fichier()), Fondation::Json::ecrire(fichierLu()));

    // No second write of the same burst.
    std::filesystem::remove(fichier());
    // With the file removed, a leftover write would be visible as the file coming back.
    planificateur.avancer(5);
    EXPECT_FALSE(std::filesystem::exists(fichier()));

    // vider() writes at once and the pending write does not come again.
    p->cycles.affecter(8);
    p->vider();
    EXPECT_EQ(fichierLu().at("cycles"), 8);
    std::filesystem::remove(fichier());
    planificateur.avancer(5);
    // The assignment of cycles had armed a delayed write; vider() did its work, so the clock
    // passing that moment must not recreate the file.
    EXPECT_FALSE(std::filesystem::exists(fichier()));

    // Nothing pending: vider() writes nothing; an assignment still pending when the preferences go is written.
    p->vider();
    EXPECT_FALSE(std::filesystem::exists(fichier()));
    p->heureDeBascule.affecter(6);
    // No clock movement and no vider(): destruction alone has to save the pending value.
    p.reset();
    EXPECT_EQ(fichierLu().at("heureDeBascule"), 6);
}

TEST_F(PreferencesTest, LeFichierGardeLesClesInconnuesEtRelitChaqueReglage)
{
    ecrireFichier(R"({"inconnue": {"x": [1, 2.5, null]}, "minutesTravail": 50, "zzz": "gardée"})");
    {
        auto p = ouvrir();
        // This key is read but not assigned in this test, so the 50 found after reopening shows
        // that loaded values survive a write caused by other keys.
        EXPECT_EQ(p->minutesTravail(), 50);
        p->facon.affecter(Facon::sansFin);
        p->minutesPauseCourte.affecter(7);
        p->minutesPauseLongue.affecter(20);
        p->cycles.affecter(2);
        p->minutesLibre.affecter(120);
        p->sonsActifs.affecter({"cafe", "bruit-brun"});
        // 1.7 is kept as it is: a volume above 1 is not brought back to 1, either on writing or on
        // reading.
        p->volumes.affecter({{"cafe", 1.7}, {"bruit-brun", 0.25}});
        p->volumeGeneral.affecter(0.35);
        p->sonVivant.affecter(false);
        p->appsDistrayantes.affecter({"org.gnome.Games"});
        p->demanderSiSur.affecter(false);
        p->couperNotifications.affecter(true);
        p->raccourciDebut.affecter("Calme « plat »");
        // An empty name is a value like any other and must read back as empty, not as the default
        // name.
        p->raccourciFin.affecter("");
        p->emplacement.affecter(Emplacement::fenetre);
        p->mascotteToujours.affecter(true);
        p->heureDeBascule.affecter(0);
        p->vider();
    }
    const Valeur ecrit = fichierLu();
    // The unknown key comes back with its nesting, its fractional number and its null intact, so
    // settings this program does not know are not lost when it saves.
    EXPECT_EQ(ecrit.at("inconnue"), Fondation::Json::analyser(R"({"x": [1, 2.5, null]})"));
    EXPECT_EQ(ecrit.at("zzz"), "gardée");
    EXPECT_EQ(ecrit.at("facon"), "sansFin");
    EXPECT_EQ(ecrit.at("emplacement"), "fenetre");

    // A second store has no memory of the first one's assignments, so what follows has made the
    // trip through the file.
    auto relu = ouvrir();
    EXPECT_EQ(relu->facon(), Facon::sansFin);
    EXPECT_EQ(relu->minutesTravail(), 50);
    EXPECT_EQ(relu->minutesPauseCourte(), 7);
    EXPECT_EQ(relu->minutesPauseLongue(), 20);
    EXPECT_EQ(relu->cycles(), 2);
    EXPECT_EQ(relu->minutesLibre(), 120);
    EXPECT_EQ(relu->sonsActifs(), (Textes{"cafe", "bruit-brun"}));
    EXPECT_EQ(relu->volumes(), (Volumes{{"cafe", 1.7}, {"bruit-brun", 0.25}}));
    // Compared exactly: a double written to the file must read back as the same double.
    EXPECT_EQ(relu->volumeGeneral(), 0.35);
    EXPECT_FALSE(relu->sonVivant());
    EXPECT_EQ(relu->appsDistrayantes(), Textes{"org.gnome.Games"});
    EXPECT_FALSE(relu->demanderSiSur());
    EXPECT_TRUE(relu->couperNotifications());
    EXPECT_EQ(relu->raccourciDebut(), "Calme « plat »");
    EXPECT_EQ(relu->raccourciFin(), "");
    EXPECT_EQ(relu->emplacement(), Emplacement::fenetre);
    EXPECT_TRUE(relu->mascotteToujours());
    EXPECT_EQ(relu->heureDeBascule(), 0);
}

TEST_F(PreferencesTest, UnFichierIllisibleEstMisDeCoteAvantToutEcrit)
{
    // Two kinds of unusable file: text that does not parse, the empty file included, and valid
    // JSON whose top level is an array or a text. Only an object can hold settings.
    const char* illisibles[] = {"{ \"minutesTravail\": 50, pas du json", "[1, 2]", "", "\"texte\""};
    int rang = 0;
    for (const char* contenu : illisibles) {
        SCOPED_TRACE(contenu);
        ++rang;
        ecrireFichier(contenu);
        {
            auto p = ouvrir();
            // The default 25, although the first content shows a 50 before it breaks: nothing is
            // salvaged from a file that fails to parse.
            EXPECT_EQ(p->minutesTravail(), 25);
            // Set aside at once: the user's file is safe before any assignment.
            EXPECT_FALSE(std::filesystem::exists(fichier()));
            // Still pending when the block ends, so the store's destruction writes it to a new
            // file under the usual name.
            p->cycles.affecter(3);
        }
        // The first copy keeps its name; the next ones are numbered, so none replaces another.
        const std::string cote =
            rang == 1 ? "preferences.json.illisible" : "preferences.json.illisible." + std::to_string(rang);
        // Rounds 1 to 4 give the suffixes .illisible, .illisible.2, .illisible.3 and .illisible.4.
        // Earlier copies stay in the directory, since the numbering depends on finding them there.
        EXPECT_EQ(lireFichier(dossier / cote), contenu);
        // The new file holds the one assigned key and nothing else, neither content from the
        // refused file nor defaults.
        EXPECT_EQ(fichierLu(), Fondation::Json::analyser(R"({"cycles": 3})"));
        std::filesystem::remove(fichier());
    }
}

TEST_F(PreferencesTest, LesDureesEtLesCyclesSontLusDansLesBornesDesPasAPas)
{
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Cas
    {
        const char* fichier;
        std::int64_t travail, courte, longue, cycles, libre;
    };
    // Together the rows fix the bounds, both ends included: work 5 to 120, short break 1 to 30,
    // long break 5 to 60, cycles 1 to 12, free length 5 to 240. A value outside is brought to the
    // nearest end and not replaced by the default: a short break of 31 reads as 30, not 5.
    const Cas cas[] = {
        // What a hand-edited file can hold: the ends of the integers...
        {R"({"minutesTravail": 9223372036854775807, "minutesPauseCourte": -9223372036854775808,
             "minutesPauseLongue": 9223372036854775807, "cycles": -9223372036854775808,
             "minutesLibre": 9223372036854775807})",
         120, 1, 60, 1, 240},
        // ...zero and negatives, one past each end...
        {R"({"minutesTravail": 0, "minutesPauseCourte": 31, "minutesPauseLongue": 4, "cycles": 13,
             "minutesLibre": -1})",
         5, 30, 5, 12, 5},
        // ...and values within the bounds, kept as they are even off the steps.
        {R"({"minutesTravail": 7, "minutesPauseCourte": 1, "minutesPauseLongue": 60, "cycles": 12,
             "minutesLibre": 239})",
         7, 1, 60, 12, 239},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        ecrireFichier(c.fichier);
        auto p = ouvrir();
        EXPECT_EQ(p->minutesTravail(), c.travail);
        EXPECT_EQ(p->minutesPauseCourte(), c.courte);
        EXPECT_EQ(p->minutesPauseLongue(), c.longue);
        EXPECT_EQ(p->cycles(), c.cycles);
        EXPECT_EQ(p->minutesLibre(), c.libre);
    }
    // The defaults lie within the bounds they are checked against.
    for (const auto& [bornes, parDefaut] : {std::pair{Preferences::bornesMinutesTravail, 25},
                                            {Preferences::bornesMinutesPauseCourte, 5},
                                            {Preferences::bornesMinutesPauseLongue, 15},
                                            {Preferences::bornesCycles, 4},
                                            {Preferences::bornesMinutesLibre, 45}})
        EXPECT_EQ(bornes.borner(parDefaut), parDefaut);
    // Sixty times the largest integer does not fit in 64 bits, so the conversion to floating point
    // has to come before the multiplication; multiplying first would overflow, which is undefined
    // for signed integers.
    EXPECT_EQ(Preferences::enSecondes(max), 9223372036854775807.0 * 60.0);
    EXPECT_EQ(Preferences::enSecondes(min), -9223372036854775808.0 * 60.0);
    // An ordinary value: 25 minutes times 60 gives 1500 seconds.
    EXPECT_EQ(Preferences::enSecondes(25), 1500.0);
}

TEST_F(PreferencesTest, UnDocumentTropProfondEstMisDeCoteEtLesReglagesSEcriventEncore)
{
    // An unknown key whose value nests 200 000 levels deep: loaded, it made every later write of the settings
    // overflow the stack.
    const std::string profond = std::string(200000, '[') + std::string(200000, ']');
    // The document is well-formed JSON with a valid cycles of 6 ahead of the deep value, so only
    // the depth can cause its refusal.
    const std::string contenu = R"({"cycles": 6, "inconnue": )" + profond + "}";
    ecrireFichier(contenu);
    {
        auto p = ouvrir();
        // 4 and not 6: the refusal covers the whole document, not just the key that is too deep.
        EXPECT_EQ(p->cycles(), 4) << "unreadable: every default";
        p->minutesTravail.affecter(40);
    }
    EXPECT_EQ(lireFichier(dossier / "preferences.json.illisible"), contenu) << "set aside as it was";
    // The later write succeeds because the deep value was not carried into the store.
    EXPECT_EQ(fichierLu(), Fondation::Json::analyser(R"({"minutesTravail": 40})"));
}

TEST_F(PreferencesTest, UneValeurQuiNePeutSEcrireNeFaitPasTomberLApplication)
{
    {
        auto p = ouvrir();
        p->cycles.affecter(3);
        // Puts a good file on disk first, so that the failed writes below have something to
        // damage.
        p->vider();
        // JSON has no way to express NaN, so this value can be held in memory but not saved.
        p->volumeGeneral.affecter(std::numeric_limits<double>::quiet_NaN());
        EXPECT_NO_THROW(planificateur.avancer(1));
        // The delayed path and the immediate path must both contain the failure. The block's end
        // adds a third, where it matters most: an exception leaving a destructor ends the program.
        EXPECT_NO_THROW(p->vider());
    }
    EXPECT_EQ(fichierLu(), Fondation::Json::analyser(R"({"cycles": 3})")) << "the file keeps what it had";
}

TEST_F(PreferencesTest, LeDossierEtLeFichierDesReglagesSontAuSeulUtilisateur)
{
    // Neither level exists beforehand, so the store has to create both, and the permissions
    // checked below are those it gave them.
    const auto dossierReglages = dossier / "config" / "Zidedevovozez";
    {
        Preferences p(dossierReglages, planificateur);
        p.cycles.affecter(3);
    }
    namespace fs = std::filesystem;
    // The intermediate directory is checked as well as the last one: both are open to their owner
    // alone, and the file below adds only reading and writing for that same owner.
    EXPECT_EQ(fs::status(dossier / "config").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dossierReglages).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dossierReglages / "preferences.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PreferencesTest, UnCadreDeFenetreSeMemoriseSousSonNomEtSeRelit)
{
    {
        auto p = ouvrir();
        EXPECT_EQ(p->cadreMemorise("compagnon"), std::nullopt);
        int changements = 0;
        auto c = p->emplacement.changement().connecter([&](const Emplacement&) { ++changements; });
        // The fractional 1312.5 matters: a frame stored in integers would lose the half.
        p->memoriserCadre("compagnon", {1312.5, 40, 170, 140});
        EXPECT_EQ(p->cadreMemorise("compagnon"), (Fondation::Rectangle{1312.5, 40, 170, 140}));
        EXPECT_EQ(p->cadreMemorise("autre"), std::nullopt);
        // Remembering a frame goes through the same file but does not count as a change of the
        // emplacement setting.
        EXPECT_EQ(changements, 0);
        planificateur.avancer(Preferences::delaiEcriture);
    }
    // The key is "cadre " followed by the name, and the value a plain array of four numbers in the
    // order they were given.
    EXPECT_EQ(fichierLu().at("cadre compagnon"), Fondation::Json::analyser("[1312.5, 40, 170, 140]"));
    EXPECT_EQ(ouvrir()->cadreMemorise("compagnon"), (Fondation::Rectangle{1312.5, 40, 170, 140}));

    // What a hand-edited file may hold instead of a frame reads as nothing remembered.
    for (const char* valeur : {R"("10 20 170 140")", "[10, 20, 170]", "[10, 20, 170, 140, 1]",
                               R"([10, "20", 170, 140])", "[10, 20, 0, 140]", "[10, 20, 170, -1]", "null"}) {
        SCOPED_TRACE(valeur);
        // The value is spliced in as raw JSON, so null is a real null and only the first case is a
        // text. Refused are a text, three or five elements, a non-number, and a third or fourth
        // number that is zero or negative.
        ecrireFichier(std::string(R"({"cadre compagnon": )") + valeur + "}");
        EXPECT_EQ(ouvrir()->cadreMemorise("compagnon"), std::nullopt);
    }
}
