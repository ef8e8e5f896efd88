#pragma once

// A pause's fade as a private PulseAudio server's loudspeaker plays it, for the tests of the outputs that reach
// such a server. Header only, for the test programs that link the Linux sources' test support (its server).
#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/support/EcouteDuHautParleur.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Patienter.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace Sons::Essai {

/// Plays pink noise through a real-time mixer whose output `fabrique` makes, 3 s at full level, then pauses it
/// with a fade of 1 s; the scheduler follows the clock until the pause has closed the output. Returns the power of
/// each 10 ms the loudspeaker played; fails the test (and returns nothing) if the output never closed.
inline std::vector<double> enregistrerUnePause(const ::Essai::PulseDeTest& pulse, Melangeur::FabriqueSortie fabrique)
{
    const ::Essai::DossierTemporaire dossier;
    const auto fichier = dossier.chemin() / "haut-parleur.raw";
    ::Essai::Processus enregistrement({"parec", "--server=" + pulse.serveur(), "--device=haut_parleur.monitor", "--raw",
                                       "--format=float32le", "--rate=48000", "--channels=1", "--latency-msec=20",
                                       fichier.string()});
    // Recording before anything plays: the monitor's silence reaches the file once parec is connected, which a busy
    // machine or a sanitizer makes take seconds.
    if (!::Essai::patienter(
            [&] {
                std::error_code erreur;
                return std::filesystem::file_size(fichier, erreur) > 0 && !erreur;
            },
            20)) {
        ADD_FAILURE() << "parec never recorded the loudspeaker";
        return {};
    }
    {
        Fondation::PlanificateurManuel planificateur;
        SortieAudio* sortie = nullptr;
        Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur,
                    [&](MoteurDeRendu& moteur, Fondation::Planificateur& p) {
                        auto faite = fabrique(moteur, p);
                        sortie = faite.get();
                        return faite;
                    });
        m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
        m.commencerSeance(0.1);
        // The noise at its full level on the loudspeaker, counted from the output's answer (a busy machine or a
        // sanitizer makes it late); the output's answers come as the scheduler turns.
        const auto ouverture = std::chrono::steady_clock::now();
        while (sortie->etat() != SortieAudio::Etat::joue &&
               std::chrono::steady_clock::now() - ouverture < std::chrono::seconds(20))
            planificateur.attendreTour(0.05);
        const auto debut = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - debut < std::chrono::seconds(3))
            planificateur.attendreTour(0.05);
        EXPECT_EQ(sortie->etat(), SortieAudio::Etat::joue);
        EXPECT_GT(sortie->retard(), 0.0);

        // The scheduler follows the clock until the pause has closed the output.
        m.mettreEnPause(1.0);
        auto avant = std::chrono::steady_clock::now();
        const auto limite = avant + std::chrono::seconds(10);
        while (sortie->etat() != SortieAudio::Etat::fermee && std::chrono::steady_clock::now() < limite) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const auto maintenant = std::chrono::steady_clock::now();
            planificateur.avancer(std::chrono::duration<double>(maintenant - avant).count());
            avant = maintenant;
        }
        EXPECT_EQ(sortie->etat(), SortieAudio::Etat::fermee) << "the pause never closed the output";
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // silence after it
    }
    enregistrement.arreter();
    return puissances(lireEnregistrement(fichier));
}

/// Heard to its end, the fade leaves the loudspeaker at almost nothing; closed while it was still in the device or
/// the server, the sound stops at once at the level it had then.
inline void verifierFonduEntendu(const std::vector<double>& p,
                                 const std::function<void(const char*, const std::string&)>& noter)
{
    const auto dernier = std::find_if(p.rbegin(), p.rend(), [](double x) { return x > 0; });
    ASSERT_NE(dernier, p.rend()) << "nothing reached the loudspeaker";
    const auto finDuSon = static_cast<std::size_t>(p.rend() - dernier); // windows up to the last one heard
    ASSERT_GT(finDuSon, 200u) << "less than two seconds of sound reached the loudspeaker";
    const double plein = *std::max_element(p.begin(), p.begin() + std::ptrdiff_t(finDuSon));
    const double fin = std::max(p[finDuSon - 1], p[finDuSon - 2]);
    char rapport[32];
    std::snprintf(rapport, sizeof rapport, "%.3g", fin / plein);
    noter("fin_sur_plein", rapport);
    EXPECT_LT(fin, 1e-6 * plein) << "the sound was cut at " << fin / plein << " of its full power";
    // And it did fade: a second before its end it was well below full and far above that end.
    const double uneSecondeAvant = p[finDuSon - 100];
    EXPECT_LT(uneSecondeAvant, plein);
    EXPECT_GT(uneSecondeAvant, 100 * fin);
}

} // namespace Sons::Essai
