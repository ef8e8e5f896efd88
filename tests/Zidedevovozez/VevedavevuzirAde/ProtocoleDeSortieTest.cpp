// The deferred termination over a real coordinator, engine and journal on the test's time: which path takes the
// final step and when, that it runs once, and that the session is on disk (and the end shortcut started) before
// the process is let go.

#include "Zidedevovozez/VevedavevuzirAde/ProtocoleDeSortie.hpp"

#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"
#include "commun/Texte.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Zidedevovozez;

namespace {

// Each test makes its own ProtocoleDeSortie as a local, so it is destroyed before this fixture,
// whose members the callbacks reach through `this`.
struct ProtocoleDeSortieTest : testing::Test
{
    ProtocoleDeSortieTest()
    {
        // Set before construire(), so the bench is built with the preference already on; the end
        // shortcut expected in the first test is looked for in banc.raccourcis.
        banc.prefs.couperNotifications.affecter(true);
        banc.construire();
    }

    ProtocoleDeSortie::Parties parties()
    {
        // The callbacks are given by position: is a session running, end it, bring the titled
        // windows in, retreat the companion, retry the journal's writes, flush the settings, take
        // the final step, is this verification mode. The session is asked for its state at each
        // call, so the answer follows the bench.
        return {[this] { return !banc.o().seance().etat().estAucuneSeance(); },
                [this] { banc.o().terminer(); },
                [this](ProtocoleDeSortie::Suite puis) { banc.compagnon->rentrerFenetresTitrees(std::move(puis)); },
                [this](ProtocoleDeSortie::Suite puis) { banc.compagnon->quitter(std::move(puis)); },
                [this] { banc.o().seance().reessayerLesEcritures(); },
                [this] { banc.prefs.vider(); },
                [this] {
                    // Stands in for the end of the process: it counts the calls and samples files
                    // and shortcuts at that very moment. Looking at them after the test's last
                    // advance would not tell whether they were ready in time.
                    ++fins;
                    finLe = banc.temps.monotone();
                    // What the process leaves behind when it goes.
                    enCoursALaFin = std::filesystem::exists(fichierEnCours());
                    jourALaFin = std::filesystem::exists(fichierDuJour());
                    raccourcisALaFin = banc.raccourcis;
                },
                [this] { return verification; }};
    }

    std::filesystem::path fichierEnCours() const { return banc.dossierJournal.chemin() / "seance-en-cours.json"; }
    // The day is written out in the name, so the tests that expect this file need the bench's
    // clock to stay on that day.
    std::filesystem::path fichierDuJour() const { return banc.dossierJournal.chemin() / "journees/2026-12-07.json"; }

    /// A session worked past the false-start threshold.
    void seanceDeTravail()
    {
        banc.o().lancer("Relire le chapitre");
        banc.avancer(400);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(banc.o().seance().etat().estAucuneSeance());
        // Forgets what the launch started, so that raccourcisALaFin holds only what the quit
        // itself brought.
        banc.raccourcis.clear();
    }

    Essai::BancOrchestre banc;
    bool verification = false;
    int fins = 0;
    std::optional<double> finLe;
    bool enCoursALaFin = false;
    bool jourALaFin = false;
    std::vector<std::string> raccourcisALaFin;
};

} // namespace

