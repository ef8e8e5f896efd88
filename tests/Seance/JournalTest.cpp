/*
 * Runs a Journal against real files in a temporary folder with a clock that the tests set by hand.
 * The tests cover which day an instant belongs to, what is written and read back, how unreadable
 * files are set aside, and how failed writes are kept in memory until the disk accepts them. Most
 * of them share a bench that owns the folder, the clock and the journal: moving the clock changes
 * the day seen by the journal's next operation, and reopening builds a new journal over the same
 * files. Files are also written directly, without the journal, to prepare damage or blockages.
 * Full and read-only disks are tried on a private disk, inside a callback that returns its number
 * of failed checks.
 */
#include "Seance/Journal.hpp"

#include "Fondation/FichierAtomique.hpp"
#include "Seance/ErreurDeSeance.hpp"
#include "commun/DisquePrive.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "support/MoteurEssai.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Fondation::Instant;
using Seance::Bilan;
using Seance::Calendrier;
using Seance::Journal;
using Seance::Pensee;
using SeanceEssai::DossierTemporaire;
using SeanceEssai::ecrireTexte;
using SeanceEssai::lireJson;
using SeanceEssai::utc;
namespace fs = std::filesystem;

namespace {

// Holds what a journal needs to run. The folder and the clock are declared before the journal
// because its construction uses both; members are destroyed in reverse order, so the journal also
// goes before its folder.
struct BancJournal
{
    // With the defaults, the clock reads 09:00 UTC and the day rolls over at 04:00, so the current
    // day is 2026-12-07. Tests that spell out that date in file names depend on these values.
    explicit BancJournal(const char* depart = "2026-12-07T09:00:00.000Z", int heure = 4, const char* zone = "UTC")
        : horloge(std::make_shared<Fondation::HorlogeReglable>(utc(depart))),
          journal(std::make_unique<Journal>(dossier.chemin(), horloge, heure, Calendrier::pourZone(zone)))
    {}
    fs::path fichier(const std::string& journee) const { return dossier.chemin() / "journees" / (journee + ".json"); }
    fs::path fichierEnCours() const { return dossier.chemin() / "seance-en-cours.json"; }
    // Replaces the journal with one that must load its state from disk, which separates what was
    // written from what was only in memory. The calendar becomes UTC whatever zone the bench was
    // built with, and a Compteur connected to the former journal does not follow the new one.
    void rouvrir(int heure = 4)
    {
        journal = std::make_unique<Journal>(dossier.chemin(), horloge, heure, Calendrier::utc());
    }

    DossierTemporaire dossier;
    std::shared_ptr<Fondation::HorlogeReglable> horloge;
    std::unique_ptr<Journal> journal;
};

// Makes a consistent half-hour session, 08:00 to 08:30 or 1800 s, with a fresh identifier at each
// call. The default day is far from the clock's, so a correct day found later in memory or on disk
// can only come from the journal's own stamping.
Bilan bilan(const char* intention, const char* journee = "1999-01-01")
{
    Bilan b;
    b.id = Fondation::Uuid::aleatoire();
    b.journee = journee;
    b.intention = intention;
    b.mode = SeanceEssai::libre();
    b.debut = utc("2026-12-07T08:00:00.000Z");
    b.fin = utc("2026-12-07T08:30:00.000Z");
    b.dureeReelle = 1800;
    b.tempsDeTravail = 1800;
    b.tempsConcentre = 1800;
    return b;
}

Pensee pensee(const char* texte)
{
    return Pensee{Fondation::Uuid::aleatoire(), texte, utc("2026-12-07T08:10:00.000Z")};
}

// Returns the file's exact text for comparisons that must not go through JSON. The reading
// function returns an error that is false on success; a failure is recorded without stopping the
// test, which goes on with whatever text was obtained.
std::string contenu(const fs::path& chemin)
{
    std::string c;
    EXPECT_FALSE(Fondation::lireFichier(chemin, c)) << chemin;
    return c;
}

// Counts the notifications of one observable property.
struct Compteur
{
    // The callback holds this object's address, so a Compteur must stay where it was built: a copy
    // would leave the connection counting in the first object. n is declared before connexion, so
    // it is already zero when the signal is connected and still exists when the connection is
    // destroyed.
    template <class Signal>
    explicit Compteur(Signal& signal) : connexion(signal.connecter([this](const auto&) { ++n; }))
    {}
    int n = 0;
    Fondation::Connexion connexion;
};

} // namespace

// -- Journal days -------------------------------------------------------------------------------------------

