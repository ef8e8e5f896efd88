// What a real sound server plays of the SDL output: the private PulseAudio server's null sink, recorded from its
// monitor, is what a loudspeaker would give.
#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/SDL/SortieAudioSDL.hpp"
#include "Sons/support/FabriqueQuiGarde.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/VariableTemporaire.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Sons;
using namespace std::chrono_literals;

namespace {

/// The mean power of each 10 ms of a mono recording at 48 kHz.
std::vector<double> puissances(const std::vector<float>& echantillons)
{
    constexpr std::size_t fenetre = 480;
    std::vector<double> p;
    for (std::size_t i = 0; i + fenetre <= echantillons.size(); i += fenetre) {
        double s = 0;
        for (std::size_t j = i; j < i + fenetre; ++j)
            s += double(echantillons[j]) * echantillons[j];
        p.push_back(s / fenetre);
    }
    return p;
}

} // namespace

TEST(SortieAudioSDLSurPulse, LeFonduDUnePauseEstEntenduJusquAuBout)
{
    std::string erreur;
    const auto pulse = Essai::PulseDeTest::demarrer(erreur);
    if (!pulse) GTEST_SKIP() << erreur;
    const Essai::VariableTemporaire serveur("PULSE_SERVER", pulse->serveur());
    const Essai::VariableTemporaire pilote("SDL_AUDIODRIVER", "pulseaudio");
    const Essai::DossierTemporaire dossier;
    const auto fichier = dossier.chemin() / "haut-parleur.raw";
    Essai::Processus enregistrement({"parec", "--server=" + pulse->serveur(), "--device=haut_parleur.monitor", "--raw",
                                     "--format=float32le", "--rate=48000", "--channels=1", "--latency-msec=20",
                                     fichier.string()});

    {
        Fondation::PlanificateurManuel planificateur;
        SortieAudioSDL* sortie = nullptr;
        Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur, Essai::fabriqueQuiGarde(sortie));
        m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
        m.commencerSeance(0.1);
        std::this_thread::sleep_for(3s); // the noise at its full level on the loudspeaker
        ASSERT_GT(sortie->retard(), 0.0);

        // The scheduler follows the clock until the pause has closed the output.
        m.mettreEnPause(1.0);
        auto avant = std::chrono::steady_clock::now();
        const auto limite = avant + 10s;
        while (sortie->estOuverte() && std::chrono::steady_clock::now() < limite) {
            std::this_thread::sleep_for(20ms);
            const auto maintenant = std::chrono::steady_clock::now();
            planificateur.avancer(std::chrono::duration<double>(maintenant - avant).count());
            avant = maintenant;
        }
        ASSERT_FALSE(sortie->estOuverte()) << "the pause never closed the output";
        std::this_thread::sleep_for(500ms); // silence after it
    }
    enregistrement.arreter();

    std::vector<float> echantillons(std::filesystem::file_size(fichier) / sizeof(float));
    std::ifstream(fichier, std::ios::binary)
        .read(reinterpret_cast<char*>(echantillons.data()), std::streamsize(echantillons.size() * sizeof(float)));
    const std::vector<double> p = puissances(echantillons);
    const auto dernier = std::find_if(p.rbegin(), p.rend(), [](double x) { return x > 0; });
    ASSERT_NE(dernier, p.rend()) << "nothing reached the loudspeaker";
    const auto finDuSon = static_cast<std::size_t>(p.rend() - dernier); // windows up to the last one heard
    ASSERT_GT(finDuSon, 200u) << "less than two seconds of sound reached the loudspeaker";
    const double plein = *std::max_element(p.begin(), p.begin() + std::ptrdiff_t(finDuSon));

    // Heard to its end, the fade leaves the loudspeaker at almost nothing. Closed while it was still in the
    // device, the sound stops at once at the level it had then.
    const double fin = std::max(p[finDuSon - 1], p[finDuSon - 2]);
    char rapport[32];
    std::snprintf(rapport, sizeof rapport, "%.3g", fin / plein);
    RecordProperty("fin_sur_plein", rapport);
    EXPECT_LT(fin, 1e-6 * plein) << "the sound was cut at " << fin / plein << " of its full power";
    // And it did fade: a second before its end it was well below full and far above that end.
    const double uneSecondeAvant = p[finDuSon - 100];
    EXPECT_LT(uneSecondeAvant, plein);
    EXPECT_GT(uneSecondeAvant, 100 * fin);
}