TEST_F(ProtocoleDeSortieTest, LeCompagnonQuiNeRendJamaisLaMainLaisseLeMinuteurFinirADeuxSecondesEtDemie)
{
    seanceDeTravail();
    banc.compagnon->delaiRentree = -1; // the pour never lands
    ProtocoleDeSortie sortie(banc.temps.planificateur, parties());
    const double debut = banc.temps.monotone();
    sortie.demander();
    EXPECT_TRUE(sortie.enAttente());
    // 2.49 s, then 0.01 s more, brackets the 2.5 s timer. The session must still be running just
    // before it, since ending it belongs to the final path and not to the request.
    banc.avancer(2.49);
    EXPECT_EQ(fins, 0) << "nothing before the safety timer";
    EXPECT_FALSE(banc.o().seance().etat().estAucuneSeance());
    banc.avancer(0.01);
    ASSERT_EQ(fins, 1);
    // finLe is filled in the same call that raises fins, so it may be read only after the ASSERT
    // above.
    EXPECT_NEAR(*finLe - debut, ProtocoleDeSortie::delaiDeSecurite, 1e-9);
    EXPECT_FALSE(enCoursALaFin) << "the running file is gone before the process";
    EXPECT_TRUE(jourALaFin) << "the day holds the session before the process goes";
    EXPECT_NE(Essai::lireTexte(fichierDuJour()).find("Relire le chapitre"), std::string::npos);
    EXPECT_EQ(raccourcisALaFin, std::vector<std::string>{"Zidedevovozez fin"}) << "end shortcut started before";

    // The pour landing late finds the step taken.
    for (auto& suite : banc.compagnon->suitesGardees)
        suite();
    // Gives anything the late continuation might have scheduled the time to run before the counts
    // are read again.
    banc.avancer(5);
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(banc.compagnon->nombre("quitter"), 0) << "no retreat once the step is taken";
}

TEST_F(ProtocoleDeSortieTest, UnCompagnonQuiRendLaMainA0s3FinitAlorsEtLeMinuteurNeFaitPlusRien)
{
    seanceDeTravail();
    banc.compagnon->delaiRentree = 0.3;
    ProtocoleDeSortie sortie(banc.temps.planificateur, parties());
    const double debut = banc.temps.monotone();
    sortie.demander();
    banc.avancer(0.29);
    EXPECT_EQ(fins, 0);
    // Brings the time to 0.31 s, far from the 2.5 s timer, so only the companion's path can have
    // ended the wait. The tolerance of 0.011 below covers an end noted anywhere from 0.30 to 0.31
    // s.
    banc.avancer(0.02); // the pour lands at 0.3, the retreat runs its continuation at the next turn
    ASSERT_EQ(fins, 1);
    EXPECT_NEAR(*finLe - debut, 0.3, 0.011);
    EXPECT_EQ(banc.compagnon->appels.back(), "quitter");
    EXPECT_TRUE(jourALaFin);
    EXPECT_FALSE(enCoursALaFin);
    banc.avancer(5);
    EXPECT_EQ(fins, 1) << "the safety timer's later firing does nothing";
}

TEST_F(ProtocoleDeSortieTest, UneSecondeDemandePendantLaPremiereEstIgnoree)
{
    seanceDeTravail();
    banc.compagnon->delaiRentree = 1.0;
    ProtocoleDeSortie sortie(banc.temps.planificateur, parties());
    sortie.demander();
    banc.avancer(0.5);
    // Asked at 0.5 s, while the pour that lands at 1.0 s is still under way.
    sortie.demander();
    EXPECT_EQ(banc.compagnon->nombre("rentrerFenetresTitrees"), 1);
    // Reaches 5.5 s: past the landing, past the first request's timer at 2.5 s, and past the 3.0 s
    // where a timer wrongly started by the second request would fire.
    banc.avancer(5);
    EXPECT_EQ(fins, 1);
    sortie.demander();
    banc.avancer(5);
    EXPECT_EQ(fins, 1) << "nothing after the end either";
    EXPECT_EQ(banc.compagnon->nombre("rentrerFenetresTitrees"), 1);
}