TEST(JournalJournees, JourneeSelonLHeureDeBasculeEtLesChangementsDHeure)
{
    // The start of a day belongs to it and the start of the next one does not. Both bounds are
    // written in UTC, which makes days of 23 or 25 hours visible in a zone that changes its
    // clocks.
    struct Cas
    {
        const char* zone;
        int heure;
        const char* instant;
        const char* identifiant;
        const char* debut;
        const char* suivante;
    };
    // With the roll-over at 23, 22:59:59.999 on 1 January is one millisecond short of the new day,
    // so it still belongs to 31 December of the year before. In Paris with the roll-over at 2, the
    // day of 29 March runs from 01:00 to 00:00 UTC the next date, 23 hours, so adding a fixed 24
    // hours to a start would miss the next one.
    const Cas cas[] = {
        {"UTC", 4, "2026-12-07T03:59:00.000Z", "2026-12-06", "2026-12-06T04:00:00.000Z", "2026-12-07T04:00:00.000Z"},
        {"UTC", 4, "2026-12-07T04:00:00.000Z", "2026-12-07", "2026-12-07T04:00:00.000Z", "2026-12-08T04:00:00.000Z"},
        {"UTC", 0, "2026-12-07T00:00:00.000Z", "2026-12-07", "2026-12-07T00:00:00.000Z", "2026-12-08T00:00:00.000Z"},
        {"UTC", 23, "2027-01-01T22:59:59.999Z", "2026-12-31", "2026-12-31T23:00:00.000Z", "2027-01-01T23:00:00.000Z"},
        // Paris in winter, UTC+1: 03:59 and 04:00 local.
        {"Europe/Paris", 4, "2026-12-07T02:59:00.000Z", "2026-12-06", "2026-12-06T03:00:00.000Z",
         "2026-12-07T03:00:00.000Z"},
        {"Europe/Paris", 4, "2026-12-07T03:00:00.000Z", "2026-12-07", "2026-12-07T03:00:00.000Z",
         "2026-12-08T03:00:00.000Z"},
        // 29 March 2026: 02:00 CET jumps to 03:00 CEST. Roll-over at 2: the skipped hour gives 03:00 CEST.
        {"Europe/Paris", 2, "2026-03-29T00:30:00.000Z", "2026-03-28", "2026-03-28T01:00:00.000Z",
         "2026-03-29T01:00:00.000Z"},
        // The next day starts at 02:00 CEST (00:00 UTC), not 24 h after the late start of this one.
        {"Europe/Paris", 2, "2026-03-29T01:00:00.000Z", "2026-03-29", "2026-03-29T01:00:00.000Z",
         "2026-03-30T00:00:00.000Z"},
        {"Europe/Paris", 2, "2026-03-30T00:00:00.000Z", "2026-03-30", "2026-03-30T00:00:00.000Z",
         "2026-03-31T00:00:00.000Z"},
        {"Europe/Paris", 3, "2026-03-29T00:59:59.000Z", "2026-03-28", "2026-03-28T02:00:00.000Z",
         "2026-03-29T01:00:00.000Z"},
        {"Europe/Paris", 3, "2026-03-29T01:00:00.000Z", "2026-03-29", "2026-03-29T01:00:00.000Z",
         "2026-03-30T01:00:00.000Z"},
        // 25 October 2026: 03:00 CEST falls back to 02:00 CET. Roll-over at 2: the first 02:00 begins the day,
        // and the second pass through 02:30 still belongs to it.
        {"Europe/Paris", 2, "2026-10-24T23:59:00.000Z", "2026-10-24", "2026-10-24T00:00:00.000Z",
         "2026-10-25T00:00:00.000Z"},
        {"Europe/Paris", 2, "2026-10-25T00:00:00.000Z", "2026-10-25", "2026-10-25T00:00:00.000Z",
         "2026-10-26T01:00:00.000Z"},
        {"Europe/Paris", 2, "2026-10-25T01:30:00.000Z", "2026-10-25", "2026-10-25T00:00:00.000Z",
         "2026-10-26T01:00:00.000Z"},
        // Roll-over at 3: the day of the 24th lasts 25 hours.
        {"Europe/Paris", 3, "2026-10-25T01:30:00.000Z", "2026-10-24", "2026-10-24T01:00:00.000Z",
         "2026-10-25T02:00:00.000Z"},
        {"Europe/Paris", 3, "2026-10-25T02:00:00.000Z", "2026-10-25", "2026-10-25T02:00:00.000Z",
         "2026-10-26T02:00:00.000Z"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.zone) + " h=" + std::to_string(c.heure) + " " + c.instant);
        // The bench's clock is set to the very instant under test, so the day loaded at
        // construction can be compared with the one computed from the instant.
        BancJournal b(c.instant, c.heure, c.zone);
        const Instant t = utc(c.instant);
        EXPECT_EQ(b.journal->identifiant(t), c.identifiant);
        EXPECT_EQ(SeanceEssai::texte(b.journal->debutDeJournee(t)), c.debut);
        EXPECT_EQ(SeanceEssai::texte(b.journal->debutDeJourneeSuivante(t)), c.suivante);
        EXPECT_EQ(b.journal->journee(), c.identifiant) << "the loaded day is the clock's";
    }
}

TEST(JournalJournees, HeureDeBasculeBorneeEtToujoursRechargee)
{
    // Hours are held within 0 to 23: -3 becomes 0 and 30 becomes 23. The constructor and the
    // setter are both tried because each receives the raw value.
    for (auto [donnee, attendue] : {std::pair{-3, 0}, {30, 23}, {7, 7}}) {
        SCOPED_TRACE(donnee);
        BancJournal b("2026-12-07T09:00:00.000Z", donnee);
        EXPECT_EQ(b.journal->heureDeBascule(), attendue);
        b.journal->reglerHeureDeBascule(donnee);
        EXPECT_EQ(b.journal->heureDeBascule(), attendue);
    }

    // Setting the same hour notifies nobody about the hour but reloads the day from disk.
    BancJournal b;
    Compteur heure(b.journal->changementHeureDeBascule());
    Journal::FichierJournee f;
    f.journee = "2026-12-07";
    f.seances = {bilan("écrit par ailleurs")};
    // Written without the journal's knowledge, after it has loaded an empty day. The session can
    // appear in memory only if the next call really reads the file again, even though the hour it
    // sets is the one already in force.
    ecrireTexte(b.fichier("2026-12-07"), Fondation::Json::ecrire(Seance::versJson(f)));
    b.journal->reglerHeureDeBascule(4);
    EXPECT_EQ(heure.n, 0);
    ASSERT_EQ(b.journal->seancesDuJour().size(), 1u);
    EXPECT_EQ(b.journal->seancesDuJour()[0].intention, "écrit par ailleurs");

    // A later hour moves 09:00 back into the previous day.
    b.journal->reglerHeureDeBascule(10);
    // With the roll-over at 10, 09:00 on the 7th comes before the start of that day, so the
    // journal moves to the 6th, which has no file and therefore no sessions.
    EXPECT_EQ(heure.n, 1);
    EXPECT_EQ(b.journal->journee(), "2026-12-06");
    EXPECT_TRUE(b.journal->seancesDuJour().empty());
}

