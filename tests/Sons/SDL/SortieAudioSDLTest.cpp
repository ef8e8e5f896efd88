// The real-time path for real: SDL's audio thread calls the render engine. SDL's "disk" driver writes what it
// plays to a file, paced like a sound card, and its "dummy" driver plays into nothing; neither needs a sound card.
#include "Sons/SDL/SortieAudioSDL.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/AnalyseAudio.hpp"
#include "Sons/Melangeur.hpp"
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
#include <gtest/gtest.h>
#include <span>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Sons;
using Essai::fabriqueQuiGarde;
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

/// Waits, in real time, until the engine has rendered `trames` more frames (or 2 s more than they last).
bool attendreTrames(MoteurDeRendu& moteur, std::int64_t trames)
{
    const std::int64_t but = moteur.horloge() + trames;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(trames * 1000 / 48000) + 2s;
    while (moteur.horloge() < but) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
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
    using SortieAudioSDL::SortieAudioSDL;
    std::atomic<bool> perdre{false};

protected:
    bool peripheriquePerdu() const override
    {
        return const_cast<std::atomic<bool>&>(perdre).exchange(false) || SortieAudioSDL::peripheriquePerdu();
    }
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

TEST(SortieAudioSDL, SansPeripheriqueLaSeanceNeCommencePas)
{
    PiloteSDL pilote("aucun-pilote");
    Fondation::PlanificateurManuel planificateur;
    Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur, SortieAudioSDL::fabrique());
    m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
    try {
        m.commencerSeance(1);
        ADD_FAILURE() << "no error";
    } catch (const Melangeur::Erreur& e) {
        EXPECT_EQ(e.cas(), Melangeur::Erreur::Cas::rendu);
        EXPECT_EQ(e.description().rfind("Le rendu a échoué : aucune sortie audio n'est disponible (", 0), 0u)
            << e.description();
    }
    EXPECT_FALSE(m.seanceEnCours());
    EXPECT_EQ(planificateur.nombreEnAttente(), 0u);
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
    EXPECT_TRUE(sortie->estOuverte());
    ASSERT_TRUE(attendreTrames(m.moteur(), 4096));
    m.retirer(id, 0.1);
    ASSERT_TRUE(attendreTrames(m.moteur(), 4 * SortieAudioSDL::trames)); // picked up, faded out, handed back
    planificateur.avancer(0.4 + sortie->retard());                       // and what the device still held is heard
    EXPECT_FALSE(sortie->estOuverte());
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
    ASSERT_TRUE(attendreTrames(m.moteur(), 4096));

    // A paused device would go on taking silence from the sound server: it is closed.
    m.mettreEnPause(0.1);
    planificateur.avancer(0.3 + sortie->retard());
    EXPECT_FALSE(sortie->enMarche());
    EXPECT_FALSE(sortie->estOuverte());
    const std::int64_t figee = m.moteur().horloge();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(m.moteur().horloge(), figee);

    m.reprendre(0.1);
    EXPECT_TRUE(sortie->estOuverte());
    EXPECT_TRUE(attendreTrames(m.moteur(), 4096));

    m.terminerSeance(0.1);
    planificateur.avancer(0.3 + sortie->retard());
    EXPECT_FALSE(sortie->estOuverte());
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
        try {
            sortie.demarrer();
        } catch (const ErreurMelangeur&) {
            echec = true;
        }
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

TEST(SortieAudioSDL, UnPeripheriquePerduEstRouvert)
{
    PiloteSDL pilote("dummy");
    Fondation::PlanificateurManuel planificateur;
    SortieQuiPerdSonPeripherique* sortie = nullptr;
    Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur, fabriqueQuiGarde(sortie));
    m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
    int changements = 0;
    const Fondation::Connexion c = sortie->configurationChangee.connecter([&] { ++changements; });
    m.commencerSeance(0.1);
    ASSERT_TRUE(attendreTrames(m.moteur(), 4096));

    planificateur.avancer(1.0); // checked once a second: still there
    EXPECT_EQ(changements, 0);

    sortie->perdre = true;
    planificateur.avancer(1.0);
    EXPECT_EQ(changements, 1);
    EXPECT_TRUE(sortie->estOuverte());
    EXPECT_TRUE(sortie->enMarche());
    EXPECT_TRUE(attendreTrames(m.moteur(), 4096)) << "the reopened device does not play";

    // No watch while paused (the device is closed); it starts again with the sound.
    m.mettreEnPause(0.1);
    planificateur.avancer(0.3 + sortie->retard());
    sortie->perdre = true;
    planificateur.avancer(2.0);
    EXPECT_EQ(changements, 1);
    m.reprendre(0.1);
    planificateur.avancer(1.0);
    EXPECT_EQ(changements, 2);
    EXPECT_TRUE(attendreTrames(m.moteur(), 4096));
}

// -- Which of SDL's drivers plays ----------------------------------------------------------------------------------

TEST(SortieAudioSDL, LePiloteChoisiParLUtilisateurPasseAvant)
{
    // Chosen after a start that took the output's own order, in the same process: the choice holds.
    Fondation::PlanificateurManuel planificateur;
    MoteurDeRendu moteur(48000);
    {
        Essai::DossiersPersonnelsTemporaires maison;
        Essai::VariableTemporaire pilote("SDL_AUDIODRIVER", nullptr);
        Essai::VariableTemporaire serveur("PULSE_SERVER", "unix:/nonexistent/zdz-aucun-serveur");
        Essai::VariableTemporaire carte("ALSA_CARD", "zdz-aucune-carte");
        SortieAudioSDL sortie(moteur, planificateur);
        try {
            sortie.demarrer();
        } catch (const ErreurMelangeur&) {
            // No sound here without a choice: what matters is the next start.
        }
    }
    PiloteSDL pilote("dummy");
    SortieAudioSDL sortie(moteur, planificateur);
    sortie.demarrer();
    EXPECT_EQ(SortieAudioSDL::pilote(), "dummy");
    EXPECT_TRUE(attendreTrames(moteur, 4096));
}