TEST_F(ProtocoleDeSortieTest, ALExtinctionToutFinitDansLAppelAvecLaSeanceTermineeEtLesReglagesEcrits)
{
    seanceDeTravail();
    banc.prefs.minutesTravail.affecter(50); // its write is still waiting for its 0.25 s
    ProtocoleDeSortie sortie(banc.temps.planificateur, parties());
    // Must come before demander(): it is what makes the request finish at once instead of waiting
    // for the companion.
    sortie.annoncerExtinction();
    sortie.demander();
    ASSERT_EQ(fins, 1) << "no wait at power-off";
    EXPECT_TRUE(banc.o().seance().etat().estAucuneSeance());
    EXPECT_TRUE(jourALaFin);
    EXPECT_FALSE(enCoursALaFin);
    EXPECT_EQ(banc.compagnon->nombre("rentrerFenetresTitrees"), 0) << "no animation";
    std::string reglages = Essai::lireTexte(banc.prefs.chemin());
    // Drops the layout, so that "minutesTravail": 50 and "minutesTravail":50 are found alike.
    std::erase_if(reglages, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_NE(reglages.find("\"minutesTravail\":50"), std::string::npos)
        << "the settings are written before the process goes";
}

TEST_F(ProtocoleDeSortieTest, EnModeDeVerificationToutFinitDansLAppelSansRienTerminer)
{
    seanceDeTravail();
    // Read through the callback, so it is enough to set it before demander().
    verification = true;
    ProtocoleDeSortie sortie(banc.temps.planificateur, parties());
    sortie.demander();
    ASSERT_EQ(fins, 1);
    EXPECT_FALSE(banc.o().seance().etat().estAucuneSeance()) << "the capture's session is left as it is";
    EXPECT_TRUE(enCoursALaFin);
    EXPECT_EQ(banc.compagnon->nombre("rentrerFenetresTitrees"), 0);
}

TEST_F(ProtocoleDeSortieTest, SansSeanceLaSortieNeTermineRienEtPasseParLeCompagnon)
{
    ProtocoleDeSortie sortie(banc.temps.planificateur, parties());
    sortie.demander();
    EXPECT_EQ(fins, 0) << "never inside the call when there is something to wait for";
    banc.avancer(0.1);
    ASSERT_EQ(fins, 1);
    EXPECT_EQ(banc.compagnon->nombre("quitter"), 1);
    // No session was ever started here, so the quit has no day to write and no end shortcut to
    // start.
    EXPECT_FALSE(jourALaFin);
    EXPECT_TRUE(raccourcisALaFin.empty());
}

TEST_F(ProtocoleDeSortieTest, UnJourQuiNAPasPuSEcrireLEstEnPartantQuandLeDisqueLePermet)
{
    // Neither the running session's file nor the day's can be written: a false start's thought stays in memory.
    const auto journees = banc.dossierJournal.chemin() / "journees";
    {
        // A plain file takes the folder's name, so no day file can be created beneath it.
        std::ofstream(journees) << "bouchon";
    }
    // A folder that is not empty takes the running file's name: it can neither be opened for
    // writing nor replaced by a rename.
    std::filesystem::create_directories(fichierEnCours() / "occupe");
    banc.o().lancer("Relire le chapitre");
    banc.o().noter("Appeler Marc");
    // 60 s, against the 400 s of seanceDeTravail(), keeps this session a false start: only its
    // thought is worth saving.
    banc.avancer(60);
    banc.o().terminer();
    ASSERT_TRUE(banc.o().seance().journal().ecritureEnEchec());
    ASSERT_EQ(banc.o().seance().journal().penseesHorsSeance().size(), 1u);

    // Room again, and nothing else happens before the quit.
    std::filesystem::remove(journees);
    // The whole tree must go, since a plain remove() fails on a folder that still has something in
    // it.
    std::filesystem::remove_all(fichierEnCours());
    ProtocoleDeSortie sortie(banc.temps.planificateur, parties());
    // The session has already ended, so ending it cannot be what saves the thought; the retry of
    // the writes has to do it before the final step.
    sortie.demander();
    banc.avancer(0.1);
    ASSERT_EQ(fins, 1);
    ASSERT_TRUE(jourALaFin) << "written before the process is let go";
    EXPECT_NE(Essai::lireTexte(fichierDuJour()).find("Appeler Marc"), std::string::npos);
    EXPECT_FALSE(enCoursALaFin) << "the ended session, now in the day, needs no file";
    EXPECT_FALSE(banc.o().seance().journal().ecritureEnEchec());
}