TEST(JournalJournees, DossierParDefautSelonXDG)
{
    const struct
    {
        // An empty optional stands for a data folder that is not set at all, which must give the
        // same result as a relative one: the usual place under the home folder.
        std::optional<std::string> donnees;
        const char* attendu;
    } cas[] = {
        {"/donnees", "/donnees/Zidedevovozez"},
        {"relatif", "/home/moi/.local/share/Zidedevovozez"}, // to be ignored
        {std::nullopt, "/home/moi/.local/share/Zidedevovozez"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.donnees.value_or("(absent)"));
        // The replacement folders belong to this object, so it has to exist before the default
        // folder is asked for; each case gets its own.
        Essai::DossiersPersonnelsTemporaires d({.maison = "/home/moi", .donnees = c.donnees});
        EXPECT_EQ(Journal::dossierParDefaut(), fs::path(c.attendu));
    }
}

// -- Recording and loading ----------------------------------------------------------------------------------

TEST(JournalFichiers, PremiereEcritureCreeLesDossiersEtEstampilleLaJournee)
{
    BancJournal b;
    const fs::path dossier = b.dossier.chemin() / "pas" / "encore";
    // The bench's journal now lives two missing levels below its folder. b.fichier still points to
    // the former place, which is why this test spells out its paths.
    b.journal = std::make_unique<Journal>(dossier, b.horloge, 4, Calendrier::utc());
    EXPECT_FALSE(fs::exists(dossier)) << "construction writes nothing";

    Compteur seances(b.journal->changementSeancesDuJour());
    // The session claims a day in 1999. Both the copy in memory and the one in the file must carry
    // the clock's day instead, as the file's name does.
    const Bilan donne = bilan("Lire", "1999-01-01");
    b.journal->enregistrer(donne);
    EXPECT_EQ(seances.n, 1);
    ASSERT_EQ(b.journal->seancesDuJour().size(), 1u);
    EXPECT_EQ(b.journal->seancesDuJour()[0].journee, "2026-12-07");

    const auto json = lireJson(dossier / "journees" / "2026-12-07.json");
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["journee"], "2026-12-07");
    ASSERT_EQ(json["seances"].size(), 1u);
    EXPECT_EQ(json["seances"][0]["journee"], "2026-12-07");
    EXPECT_FALSE(json.contains("pensees")) << "no loose thought, no key";
    EXPECT_FALSE(b.journal->erreurDisque());

    // What was written reads back equal.
    Journal relu(dossier, b.horloge, 4, Calendrier::utc());
    // The comparison covers whole sessions, so a field lost or altered on the way to disk or back
    // would show here.
    EXPECT_EQ(relu.seancesDuJour(), b.journal->seancesDuJour());
}

TEST(JournalFichiers, LesDossiersEtLesFichiersSontAuSeulUtilisateur)
{
    BancJournal b;
    const fs::path dossier = b.dossier.chemin() / "donnees" / "Zidedevovozez";
    Journal journal(dossier, b.horloge, 4, Calendrier::utc());
    // One write of each kind is needed, since the running session's file and the day's file are in
    // different folders, and both must have been created before their permissions are read.
    journal.ecrireSeanceEnCours(Seance::SeanceEnCours::nouvelle(Fondation::Uuid::aleatoire(), "Écrire",
                                                                SeanceEssai::libre(), b.horloge->maintenant()));
    journal.noterPenseesHorsSeance({pensee("Appeler Marc")});
    ASSERT_FALSE(journal.erreurDisque());
    // The modes are compared for equality, so a single bit for the group or for others is enough
    // to fail: folders must be 0700 and files 0600. Under the common umask of 022, plain creation
    // would give 0755 and 0644.
    const auto prive = fs::perms::owner_all;
    const auto lectureEcriture = fs::perms::owner_read | fs::perms::owner_write;
    // This parent did not exist either, so the rule holds for the intermediate folders the journal
    // creates and not just for its own.
    EXPECT_EQ(fs::status(b.dossier.chemin() / "donnees").permissions(), prive);
    EXPECT_EQ(fs::status(dossier).permissions(), prive);
    EXPECT_EQ(fs::status(dossier / "journees").permissions(), prive);
    EXPECT_EQ(fs::status(dossier / "seance-en-cours.json").permissions(), lectureEcriture);
    EXPECT_EQ(fs::status(dossier / "journees" / "2026-12-07.json").permissions(), lectureEcriture);
}

TEST(JournalFichiers, PenseesHorsSeance)
{
    BancJournal b;
    b.journal->noterPenseesHorsSeance({});
    EXPECT_FALSE(fs::exists(b.dossier.chemin() / "journees")) << "an empty list writes nothing";

    b.journal->noterPenseesHorsSeance({pensee("une"), pensee("deux")});
    b.journal->noterPenseesHorsSeance({pensee("trois")});
    // A later call adds to the list and keeps its order: two thoughts then one make three, with
    // the last at index 2. Replacing the list would lose those already noted.
    ASSERT_EQ(b.journal->penseesHorsSeance().size(), 3u);
    EXPECT_EQ(b.journal->penseesHorsSeance()[2].texte, "trois");
    const auto json = lireJson(b.fichier("2026-12-07"));
    ASSERT_EQ(json["pensees"].size(), 3u);
    // The session list is written even when empty, whereas the key for thoughts is left out when
    // there are none. A day file without its session list is treated as unreadable.
    EXPECT_EQ(json["seances"].size(), 0u);

    b.rouvrir();
    EXPECT_EQ(b.journal->penseesHorsSeance().size(), 3u);
}

TEST(JournalFichiers, FichierDUneAutreVersionOuJourneeLuPuisReecrit)
{
    BancJournal b;
    // Another whole version number, a day that contradicts the file name and an unknown key are
    // all accepted on reading. The file's name decides which day it is.
    ecrireTexte(b.fichier("2026-12-07"), R"({"version": 7, "journee": "2000-01-01", "seances": [], "autre": true})");
    b.rouvrir();
    EXPECT_FALSE(b.journal->erreurDisque());
    // Nothing has been changed in memory, so this call alone rewrites the file, with the current
    // version number and the clock's day in place of what it held.
    b.journal->sauvegarder();
    const auto json = lireJson(b.fichier("2026-12-07"));
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["journee"], "2026-12-07");
}

