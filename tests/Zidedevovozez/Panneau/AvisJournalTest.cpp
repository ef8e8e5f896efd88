// What the panel says of a journal that cannot write: once for each reason while it is on screen, once more when
// it comes back and the journal still cannot write; on a folder in the way, then on a disk full and a disk gone
// read-only.

#include "Zidedevovozez/Panneau/AvisJournal.hpp"

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/Iso8601.hpp"
#include "Seance/Journal.hpp"
#include "commun/DisquePrive.hpp"
#include "commun/DossierTemporaire.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zidedevovozez;
namespace fs = std::filesystem;

namespace {

// The day of this clock names the day file that the tests below spoil or block, so the two must
// change together.
std::shared_ptr<Fondation::HorlogeReglable> horloge()
{
    return std::make_shared<Fondation::HorlogeReglable>(*Fondation::Iso8601::lire("2026-12-07T09:00:00.000Z"));
}

// Dated fifty minutes before the clock, on the same UTC day. Each call draws a new identifier, so
// two thoughts are never the same one.
Seance::Pensee pensee(const char* texte)
{
    return {Fondation::Uuid::aleatoire(), texte, *Fondation::Iso8601::lire("2026-12-07T08:10:00.000Z")};
}

// Expected when a plain file stands where the journal needs its folder: a fixed opening, then the
// system's reason.
const std::string pasUnDossier = "Le journal n'a pas pu être enregistré : Un élément du chemin n'est pas un dossier";

} // namespace

// One journal and one notice go through all the steps, so each step starts from the state the
// previous one left and their order matters.
TEST(AvisJournal, UneFoisParRaisonEtDeNouveauQuandLePanneauRevient)
{
    Essai::DossierTemporaire dossier;
    Seance::Journal journal(dossier.chemin(), horloge(), 4, Seance::Calendrier::utc());
    std::vector<std::string> dits;
    // Gathers the titles instead of showing them. The vector is declared first because the
    // callback writes into it.
    AvisJournal avis(journal, [&](std::string titre) { dits.push_back(std::move(titre)); });
    // The path where the journal keeps its day files. A plain file put there makes each save fail
    // until it is removed.
    const fs::path bouchon = dossier / "journees";
    std::ofstream(bouchon) << "bouchon";

    struct Etape
    {
        // Label of the step, shown by the trace when its check fails.
        const char* quoi;
        std::function<void()> faire;
        // Exactly what must be said during the step; empty means that silence is required.
        std::vector<std::string> dits;
    };
    const Etape etapes[] = {
        {"une écriture échoue, panneau caché : rien encore",
         [&] { journal.noterPenseesHorsSeance({pensee("a")}); },
         {}},
        {"le panneau paraît", [&] { avis.panneauVisible(true); }, {pasUnDossier}},
        {"d'autres échecs de même raison",
         [&] {
             // Two more failures with the panel on screen, but for a reason already said since it
             // appeared.
             journal.noterPenseesHorsSeance({pensee("b")});
             journal.sauvegarder();
         },
         {}},
        // As when a session starts: the window goes into the notch just as the write fails.
        {"le panneau part puis revient",
         [&] {
             // Hiding the panel forgets what was said, so the same standing error is announced
             // again with no new write.
             avis.panneauVisible(false);
             avis.panneauVisible(true);
         },
         {pasUnDossier}},
        {"la place revient : rien à dire",
         [&] {
             // The save now succeeds, which ends the error; the next step depends on that success.
             fs::remove(bouchon);
             journal.sauvegarder();
         },
         {}},
        {"après un succès, la même raison se dit de nouveau",
         [&] {
             // The successful save has put a real folder here, with content, so a plain remove
             // would fail.
             fs::remove_all(bouchon);
             std::ofstream(bouchon) << "bouchon";
             journal.sauvegarder();
         },
         {pasUnDossier}},
        {"une autre raison se dit",
         [&] {
             fs::remove(bouchon);
             // A folder now bears the name of the day file, so the failure has another reason. The
             // panel has stayed visible, and the new reason alone is enough to speak.
             fs::create_directories(bouchon / "2026-12-07.json");
             // The file inside keeps that folder from being an empty one that could simply be
             // removed.
             std::ofstream(bouchon / "2026-12-07.json" / "occupe") << "x";
             journal.sauvegarder();
         },
         {"Le journal n'a pas pu être enregistré : Le chemin désigne un dossier"}},
        // Not a write: the journal's own words, as they come.
        {"un effacement impossible",
         [&] {
             fs::create_directory(dossier / "seance-en-cours.json");
             // Removing a folder that is not empty fails, which gives the erasure its error.
             std::ofstream(dossier / "seance-en-cours.json" / "dedans") << "x";
             journal.effacerSeanceEnCours();
         },
         {"Effacement de la séance en cours impossible : Le dossier n'est pas vide"}},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.quoi);
        // Cleared before each step, so the comparison sees only what that step caused.
        dits.clear();
        e.faire();
        EXPECT_EQ(dits, e.dits);
    }
}

