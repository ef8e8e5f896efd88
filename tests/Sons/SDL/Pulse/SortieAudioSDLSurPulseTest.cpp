// What a real sound server plays of the SDL output: the private PulseAudio server's null sink, recorded from its
// monitor, is what a loudspeaker would give; and the worker left behind in a server that hangs.
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Sons/SDL/SortieAudioSDL.hpp"
#include "Sons/support/AttenteDeLaSortie.hpp"
#include "Sons/support/PauseEnregistree.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

using namespace Sons;

namespace {

/// A private PulseAudio, reached through SDL's PulseAudio driver.
struct SortieAudioSDLSurPulse : testing::Test
{
    void SetUp() override
    {
        std::string erreur;
        pulse = ::Essai::PulseDeTest::demarrer(erreur);
        if (!pulse) GTEST_SKIP() << erreur;
        serveur.emplace("PULSE_SERVER", pulse->serveur());
    }
    void TearDown() override
    {
        // A server left stopped by a failed test would never end.
        if (pulse) ::kill(pulse->pid(), SIGCONT);
    }

    // What the client library reads and writes (its runtime folder, its settings, its cookie) stays in a home of
    // the test's own.
    ::Essai::DossiersPersonnelsTemporaires personnels;
    std::unique_ptr<::Essai::PulseDeTest> pulse;
    std::optional<::Essai::VariableTemporaire> serveur;
    ::Essai::VariableTemporaire pilote{"SDL_AUDIODRIVER", "pulseaudio"};
};

} // namespace

TEST_F(SortieAudioSDLSurPulse, LeFonduDUnePauseEstEntenduJusquAuBout)
{
    const auto p = Sons::Essai::enregistrerUnePause(*pulse, SortieAudioSDL::fabrique());
    Sons::Essai::verifierFonduEntendu(p,
                                      [](const char* cle, const std::string& valeur) { RecordProperty(cle, valeur); });
}

TEST_F(SortieAudioSDLSurPulse, UnPeripheriqueOuvertApresQueLaSortieEstPartieNAppelleJamaisLeMoteur)
{
    Fondation::PlanificateurManuel planificateur;
    MoteurDeRendu moteur(48000);

    // The server hangs: the worker waits in SDL, and the output's end does not wait for it beyond its bound.
    ::kill(pulse->pid(), SIGSTOP);
    auto debutDeLaFin = std::chrono::steady_clock::now();
    {
        SortieAudioSDL sortie(moteur, planificateur);
        sortie.ouvrir();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        planificateur.executerTours();
        EXPECT_EQ(sortie.etat(), SortieAudio::Etat::ouverture);
        debutDeLaFin = std::chrono::steady_clock::now();
    }
    // A generous bound against a hang: SDL alone waits 30 s for a server that does not answer.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - debutDeLaFin).count(), 10.0);
    // The server answers at last: the worker, left alone, opens its device and must not hand it the engine.
    ::kill(pulse->pid(), SIGCONT);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    planificateur.executerTours();
    EXPECT_EQ(moteur.horloge(), 0);
}