TEST(JournalFichiers, ChargerSansChangementNeNotifiePas)
{
    BancJournal b;
    b.journal->enregistrer(bilan("Lire"));
    Compteur journee(b.journal->changementJournee());
    Compteur seances(b.journal->changementSeancesDuJour());
    Compteur pensees(b.journal->changementPenseesHorsSeance());
    // Loading reads back what is already in memory. Listeners are told of a difference, not of a
    // reading, so none of the counters may move; nor may they for a roll-over check made within
    // the same day.
    b.journal->charger();
    EXPECT_FALSE(b.journal->basculerSiNecessaire());
    EXPECT_EQ(journee.n + seances.n + pensees.n, 0);
}

TEST(JournalFichiers, EnregistrerApresLaBasculeVaDansLaNouvelleJournee)
{
    BancJournal b("2026-12-07T23:00:00.000Z");
    b.journal->enregistrer(bilan("la veille"));
    b.horloge->avancer(5 * 3600); // 04:00 on the 8th
    // No one asked for a roll-over before this call: recording must check the clock itself. At
    // exactly 04:00 the new day has begun, so the session goes into the file of the 8th and memory
    // no longer shows the one from the day before.
    b.journal->enregistrer(bilan("le lendemain"));
    EXPECT_EQ(b.journal->journee(), "2026-12-08");
    ASSERT_EQ(b.journal->seancesDuJour().size(), 1u);
    EXPECT_EQ(b.journal->seancesDuJour()[0].intention, "le lendemain");
    EXPECT_EQ(lireJson(b.fichier("2026-12-07"))["seances"].size(), 1u);
    EXPECT_EQ(lireJson(b.fichier("2026-12-08"))["seances"][0]["journee"], "2026-12-08");

    // One more day leads to 04:00 on the 9th. The first check changes day and returns true; the
    // second finds the journal already on the right day and returns false.
    b.horloge->avancer(24 * 3600);
    EXPECT_TRUE(b.journal->basculerSiNecessaire());
    EXPECT_FALSE(b.journal->basculerSiNecessaire());
    EXPECT_TRUE(b.journal->seancesDuJour().empty());
}

TEST(JournalFichiers, ModifierCeQueJaiFait)
{
    BancJournal b("2026-12-07T23:00:00.000Z");
    // The session is kept in a variable because its identifier is needed later, once the journal
    // has moved to the next day and no longer holds it.
    const Bilan hier = bilan("hier");
    b.journal->enregistrer(hier);
    b.horloge->avancer(5 * 3600);
    const Bilan aujourdhui = bilan("aujourd'hui");
    b.journal->enregistrer(aujourdhui);
    Compteur seances(b.journal->changementSeancesDuJour());

    // Surrounding spaces and line breaks are removed before storing, so memory and file both hold
    // the bare text.
    b.journal->modifierCeQueJaiFait("   Le chapitre 3\n", aujourdhui.id);
    EXPECT_EQ(b.journal->seancesDuJour()[0].ceQueJaiFait, "Le chapitre 3");
    EXPECT_EQ(lireJson(b.fichier("2026-12-08"))["seances"][0]["ceQueJaiFait"], "Le chapitre 3");
    b.journal->modifierCeQueJaiFait("Le chapitre 3", aujourdhui.id);
    EXPECT_EQ(seances.n, 2) << "an edit in place notifies even when equal";

    // Text made only of blanks becomes no text at all: the field is emptied in memory and its key
    // disappears from the file, so that an empty note is not mistaken for a written one.
    b.journal->modifierCeQueJaiFait(" \t\n ", aujourdhui.id);
    EXPECT_EQ(b.journal->seancesDuJour()[0].ceQueJaiFait, std::nullopt);
    EXPECT_FALSE(lireJson(b.fichier("2026-12-08"))["seances"][0].contains("ceQueJaiFait"));

    // Yesterday's session, or one nobody knows: refused, nothing written.
    const std::string avant = contenu(b.fichier("2026-12-08"));
    // Only sessions of the loaded day can be edited. An identifier from yesterday is treated just
    // like an unknown one, even though its file still exists, and the bytes of today's file must
    // not change.
    for (const Fondation::Uuid& id : {hier.id, Fondation::Uuid::aleatoire()}) {
        try {
            b.journal->modifierCeQueJaiFait("rien", id);
            ADD_FAILURE() << "attendu : seanceIntrouvable";
        } catch (const Seance::ErreurDeSeance& e) {
            EXPECT_EQ(e, Seance::ErreurDeSeance::seanceIntrouvable());
        }
    }
    EXPECT_EQ(contenu(b.fichier("2026-12-08")), avant);
    // The count is that of the accepted edits, the new text, the same text again and the blank
    // one; the two refusals notify nobody.
    EXPECT_EQ(seances.n, 3);
}

// -- Unreadable files ---------------------------------------------------------------------------------------

