// The real-time path for real: the output's worker opens and closes SDL's devices, and SDL's audio thread calls the
// render engine. SDL's "disk" driver writes what it plays to a file, paced like a sound card, and its "dummy" driver
// plays into nothing; neither needs a sound card. The worker's answers come back as turns of the manual scheduler,
// which the tests run as they come.
#include "Sons/SDL/SortieAudioSDL.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/AnalyseAudio.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/support/AttenteDeLaSortie.hpp"
#include "Sons/support/FabriqueQuiGarde.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Sons;
using ::Essai::fabriqueQuiGarde;
using Sons::Essai::attendreQue;
using Sons::Essai::attendreTrames;
using namespace std::chrono_literals;

namespace {

/// Sets SDL's audio driver (and its output file) for one test.
class PiloteSDL
{
public:
    explicit PiloteSDL(const char* pilote, const std::filesystem::path& fichier = {})
    {
        setenv("SDL_AUDIODRIVER", pilote, 1);
        if (!fichier.empty()) setenv("SDL_DISKAUDIOFILE", fichier.c_str(), 1);
    }
    ~PiloteSDL()
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

std::filesystem::path fichierTemporaire(const char* nom)
{
    return std::filesystem::temp_directory_path() / (std::string(nom) + "-" + std::to_string(getpid()) + ".raw");
}

/// Mean power of the left channel over [de, a) seconds from `debut` frames.
double puissance(const std::vector<float>& canal, std::size_t debut, double de, double a)
{
    const auto i0 = debut + static_cast<std::size_t>(de * 48000);
    const auto i1 = debut + static_cast<std::size_t>(a * 48000);
    double s = 0;
    for (std::size_t i = i0; i < i1; ++i)
        s += double(canal[i]) * canal[i];
    return s / static_cast<double>(i1 - i0);
}

/// An SDL output whose device can be made to go away: the drivers used here never lose theirs.
class SortieQuiPerdSonPeripherique : public SortieAudioSDL
{
public:
    using SortieAudioSDL::perdreLePeripherique;
    using SortieAudioSDL::SortieAudioSDL;
};

} // namespace

TEST(SortieAudioSDL, UnBruitRoseJoueParLeFilAudioEstBienRendu)
{
    const auto fichier = fichierTemporaire("zdz-sortie-disque");
    PiloteSDL pilote("disk", fichier);
    constexpr double fondu = 1.0;
    {
        Fondation::PlanificateurManuel planificateur;
        Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur, SortieAudioSDL::fabrique());
        m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
        m.commencerSeance(fondu);
        ASSERT_TRUE(attendreTrames(m.moteur(), 3 * 48000)) << "SDL's audio thread did not render in time";
    } // closes the device

    const auto octets = std::filesystem::file_size(fichier);
    std::vector<float> entrelace(octets / sizeof(float));
    std::ifstream(fichier, std::ios::binary).read(reinterpret_cast<char*>(entrelace.data()), entrelace.size() * 4);
    std::filesystem::remove(fichier);
    std::vector<float> gauche, droite;
    for (std::size_t i = 0; i + 1 < entrelace.size(); i += 2) {
        gauche.push_back(entrelace[i]);
        droite.push_back(entrelace[i + 1]);
    }
    ASSERT_GE(gauche.size(), 3u * 48000);

    // The commands may reach the engine a buffer after the device started: the sound begins at the first
    // non-zero frame, within the first few buffers.
    const auto premier = static_cast<std::size_t>(
        std::find_if(gauche.begin(), gauche.end(), [](float x) { return x != 0.0f; }) - gauche.begin());
    ASSERT_LT(premier, 4u * SortieAudioSDL::trames);

    // The fade-in rises as the squared smoothstep over 1 s: power ~(g²) is ~6e-7 of full at 0.05 s, ~0.06 at
    // 0.5 s, full after 1 s.
    const double plein = puissance(gauche, premier, 1.5, 2.5);
    EXPECT_LT(puissance(gauche, premier, 0.0, 0.1), 0.001 * plein);
    const double milieu = puissance(gauche, premier, 0.45, 0.55);
    EXPECT_GT(milieu, 0.02 * plein);
    EXPECT_LT(milieu, 0.15 * plein);
    EXPECT_LT(puissance(gauche, premier, 0.2, 0.3), milieu);
    EXPECT_LT(milieu, puissance(gauche, premier, 0.7, 0.8));

    // Past the fade: the same level and colour as the same noise rendered offline.
    const std::size_t debutStable = premier + static_cast<std::size_t>(1.2 * 48000);
    const std::span<const float> g(gauche.data() + debutStable, 48000 + 48000 / 2);
    const std::span<const float> d(droite.data() + debutStable, g.size());
    const Mesures joue = AnalyseAudio::mesurer(g, d, 48000);

