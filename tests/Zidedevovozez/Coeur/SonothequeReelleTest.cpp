// The sound library end to end: the real mixer rendering offline, the real loader, and the ambiences the build
// generates into its resources.

#include "Fondation/PlanificateurManuel.hpp"
#include "Zidedevovozez/Coeur/Sonotheque.hpp"
#include "commun/DossierTemporaire.hpp"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

using namespace Zidedevovozez;
using Sons::Melangeur;

TEST(SonothequeReelle, LeMelangeTypiqueSeChargeEtSEntend)
{
    const std::filesystem::path dossier = std::filesystem::path(ZDZ_BINARY_DIR) / "resources" / "Sons";
    ASSERT_TRUE(std::filesystem::is_directory(dossier)) << dossier;
    Essai::DossierTemporaire config;
    Fondation::PlanificateurManuel planificateur;
    Preferences prefs(config.chemin(), planificateur);
    prefs.sonsActifs.affecter({"pluie-legere", "foret-jour", "cafe"});
    Sonotheque s(prefs, planificateur, dossier, [&planificateur] {
        return std::make_unique<Melangeur>(Melangeur::Mode::horsLigne, 2001, planificateur);
    });
    ASSERT_EQ(s.sonsProposes().size(), 3u + Sonotheque::ordreAmbiances.size());

    // Listening outside a session: a synchronisation, then the mixer's session start. The loads run on threads
    // of their own and come back as turns of the scheduler.
    s.ecouteHorsSeance(true);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(s.melangeur() && s.melangeur()->seanceEnCours()) && std::chrono::steady_clock::now() < limite)
        planificateur.attendreTour(1.0);
    ASSERT_NE(s.melangeur(), nullptr);
    ASSERT_TRUE(s.melangeur()->seanceEnCours());
    EXPECT_EQ(s.erreur(), std::nullopt);
    EXPECT_EQ(s.charges().size(), 3u);
    ASSERT_EQ(s.melangeur()->sons().size(), 3u);

    const Sons::TamponPCM rendu = s.melangeur()->rendre(3.0);
    ASSERT_EQ(rendu.longueur, 3u * 48000u);
    auto niveau = [&](double de, double a) {
        double somme = 0;
        const auto i0 = static_cast<std::size_t>(de * 48000);
        const auto i1 = static_cast<std::size_t>(a * 48000);
        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t i = i0; i < i1; ++i)
                somme += double(rendu.canaux[c][i]) * rendu.canaux[c][i];
        return 10 * std::log10(somme / (2.0 * double(i1 - i0)) + 1e-30);
    };
    EXPECT_GT(niveau(0, 3), -40.0);
    EXPECT_GT(niveau(2, 3), niveau(1, 2)); // still fading in: the sounds over 2 s, the listening over 1.5 s
}