TEST(JournalIllisible, JourneeIllisibleMiseDeCote)
{
    // The start of a thought that lacks only the value of its last field. The case that uses it
    // completes it with an instant without milliseconds, so nothing but that format can cause the
    // rejection.
    const std::string bon = R"("id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "texte": "x", "instant": )";
    struct Cas
    {
        const char* nom;
        std::string contenu;
    };
    // Each text breaks one rule: complete JSON, a session list, a whole version number, instants
    // with a fraction, an object at the root. A version of 7 is accepted elsewhere, so 4.7 is
    // refused for not being an integer rather than for its value.
    const Cas cas[] = {
        {"pas du JSON", "{ \"version\": 1, "},
        {"seances manquantes", R"({"version": 1, "journee": "2026-12-07"})"},
        {"version non entière", R"({"version": 4.7, "journee": "2026-12-07", "seances": []})"},
        {"instant sans fraction", R"({"version": 1, "journee": "2026-12-07", "seances": [], "pensees": [{)" + bon +
                                      R"("2026-12-07T08:00:00Z"}]})"},
        {"tableau au lieu d'objet", "[]"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        BancJournal b;
        ecrireTexte(b.fichier("2026-12-07"), c.contenu);
        // The bench's first journal was built before the damaged file existed, so it has to be
        // reopened for the file to be read at loading.
        b.rouvrir();
        EXPECT_TRUE(b.journal->seancesDuJour().empty());
        // The file is moved, not copied: its usual name becomes free and its text is found
        // unchanged under the new one, so the user's data can still be recovered by hand.
        EXPECT_FALSE(fs::exists(b.fichier("2026-12-07")));
        EXPECT_EQ(contenu(b.dossier.chemin() / "journees" / "2026-12-07.json.illisible"), c.contenu);
        ASSERT_TRUE(b.journal->erreurDisque());
        // The rest of the message depends on the parsing error, so the test fixes the beginning
        // and merely requires that something follows.
        const std::string prefixe = "2026-12-07.json illisible, mis de côté : ";
        EXPECT_EQ(b.journal->erreurDisque()->substr(0, prefixe.size()), prefixe);
        EXPECT_GT(b.journal->erreurDisque()->size(), prefixe.size()) << "with the error's description";

        // The next save writes a fresh file under the usual name and clears the message.
        b.journal->enregistrer(bilan("après"));
        EXPECT_EQ(lireJson(b.fichier("2026-12-07"))["seances"].size(), 1u);
        EXPECT_FALSE(b.journal->erreurDisque());
    }
}

TEST(JournalIllisible, UneCopieMiseDeCoteNEstJamaisRemplacee)
{
    BancJournal b;
    const fs::path journees = b.dossier.chemin() / "journees";
    // Each round damages the day again, its name having been freed by the previous one. The first
    // copy takes the plain suffix, and later ones add .2 then .3, because reusing a taken name
    // would destroy an earlier copy.
    for (const char* version : {"premier", "deuxième", "troisième"}) {
        ecrireTexte(b.fichier("2026-12-07"), version);
        b.rouvrir();
    }
    EXPECT_EQ(contenu(journees / "2026-12-07.json.illisible"), "premier");
    EXPECT_EQ(contenu(journees / "2026-12-07.json.illisible.2"), "deuxième");
    EXPECT_EQ(contenu(journees / "2026-12-07.json.illisible.3"), "troisième");
}

TEST(JournalIllisible, SeanceEnCoursIllisibleMiseDeCote)
{
    BancJournal b;
    EXPECT_EQ(b.journal->lireSeanceEnCours(), std::nullopt);
    b.journal->effacerSeanceEnCours();
    EXPECT_FALSE(b.journal->erreurDisque()) << "no file is no error";

    // A valid record to damage key by key.
    Journal::FichierEnCours valide;
    // The same record serves twice: written by the journal to check that it is readable, and as a
    // JSON value from which the damaged variants are made.
    valide.seance = Seance::SeanceEnCours::nouvelle(Fondation::Uuid::aleatoire(), "Écrire", SeanceEssai::libre(),
                                                    b.horloge->maintenant());
    const auto json = Seance::versJson(valide);
    b.journal->ecrireSeanceEnCours(valide.seance);
    // This check gives the cases below their meaning: the intact record is accepted, so each
    // refusal comes from the one thing that was changed.
    ASSERT_EQ(b.journal->lireSeanceEnCours(), valide.seance);

    struct Cas
    {
        const char* nom;
        Fondation::Json::Valeur contenu;
    };
    std::vector<Cas> cas;
    // Both helpers work on a copy of the valid record, so damage from one case does not pile up in
    // the next.
    auto sans = [&](const char* cle) {
        auto j = json;
        j["seance"].erase(cle);
        return j;
    };
    auto avec = [&](const char* cle, Fondation::Json::Valeur v) {
        auto j = json;
        j["seance"][cle] = std::move(v);
        return j;
    };
    cas.push_back({"sans dernierCycleAnnonce", sans("dernierCycleAnnonce")});
    cas.push_back({"sans pauseEcouleeAnnoncee", sans("pauseEcouleeAnnoncee")});
    cas.push_back({"sans tranche", avec("tranches", Fondation::Json::Valeur::array())});
    cas.push_back({"mode invalide", avec("mode", Fondation::Json::Valeur::parse(R"({"libre": {"duree": 0}})"))});
    // 1e308 by itself fits in a double, whose largest value is about 1.8e308, but two planned
    // cycles of it make 2e308, which overflows to infinity. The record must be refused even though
    // every number in it is finite.
    cas.push_back({"plan de travail infini",
                   avec("mode", Fondation::Json::Valeur::parse(R"({"pomodoro": {"reglages": {"travail": 1e308,
                        "pauseCourte": 300, "pauseLongue": 900, "cyclesAvantPauseLongue": 4, "cyclesPrevus": 2}}})"))});
    cas.push_back({"mode à deux cas",
                   avec("mode", Fondation::Json::Valeur::parse(R"({"libre": {}, "pomodoro": {"reglages": {}}})"))});
    // The version is at the root of the document, out of reach of the helper that removes keys
    // inside the session, hence a function called on the spot.
    cas.push_back({"sans version", [&] {
                       auto j = json;
                       j.erase("version");
                       return j;
                   }()});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrireTexte(b.fichierEnCours(), c.contenu.dump());
        // Without this removal, the copy left by the previous case would satisfy the existence
        // check below, and the new one would be given a numbered name.
        fs::remove(b.dossier.chemin() / "seance-en-cours.json.illisible");
        EXPECT_EQ(b.journal->lireSeanceEnCours(), std::nullopt);
        EXPECT_FALSE(fs::exists(b.fichierEnCours()));
        EXPECT_TRUE(fs::exists(b.dossier.chemin() / "seance-en-cours.json.illisible"));
        ASSERT_TRUE(b.journal->erreurDisque());
        EXPECT_EQ(b.journal->erreurDisque()->rfind("seance-en-cours.json illisible, mis de côté : ", 0), 0u)
            << *b.journal->erreurDisque();
    }
}