    Fondation::PlanificateurManuel planificateur;
    Melangeur horsLigne(Melangeur::Mode::horsLigne, 5, planificateur);
    horsLigne.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
    horsLigne.commencerSeance(fondu);
    horsLigne.rendre(1.2);
    const TamponPCM reference = horsLigne.rendre(1.5);
    const Mesures attendu = AnalyseAudio::mesurer(reference.canaux[0], reference.canaux[1], 48000);

    RecordProperty("mesures", joue.description());
    EXPECT_EQ(joue.invalides, 0);
    EXPECT_EQ(joue.ecretes, 0);
    EXPECT_NEAR(joue.sonie, attendu.sonie, 0.5);
    EXPECT_NEAR(joue.pente, attendu.pente, 0.5);
    EXPECT_NEAR(joue.pente, -3.0, 0.6);          // pink: -3 dB per octave
    EXPECT_LT(std::fabs(joue.correlation), 0.1); // independent channels
}

TEST(SortieAudioSDL, SansPeripheriqueLaSeanceAttendEnSilenceEtLeDit)
{
    PiloteSDL pilote("aucun-pilote");
    Fondation::PlanificateurManuel planificateur;
    SortieAudioSDL* sortie = nullptr;
    Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur, fabriqueQuiGarde(sortie));
    m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
    m.commencerSeance(1);
    EXPECT_TRUE(m.seanceEnCours()); // asked at once, whatever the answer
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::muette; }));
    EXPECT_TRUE(m.muet());
    EXPECT_EQ(m.raisonMuet().rfind("aucune sortie audio n'est disponible (", 0), 0u) << m.raisonMuet();
    EXPECT_FALSE(sortie->estOuverte());
    EXPECT_EQ(m.moteur().horloge(), 0);
}

TEST(SortieAudioSDL, SansSonLePeripheriqueResteFerme)
{
    PiloteSDL pilote("dummy");
    Fondation::PlanificateurManuel planificateur;
    SortieAudioSDL* sortie = nullptr;
    Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur, fabriqueQuiGarde(sortie));
    m.commencerSeance(0.1);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(sortie->estOuverte());
    EXPECT_EQ(m.moteur().horloge(), 0);

    // The first sound opens it; once its fade-out has ended, it closes.
    const auto id = m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::joue; }));
    EXPECT_TRUE(sortie->estOuverte());
    EXPECT_EQ(sortie->pilote(), "dummy");
    ASSERT_TRUE(attendreTrames(m.moteur(), 4096));
    m.retirer(id, 0.1);
    ASSERT_TRUE(attendreTrames(m.moteur(), 4 * SortieAudioSDL::trames)); // picked up, faded out, handed back
    planificateur.avancer(0.4 + sortie->retard());                       // and what the device still held is heard
    EXPECT_EQ(sortie->etat(), SortieAudio::Etat::fermee);
    EXPECT_TRUE(attendreQue(planificateur, [&] { return !sortie->estOuverte(); }));
    EXPECT_TRUE(m.sons().empty());
}

TEST(SortieAudioSDL, LaPauseFermeLePeripheriqueEtLaRepriseLeRouvre)
{
    PiloteSDL pilote("dummy");
    Fondation::PlanificateurManuel planificateur;
    SortieAudioSDL* sortie = nullptr;
    Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur, fabriqueQuiGarde(sortie));
    m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
    m.commencerSeance(0.1);
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::joue; }));
    ASSERT_TRUE(attendreTrames(m.moteur(), 4096));

    // A paused device would go on taking silence from the sound server: it is closed. From the close on, the
    // render engine is not called, though the worker may still be closing the device.
    m.mettreEnPause(0.1);
    planificateur.avancer(0.3 + sortie->retard());
    EXPECT_EQ(sortie->etat(), SortieAudio::Etat::fermee);
    const std::int64_t figee = m.moteur().horloge();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(m.moteur().horloge(), figee);
    EXPECT_TRUE(attendreQue(planificateur, [&] { return !sortie->estOuverte(); }));

    m.reprendre(0.1);
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::joue; }));
    EXPECT_TRUE(sortie->estOuverte());
    EXPECT_TRUE(attendreTrames(m.moteur(), 4096));

    m.terminerSeance(0.1);
    planificateur.avancer(0.3 + sortie->retard());
    EXPECT_EQ(sortie->etat(), SortieAudio::Etat::fermee);
    EXPECT_TRUE(attendreQue(planificateur, [&] { return !sortie->estOuverte(); }));
}