// The panel is never declared visible here: such problems are passed on without waiting for it, in
// the journal's exact words.
TEST(AvisJournal, LesAutresProblemesSeDisentCommeLeJournalLesEcrit)
{
    Essai::DossierTemporaire dossier;
    fs::create_directories(dossier / "journees");
    // Written before the journal opens, so the error already exists when the notice is built and
    // must be said from its constructor.
    std::ofstream(dossier / "journees" / "2026-12-07.json") << "{ pas du JSON";
    Seance::Journal journal(dossier.chemin(), horloge(), 4, Seance::Calendrier::utc());
    ASSERT_TRUE(journal.erreurDisque());
    std::vector<std::string> dits;
    AvisJournal avis(journal, [&](std::string titre) { dits.push_back(std::move(titre)); });
    EXPECT_EQ(dits, std::vector<std::string>{*journal.erreurDisque()}) << "a problem from before the panel";

    dits.clear();
    fs::create_directory(dossier / "seance-en-cours.json");
    std::ofstream(dossier / "seance-en-cours.json" / "dedans") << "x";
    journal.effacerSeanceEnCours();
    ASSERT_TRUE(journal.erreurDisque());
    EXPECT_EQ(dits, std::vector<std::string>{*journal.erreurDisque()});
    // Guards the wording itself, since the comparison above would hold for any text the journal
    // produced.
    EXPECT_EQ(dits[0].rfind("Effacement de la séance en cours impossible : ", 0), 0u);
}

TEST(AvisJournal, DisquePleinPuisEnLectureSeule)
{
    Essai::DossierTemporaire dossier;
    const int code = Essai::surUnDisquePrive(
        dossier.chemin(),
        [&](const Essai::DisquePrive& disque) {
            int echecs = 0;
            // Failures are counted and printed, because the outcome of this function comes back to
            // the test as a single number.
            const auto verifier = [&](const std::vector<std::string>& obtenus,
                                      const std::vector<std::string>& attendus) {
                if (obtenus == attendus) return;
                ++echecs;
                for (const auto& t : obtenus)
                    std::fprintf(stderr, "obtenu : %s\n", t.c_str());
            };
            const fs::path donnees = dossier / "Zidedevovozez";
            Seance::Journal journal(donnees, horloge(), 4, Seance::Calendrier::utc());
            std::vector<std::string> dits;
            AvisJournal avis(journal, [&](std::string titre) { dits.push_back(std::move(titre)); });
            // Visible from the start, so a failure is said as it happens.
            avis.panneauVisible(true);
            // Written while there is still room. The titles are not cleared afterwards, so the
            // next check also proves that this write said nothing.
            journal.noterPenseesHorsSeance({pensee("avant")});

            const fs::path plein = disque.remplir();
            // Two failures for one reason, and a single message expected.
            journal.noterPenseesHorsSeance({pensee("plein")});
            journal.noterPenseesHorsSeance({pensee("toujours plein")});
            verifier(dits, {"Le journal n'a pas pu être enregistré : Plus de place sur le disque"});

            dits.clear();
            // Room is made first, so that the next failure can only come from the read-only mount.
            fs::remove(plein);
            // A value of its own, so that a failed preparation is not mistaken for a small count
            // of failed checks.
            if (!disque.lierEnLectureSeule(donnees)) return 99;
            journal.noterPenseesHorsSeance({pensee("en lecture seule")});
            verifier(dits, {"Le journal n'a pas pu être enregistré : Le disque est en lecture seule"});
            return echecs;
        },
        "256k");
    // This code means the private disk could not be set up; it is a skip, not a failure.
    if (code == 77) GTEST_SKIP() << "ce système ne laisse monter aucun disque privé";
    EXPECT_EQ(code, 0) << "voir les échecs ci-dessus";
}