// -- Disk failures ------------------------------------------------------------------------------------------

TEST(JournalErreurDisque, EcritureBloqueePuisRetablie)
{
    BancJournal b;
    Compteur erreur(b.journal->changementErreurDisque());
    // A regular file where the day folder should be: no folder can be made there, whoever we are.
    ecrireTexte(b.dossier.chemin() / "journees", "bouchon");
    b.journal->enregistrer(bilan("un"));
    // This second write fails for the same reason as the first and gives the same message, so one
    // notification is expected for the two failures.
    b.journal->noterPenseesHorsSeance({pensee("idée")});
    ASSERT_TRUE(b.journal->erreurDisque());
    const std::string prefixe = "Écriture de 2026-12-07.json impossible : ";
    EXPECT_EQ(b.journal->erreurDisque()->substr(0, prefixe.size()), prefixe) << *b.journal->erreurDisque();
    EXPECT_EQ(b.journal->erreurDisque()->find("Erreur système"), std::string::npos) << "described in French";
    EXPECT_EQ(erreur.n, 1) << "the same message twice notifies once";
    EXPECT_EQ(b.journal->seancesDuJour().size(), 1u) << "memory keeps what could not be written";

    fs::remove(b.dossier.chemin() / "journees");
    // The whole day is written, not just the new session: the file then holds both sessions and
    // the thought, two of which were noted while the disk refused them. Success also clears the
    // message, which makes the second notification.
    b.journal->enregistrer(bilan("deux"));
    EXPECT_FALSE(b.journal->erreurDisque());
    EXPECT_EQ(erreur.n, 2);
    const auto json = lireJson(b.fichier("2026-12-07"));
    EXPECT_EQ(json["seances"].size(), 2u);
    EXPECT_EQ(json["pensees"].size(), 1u);
}

TEST(JournalErreurDisque, CeQuiNAPasPuSEcrireEstGardeEtReecritDesQueLeDisqueLePermet)
{
    BancJournal b;
    Compteur echecs(b.journal->changementEcritureEnEchec());
    std::vector<std::string> ordre;
    // Both listeners add to one list, so it records the order in which the two signals are sent.
    // Whoever reacts to the error message can then already rely on the reason being up to date.
    auto o1 = b.journal->changementEcritureEnEchec().connecter([&](const auto&) { ordre.push_back("échec"); });
    auto o2 = b.journal->changementErreurDisque().connecter([&](const auto&) { ordre.push_back("erreur"); });
    const fs::path bouchon = b.dossier.chemin() / "journees";
    ecrireTexte(bouchon, "bouchon");
    // The system's explanation for a path that goes through a regular file. It stands alone in
    // ecritureEnEchec and follows the file's name in erreurDisque.
    const std::string raison = "Un élément du chemin n'est pas un dossier";

    b.journal->enregistrer(bilan("un"));
    EXPECT_EQ(b.journal->ecritureEnEchec(), raison);
    EXPECT_EQ(ordre, (std::vector<std::string>{"échec", "erreur"})) << "the reason is told first";
    // The running session's file goes elsewhere and is written: the day still is not, and is still said.
    const auto seance = Seance::SeanceEnCours::nouvelle(Fondation::Uuid::aleatoire(), "Écrire", SeanceEssai::libre(),
                                                        b.horloge->maintenant());
    // A successful write elsewhere must not erase the failure of the day's file, or the user would
    // believe that the day had been saved.
    b.journal->ecrireSeanceEnCours(seance);
    EXPECT_TRUE(fs::exists(b.fichierEnCours()));
    EXPECT_EQ(b.journal->ecritureEnEchec(), raison);
    EXPECT_EQ(b.journal->erreurDisque(), "Écriture de 2026-12-07.json impossible : " + raison);

    // The day changes while the day before is still unwritten: both are kept.
    b.journal->noterPenseesHorsSeance({pensee("tard le soir")});
    // The clock moves while the day of the 7th exists only in memory. Changing day normally drops
    // the sessions of the former one, so an unwritten day has to be held apart until it can be
    // saved.
    b.horloge->regler(utc("2026-12-08T09:00:00.000Z"));
    b.journal->noterPenseesHorsSeance({pensee("le lendemain")});
    EXPECT_EQ(b.journal->journee(), "2026-12-08");
    // Going back to it finds what memory holds, not the (missing) file.
    b.horloge->regler(utc("2026-12-07T20:00:00.000Z"));
    // An ordinary load would find no file for the 7th and show an empty day. Finding the session
    // and the thought again shows that the unwritten copy comes before the disk.
    b.journal->charger();
    EXPECT_EQ(b.journal->seancesDuJour().size(), 1u);
    EXPECT_EQ(b.journal->penseesHorsSeance().size(), 1u);

    // Room again: the next write of any file writes every day kept.
    fs::remove(bouchon);
    b.journal->ecrireSeanceEnCours(seance);
    EXPECT_FALSE(b.journal->ecritureEnEchec());
    EXPECT_FALSE(b.journal->erreurDisque());
    EXPECT_EQ(lireJson(b.fichier("2026-12-07"))["seances"].size(), 1u);
    EXPECT_EQ(lireJson(b.fichier("2026-12-07"))["pensees"][0]["texte"], "tard le soir");
    EXPECT_EQ(lireJson(b.fichier("2026-12-08"))["pensees"][0]["texte"], "le lendemain");
    // Several writes failed in between, but for the same reason, so they add no notification to
    // those for the first failure and the final success.
    EXPECT_EQ(echecs.n, 2) << "set once, cleared once";
}