TEST(SortieAudioSDL, SansServeurNiCarteAlsaNEcritRienSurLeTerminal)
{
    // ALSA alone, pointed at a sound server that is not there and at no card: its library would print its own
    // lines of English; the failure is reported by the exception only.
    PiloteSDL pilote("alsa");
    setenv("PULSE_SERVER", "unix:/nonexistent/zdz-aucun-serveur", 1);
    setenv("ALSA_CARD", "zdz-aucune-carte", 1);
    const auto journal = fichierTemporaire("zdz-erreurs-alsa");
    fflush(stderr);
    const int sauvegarde = dup(STDERR_FILENO);
    const int fichier = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fichier, 0);
    dup2(fichier, STDERR_FILENO);
    close(fichier);
    bool echec = false;
    {
        Fondation::PlanificateurManuel planificateur;
        MoteurDeRendu moteur(48000);
        SortieAudioSDL sortie(moteur, planificateur);
        sortie.ouvrir();
        EXPECT_TRUE(attendreQue(planificateur, [&] { return sortie.etat() != SortieAudio::Etat::ouverture; }));
        echec = sortie.etat() == SortieAudio::Etat::muette;
    }
    fflush(stderr);
    dup2(sauvegarde, STDERR_FILENO);
    close(sauvegarde);
    unsetenv("PULSE_SERVER");
    unsetenv("ALSA_CARD");
    std::ifstream lu(journal);
    const std::string ecrit((std::istreambuf_iterator<char>(lu)), {});
    std::filesystem::remove(journal);
    if (!echec) GTEST_SKIP() << "this machine has an ALSA device that plays: nothing to silence";
    EXPECT_EQ(ecrit.find("ALSA lib"), std::string::npos) << ecrit;
}

TEST(SortieAudioSDL, UnPeripheriquePerduEstRouvertAuRythmeDeLaRelance)
{
    PiloteSDL pilote("dummy");
    Fondation::PlanificateurManuel planificateur;
    SortieQuiPerdSonPeripherique* sortie = nullptr;
    Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur, fabriqueQuiGarde(sortie));
    m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
    int changements = 0;
    const Fondation::Connexion c = sortie->changement.connecter([&] { ++changements; });
    m.commencerSeance(0.1);
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::joue; }));
    ASSERT_TRUE(attendreTrames(m.moteur(), 4096));
    EXPECT_EQ(changements, 1);

    // Looked at once a second by the worker: lost, it is closed and said so; the mixer asks again 5 s later.
    sortie->perdreLePeripherique();
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::muette; }));
    EXPECT_EQ(sortie->raison(), "le périphérique audio a disparu");
    EXPECT_TRUE(m.muet());
    EXPECT_TRUE(attendreQue(planificateur, [&] { return !sortie->estOuverte(); }));
    planificateur.avancer(5);
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::joue; }));
    EXPECT_FALSE(m.muet());
    EXPECT_TRUE(attendreTrames(m.moteur(), 4096)) << "the reopened device does not play";

    // No watch while paused (the device is closed); it starts again with the sound.
    m.mettreEnPause(0.1);
    planificateur.avancer(0.3 + sortie->retard());
    ASSERT_TRUE(attendreQue(planificateur, [&] { return !sortie->estOuverte(); }));
    const int avant = changements;
    sortie->perdreLePeripherique();
    std::this_thread::sleep_for(1500ms);
    planificateur.executerTours();
    EXPECT_EQ(changements, avant);
    m.reprendre(0.1);
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::joue; }));
    EXPECT_TRUE(attendreTrames(m.moteur(), 4096));
}

// -- Which of SDL's drivers plays ----------------------------------------------------------------------------------

TEST(SortieAudioSDL, LePiloteChoisiParLUtilisateurPasseAvant)
{
    // Chosen after a start that took the output's own order, in the same process: the choice holds.
    Fondation::PlanificateurManuel planificateur;
    MoteurDeRendu moteur(48000);
    {
        ::Essai::DossiersPersonnelsTemporaires maison;
        ::Essai::VariableTemporaire pilote("SDL_AUDIODRIVER", nullptr);
        ::Essai::VariableTemporaire serveur("PULSE_SERVER", "unix:/nonexistent/zdz-aucun-serveur");
        ::Essai::VariableTemporaire carte("ALSA_CARD", "zdz-aucune-carte");
        SortieAudioSDL sortie(moteur, planificateur);
        // No sound here without a choice: what matters is the next start.
        sortie.ouvrir();
        EXPECT_TRUE(attendreQue(planificateur, [&] { return sortie.etat() != SortieAudio::Etat::ouverture; }));
    }
    PiloteSDL pilote("dummy");
    SortieAudioSDL sortie(moteur, planificateur);
    sortie.ouvrir();
    ASSERT_TRUE(attendreQue(planificateur, [&] { return sortie.etat() == SortieAudio::Etat::joue; }));
    EXPECT_EQ(sortie.pilote(), "dummy");
    EXPECT_TRUE(attendreTrames(moteur, 4096));
}
