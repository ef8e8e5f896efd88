// The output over PulseAudio's protocol on a private PulseAudio server, as the server really answers: there, missing
// and then started, stopped (SIGSTOP) and woken, killed, refusing the stream; and what its loudspeaker (the null
// sink's monitor) plays of a pause's fade. Then on a private PipeWire that takes the connection and never makes the
// stream.
#include "Sons/Pulse/SortieAudioPulse.hpp"

#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Sons/support/AttenteDeLaSortie.hpp"
#include "Sons/support/PauseEnregistree.hpp"
#include "Sons/support/ServeursDeSon.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

using namespace Sons;
using Sons::Essai::attendreQue;
using Sons::Essai::attendreTrames;
using namespace std::chrono_literals;

namespace {

/// The streams the server plays, as `pactl` lists them.
std::size_t fluxJoues(const ::Essai::PulseDeTest& pulse)
{
    ::Essai::Processus liste({"pactl", "--server=" + pulse.serveur(), "list", "short", "sink-inputs"});
    std::size_t n = 0;
    while (liste.lireLigne(5))
        ++n;
    return n;
}

struct SortieSurPulse : testing::Test
{
    void SetUp() override
    {
        std::string erreur;
        pulse = ::Essai::PulseDeTest::demarrer(erreur, personnels.dossiers().execution / "pulse" / "native");
        if (!pulse) GTEST_SKIP() << erreur;
        serveur.emplace("PULSE_SERVER", pulse->serveur());
    }
    void TearDown() override
    {
        // A server left stopped by a failed test would never end.
        if (pulse) ::kill(pulse->pid(), SIGCONT);
    }

    bool attendreEtat(const SortieAudio& sortie, SortieAudio::Etat etat, double secondes = 10)
    {
        return attendreQue(
            planificateur, [&] { return sortie.etat() == etat; }, secondes);
    }

    // What the client library reads and writes (its runtime folder, its settings, its cookie) stays in a home of
    // the test's own.
    ::Essai::DossiersPersonnelsTemporaires personnels;
    std::unique_ptr<::Essai::PulseDeTest> pulse;
    std::optional<::Essai::VariableTemporaire> serveur;
    Fondation::PlanificateurManuel planificateur;
    MoteurDeRendu moteur{48000};
};

} // namespace

TEST_F(SortieSurPulse, JoueDesQueLeServeurRepondEtSeTaitDesQuOnFerme)
{
    SortieAudioPulse sortie(moteur, planificateur);
    EXPECT_EQ(fluxJoues(*pulse), 0u) << "nothing reaches the server before it is asked";
    sortie.ouvrir();
    EXPECT_EQ(sortie.etat(), SortieAudio::Etat::ouverture);
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::joue));
    EXPECT_TRUE(attendreTrames(moteur, 48000));
    EXPECT_EQ(fluxJoues(*pulse), 1u);
    EXPECT_NEAR(sortie.retard(), double(SortieAudioPulse::tramesAuRepos) / 48000 + 0.1, 1e-9);

    // Lively and back: it plays on all along.
    sortie.reactive(true);
    EXPECT_LT(sortie.retard(), 0.2);
    EXPECT_TRUE(attendreTrames(moteur, 24000));
    sortie.reactive(false);
    EXPECT_TRUE(attendreTrames(moteur, 24000));
    EXPECT_EQ(sortie.etat(), SortieAudio::Etat::joue);

    // From the close on, the render engine is not called; the server lets the stream go.
    sortie.fermer();
    const std::int64_t figee = moteur.horloge();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(moteur.horloge(), figee);
    EXPECT_TRUE(attendreQue(planificateur, [&] { return fluxJoues(*pulse) == 0; }));
    planificateur.executerTours();
    EXPECT_EQ(sortie.etat(), SortieAudio::Etat::fermee);

    // Asked again: a new connection plays.
    sortie.ouvrir();
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::joue));
    EXPECT_TRUE(attendreTrames(moteur, 4800));
}

TEST_F(SortieSurPulse, SansServeurSeTaitPuisVoitSonSocketApparaitre)
{
    pulse.reset(); // no server at the address
    SortieAudioPulse sortie(moteur, planificateur);
    int apparitions = 0;
    const Fondation::Connexion c = sortie.serveurApparu.connecter([&] { ++apparitions; });
    sortie.ouvrir();
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::muette));
    EXPECT_FALSE(sortie.raison().empty());
    EXPECT_EQ(sortie.retard(), 0.0);

    // The server starts where PULSE_SERVER says: its socket's appearance is told, and the next request plays.
    std::string erreur;
    pulse = ::Essai::PulseDeTest::demarrer(erreur, personnels.dossiers().execution / "pulse" / "native");
    ASSERT_TRUE(pulse) << erreur;
    ASSERT_TRUE(attendreQue(planificateur, [&] { return apparitions > 0; }));
    sortie.ouvrir();
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::joue));
    EXPECT_TRUE(attendreTrames(moteur, 4800));
}