TEST(JournalErreurDisque, UnDisquePleinOuEnLectureSeuleGardeLaJourneeEnMemoire)
{
    DossierTemporaire dossier;
    auto horloge = std::make_shared<Fondation::HorlogeReglable>(utc("2026-12-07T09:00:00.000Z"));
    const int code = Essai::surUnDisquePrive(
        dossier.chemin(),
        [&](const Essai::DisquePrive& disque) {
            int echecs = 0;
            // Checks are counted and printed instead of using the test macros, because the
            // callback reports its outcome through the number it returns.
            const auto verifier = [&](bool vrai, const std::string& quoi) {
                if (!vrai) {
                    std::fprintf(stderr, "échec : %s\n", quoi.c_str());
                    ++echecs;
                }
            };
            const fs::path donnees = dossier.chemin() / "Zidedevovozez";
            Journal journal(donnees, horloge, 4, Calendrier::utc());
            // Saved while there is still room, so that an earlier version of the day's file exists
            // when the next save fails.
            journal.noterPenseesHorsSeance({pensee("avant")});

            // Full: neither the day nor the running session's file can be written.
            const fs::path plein = disque.remplir();
            journal.enregistrer(bilan("pendant que c'est plein"));
            verifier(journal.ecritureEnEchec() == "Plus de place sur le disque",
                     journal.ecritureEnEchec().value_or("rien"));
            journal.ecrireSeanceEnCours(Seance::SeanceEnCours::nouvelle(Fondation::Uuid::aleatoire(), "Écrire",
                                                                        SeanceEssai::libre(), horloge->maintenant()));
            verifier(!fs::exists(donnees / "seance-en-cours.json"), "la séance en cours n'a pas pu être écrite");
            // The file must still be the earlier version, complete and with no session: a save
            // that fails halfway may not truncate what was already there.
            verifier(lireJson(donnees / "journees" / "2026-12-07.json")["seances"].empty(), "l'ancien fichier reste");

            // Read-only: the reason changes.
            fs::remove(plein);
            // The filler is removed first, so lack of space can no longer explain the failure. The
            // data folder alone is made read-only, by a mount that the test undoes itself before
            // trying again.
            verifier(disque.lierEnLectureSeule(donnees), "montage en lecture seule");
            journal.noterPenseesHorsSeance({pensee("en lecture seule")});
            verifier(journal.ecritureEnEchec() == "Le disque est en lecture seule",
                     journal.ecritureEnEchec().value_or("rien"));
            verifier(::umount(donnees.c_str()) == 0, "démontage");

            // Writable again: the quit writes the day, with all that memory kept.
            journal.reessayerLesEcritures();
            verifier(!journal.ecritureEnEchec(), journal.ecritureEnEchec().value_or(""));
            const auto jour = lireJson(donnees / "journees" / "2026-12-07.json");
            // The session refused on the full disk and the thought refused on the read-only one
            // are both there, together with the thought saved at the start, although no new entry
            // was recorded to trigger the write.
            verifier(jour["seances"].size() == 1 && jour["pensees"].size() == 2, jour.dump());
            return echecs;
        },
        "256k");
    // The value 77 is kept for a system that cannot provide a private disk, and skips the test.
    // Any other nonzero result makes it fail.
    if (code == 77) GTEST_SKIP() << "ce système ne laisse monter aucun disque privé";
    EXPECT_EQ(code, 0) << "voir les échecs ci-dessus";
}

TEST(JournalErreurDisque, UnBilanAuxNombresNonFinisNeBloquePasLaJournee)
{
    BancJournal b;
    Bilan abime = bilan("abîmé");
    // JSON can represent neither infinity nor NaN. An optional figure such as this one is left out
    // of the file, whereas the two durations below, which are always written, become 0.
    abime.travailPrevu = std::numeric_limits<double>::infinity();
    abime.dureeReelle = std::numeric_limits<double>::quiet_NaN();
    abime.tempsDePause = -std::numeric_limits<double>::infinity();
    b.journal->enregistrer(abime);
    b.journal->enregistrer(bilan("suivant"));
    // The message is read only if the check fails, which is precisely when there is one to read.
    EXPECT_FALSE(b.journal->erreurDisque()) << *b.journal->erreurDisque();

    const auto json = lireJson(b.fichier("2026-12-07"));
    ASSERT_EQ(json["seances"].size(), 2u);
    EXPECT_FALSE(json["seances"][0].contains("travailPrevu")) << "a planned figure that is not a number is absent";
    EXPECT_EQ(json["seances"][0]["dureeReelle"], 0.0);
    EXPECT_EQ(json["seances"][0]["tempsDePause"], 0.0);
    EXPECT_EQ(json["seances"][1]["intention"], "suivant");
    // NaN is not equal to itself, so this comparison could not succeed if memory had kept the
    // value it was given: the figures are replaced in memory too, not just in the file.
    EXPECT_EQ(b.journal->seancesDuJour()[0], Bilan::depuisJson(json["seances"][0])) << "memory and file agree";
}

TEST(JournalIllisible, UnFichierQuiNaPasPuEtreMisDeCoteNEstJamaisRemplace)
{
    DossierTemporaire dossier;
    auto horloge = std::make_shared<Fondation::HorlogeReglable>(utc("2026-12-07T09:00:00.000Z"));
    const std::string illisible = "{ pas du JSON, mais les seules traces de la journée";
    const int code = Essai::surUnDisquePrive(dossier.chemin(), [&](const Essai::DisquePrive& disque) {
        int echecs = 0;
        const auto verifier = [&](bool vrai, const std::string& quoi) {
            if (!vrai) {
                std::fprintf(stderr, "échec : %s\n", quoi.c_str());
                ++echecs;
            }
        };
        const fs::path jour = dossier.chemin() / "journees" / "2026-12-07.json";
        fs::create_directories(jour.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on the file
        // and no writer remains open when the disk is remounted read-only.
        std::ofstream(jour) << illisible;
        verifier(disque.lectureSeule(true), "remontage en lecture seule");

        // Neither moved nor copied: the message says so.
        Journal journal(dossier.chemin(), horloge, 4, Calendrier::utc());
        const std::string message = journal.erreurDisque().value_or("");
        // The wording differs from the usual one: the file is still in its place, and the message
        // must not claim that it was moved. The reason in parentheses comes from the disk.
        verifier(message.rfind("2026-12-07.json illisible, n'a pas pu être mis de côté (", 0) == 0, message);
        verifier(message.find("Le disque est en lecture seule") != std::string::npos, message);

        // The disk comes back: a save of that day first sets the unreadable file aside, never writes over it.
        verifier(disque.lectureSeule(false), "remontage en écriture");
        // The journal has to remember that this file was never set aside. The save moves it first
        // and writes afterwards; in the opposite order, the new day would replace the only copy of
        // the unreadable text.
        journal.enregistrer(bilan("après"));
        verifier(!journal.erreurDisque(), journal.erreurDisque().value_or(""));
        verifier(contenu(fs::path(jour.string() + ".illisible")) == illisible, "le fichier illisible est perdu");
        verifier(lireJson(jour)["seances"].size() == 1, "la journée n'a pas été écrite");
        return echecs;
    });
    if (code == 77) GTEST_SKIP() << "ce système ne laisse monter aucun disque privé : pas de disque en lecture seule";
    EXPECT_EQ(code, 0) << "voir les échecs ci-dessus";
}

TEST(JournalIllisible, TubeAppareilOuFichierEnormeMisDeCoteSansAttendre)
{
    // In this style the child continues directly from the fork, so it sees the folder prepared
    // below. A child that started the test again from the beginning would make another temporary
    // folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Cas
    {
        const char* quoi;
        const char* nom; // relative to the journal folder
        std::function<void(const fs::path&)> fabriquer;
        const char* raison;
    };
    // Opening a pipe for reading can block until a writer comes, and /dev/zero never reaches an
    // end, so neither may be read like an ordinary file. The last case is one byte over 16 × 1024
    // × 1024 = 16777216, which makes it too large by the smallest possible margin.
    const Cas cas[] = {
        {"un tube comme journée", "journees/2026-12-07.json",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "Ce n'est pas un fichier ordinaire"},
        {"un tube comme séance en cours", "seance-en-cours.json",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "Ce n'est pas un fichier ordinaire"},
        {"un lien vers /dev/zero comme journée", "journees/2026-12-07.json",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "Ce n'est pas un fichier ordinaire"},
        {"une journée de plus de 16 Mo", "journees/2026-12-07.json",
         [](const fs::path& p) {
             // The stream must be closed before the resize, which then extends the two bytes to
             // the full length without writing the rest.
             std::ofstream(p) << "{}";
             fs::resize_file(p, 16 * 1024 * 1024 + 1);
         },
         "Fichier trop volumineux"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierTemporaire dossier;
        const fs::path chemin = dossier.chemin() / c.nom;
        fs::create_directories(chemin.parent_path());
        c.fabriquer(chemin);
        // An ASSERT inside a function leaves that function only, so the failure has to be looked
        // for here before going on without the file.
        if (HasFatalFailure()) return;
        auto horloge = std::make_shared<Fondation::HorlogeReglable>(utc("2026-12-07T09:00:00.000Z"));
        // The death test takes this text as a regular expression searched for in the child's error
        // output. Its dots match any character, and a reason containing parentheses would have to
        // be escaped.
        const std::string message = chemin.filename().string() + " illisible, mis de côté : " + c.raison;

        // In a child stopped after ten seconds: the loading must neither wait nor read without end.
        EXPECT_EXIT(
            {
                ::alarm(10);
                Journal journal(dossier.chemin(), horloge, 4, Calendrier::utc());
                (void)journal.lireSeanceEnCours();
                std::fprintf(stderr, "%s\n", journal.erreurDisque().value_or("aucune erreur").c_str());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), message);
        if (HasFailure()) return;
        // The state of the link itself is asked for, not that of its target: /dev/zero exists in
        // any case and would say nothing about whether the link was moved.
        EXPECT_FALSE(fs::exists(fs::symlink_status(chemin)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(chemin.string() + ".illisible")));
        // The child moved the file on the shared disk, but its journal vanished with it. A new one
        // must find nothing left to set aside and be able to save the day normally.
        Journal journal(dossier.chemin(), horloge, 4, Calendrier::utc());
        EXPECT_EQ(journal.lireSeanceEnCours(), std::nullopt);
        journal.enregistrer(bilan("après"));
        EXPECT_FALSE(journal.erreurDisque());
    }
}

TEST(JournalErreurDisque, EffacementImpossibleSignale)
{
    BancJournal b;
    // A folder with something inside cannot be removed as a file.
    ecrireTexte(b.fichierEnCours() / "dedans", "x");
    b.journal->effacerSeanceEnCours();
    ASSERT_TRUE(b.journal->erreurDisque());
    // The expected reason is built with the same description function, so the test fixes the error
    // and the sentence around it without repeating the system's wording.
    EXPECT_EQ(*b.journal->erreurDisque(),
              "Effacement de la séance en cours impossible : " +
                  Fondation::descriptionErreur(std::make_error_code(std::errc::directory_not_empty)));
}

TEST(JournalErreurDisque, DossierQuiEstUnFichierNEstPasUneJourneeIllisible)
{
    BancJournal b;
    const fs::path bouchon = b.dossier.chemin() / "bouchon";
    ecrireTexte(bouchon, "x");
    // The journal's own folder is a regular file here, so every path below it fails with "not a
    // directory". Reading treats this like a missing file, for there is nothing to set aside.
    Journal j(bouchon, b.horloge, 4, Calendrier::utc());
    EXPECT_FALSE(j.erreurDisque()) << "nothing to read there: an empty day";
    EXPECT_EQ(j.lireSeanceEnCours(), std::nullopt);
    EXPECT_FALSE(j.erreurDisque());
    // Unlike reading, writing cannot pass over the obstacle: the error is reported, and the file
    // standing in the folder's place keeps its contents.
    j.enregistrer(bilan("x"));
    EXPECT_TRUE(j.erreurDisque());
    EXPECT_EQ(contenu(bouchon), "x");
    // Nothing to delete behind a file: no second message over the first.
    const auto message = j.erreurDisque();
    j.effacerSeanceEnCours();
    EXPECT_EQ(j.erreurDisque(), message);
}