TEST_F(SortieSurPulse, UnServeurFigeLaisseLaSortieEnAttentePuisElleJoueDesQuIlRepond)
{
    SortieAudioPulse sortie(moteur, planificateur);
    ::kill(pulse->pid(), SIGSTOP);
    sortie.ouvrir();
    // Neither an answer nor a failure: the server may come back.
    EXPECT_FALSE(attendreQue(
        planificateur, [&] { return sortie.etat() != SortieAudio::Etat::ouverture; }, 3));
    EXPECT_EQ(moteur.horloge(), 0);
    ::kill(pulse->pid(), SIGCONT);
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::joue));
    EXPECT_TRUE(attendreTrames(moteur, 4800));
}

TEST_F(SortieSurPulse, UneSortieQuittantUnServeurFigeNAppelleJamaisLeMoteur)
{
    ::kill(pulse->pid(), SIGSTOP);
    auto debutDeLaFin = std::chrono::steady_clock::now();
    {
        SortieAudioPulse sortie(moteur, planificateur);
        sortie.ouvrir();
        std::this_thread::sleep_for(500ms);
        planificateur.executerTours();
        EXPECT_EQ(sortie.etat(), SortieAudio::Etat::ouverture);
        debutDeLaFin = std::chrono::steady_clock::now();
    }
    // A generous bound against a hang: the end waits for nothing from the server.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - debutDeLaFin).count(), 5.0);
    ::kill(pulse->pid(), SIGCONT);
    std::this_thread::sleep_for(1s);
    planificateur.executerTours();
    EXPECT_EQ(moteur.horloge(), 0);
    EXPECT_TRUE(attendreQue(planificateur, [&] { return fluxJoues(*pulse) == 0; }));
}

TEST_F(SortieSurPulse, UnServeurTueRendLaSortieMuette)
{
    SortieAudioPulse sortie(moteur, planificateur);
    sortie.ouvrir();
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::joue));
    ::kill(pulse->pid(), SIGKILL);
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::muette));
    EXPECT_FALSE(sortie.raison().empty());
    const std::int64_t figee = moteur.horloge();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(moteur.horloge(), figee);
}

TEST_F(SortieSurPulse, LeFonduDUnePauseEstEntenduJusquAuBout)
{
    const auto p = Sons::Essai::enregistrerUnePause(*pulse, SortieAudioPulse::fabrique());
    Sons::Essai::verifierFonduEntendu(p,
                                      [](const char* cle, const std::string& valeur) { RecordProperty(cle, valeur); });
}

TEST_F(SortieSurPulse, UnFluxRefuseNEmpechePasLEssaiSuivant)
{
    // A server with no loudspeaker: it answers, and refuses the stream.
    ASSERT_TRUE(::Essai::executer({"pactl", "--server=" + pulse->serveur(), "unload-module", "module-null-sink"}, {}, 5));
    SortieAudioPulse sortie(moteur, planificateur);
    sortie.ouvrir();
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::muette));
    EXPECT_FALSE(sortie.raison().empty());

    // A loudspeaker again (a device plugged in, a server done restarting it): the next request plays.
    ASSERT_TRUE(::Essai::executer(
        {"pactl", "--server=" + pulse->serveur(), "load-module", "module-null-sink", "sink_name=haut_parleur"}, {}, 5));
    sortie.ouvrir();
    ASSERT_TRUE(attendreEtat(sortie, SortieAudio::Etat::joue)) << "still " << int(sortie.etat());
    EXPECT_TRUE(attendreTrames(moteur, 4800));
    EXPECT_EQ(fluxJoues(*pulse), 1u);
}

TEST(SortieSurPipeWireSansGestionnaire, UnFluxJamaisOuvertEstAbandonneAPresSonDelai)
{
    // A PipeWire whose session manager is missing (or still starting) takes the connection and never makes the
    // stream.
    ::Essai::DossiersPersonnelsTemporaires personnels;
    std::string erreur;
    const auto pipeWire = Sons::Essai::PipeWireDeTest::demarrer(personnels.dossiers().execution, erreur, true, false);
    if (!pipeWire) GTEST_SKIP() << erreur;
    ::Essai::VariableTemporaire serveur("PULSE_SERVER", pipeWire->serveur());
    Fondation::PlanificateurManuel planificateur;
    MoteurDeRendu moteur{48000};
    SortieAudioPulse sortie(moteur, planificateur);
    sortie.ouvrir();
    const auto debut = std::chrono::steady_clock::now();
    // Within the bound and a margin for a busy machine, not the library's 30 s.
    ASSERT_TRUE(attendreQue(
        planificateur, [&] { return sortie.etat() == SortieAudio::Etat::muette; },
        SortieAudioPulse::delaiDuFlux + 10));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count(),
              SortieAudioPulse::delaiDuFlux - 0.5);
    EXPECT_EQ(sortie.raison(), "le serveur de son n'a pas ouvert le flux à temps");
    EXPECT_EQ(moteur.horloge(), 0);
    // Asked again, it tries again rather than waiting on the stream it gave up.
    sortie.ouvrir();
    EXPECT_EQ(sortie.etat(), SortieAudio::Etat::ouverture);
    ASSERT_TRUE(attendreQue(
        planificateur, [&] { return sortie.etat() == SortieAudio::Etat::muette; },
        SortieAudioPulse::delaiDuFlux + 10));
}
