// The watch for a sound server's socket, on folders of its own: what appears in them is made by hand.
#include "Sons/Pulse/GuetteurDeServeur.hpp"

#include "commun/DossierTemporaire.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>

using Sons::GuetteurDeServeur;
using Sons::LieuxDuServeurPulse;
namespace fs = std::filesystem;

namespace {

/// Makes an empty file: the watch looks at names only.
void toucher(const fs::path& dossier, const char* nom)
{
    std::ofstream(dossier / nom).put('\0');
}

/// Whether the descriptor has something to read now.
bool lisible(const GuetteurDeServeur& guetteur)
{
    pollfd p{guetteur.descripteur(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

/// A session with a runtime folder `e`, and a system-wide server's folder "systeme/pulse" in `a`.
LieuxDuServeurPulse sansServeurNomme(const fs::path& e, const fs::path& a)
{
    fs::create_directory(a / "systeme");
    return {{}, {}, e, a / "systeme" / "pulse"};
}

} // namespace

TEST(GuetteurDeServeur, VoitLesSocketsDesServeursEtRienDAutre)
{
    // Where the session's servers are (made in `execution`, the runtime folder, and `ailleurs`), what appears,
    // and whether it counts as a server's socket.
    using Dossiers = const fs::path&;
    struct Cas
    {
        const char* quoi;
        std::function<LieuxDuServeurPulse(Dossiers execution, Dossiers ailleurs)> lieux;
        std::function<void(Dossiers execution, Dossiers ailleurs)> faire;
        bool apparu;
    };
    const auto nommeAilleurs = [](Dossiers e, Dossiers a) {
        return LieuxDuServeurPulse{"unix:" + (a / "serveur").string(), {}, e, {}};
    };
    // PULSE_RUNTIME_PATH names a folder whose parent exists, the server's folder not yet.
    const auto dossierDeplace = [](Dossiers e, Dossiers a) {
        fs::create_directory(a / "ailleurs");
        return LieuxDuServeurPulse{{}, a / "ailleurs" / "pulse", e, {}};
    };
    const Cas cas[] = {
        {"le socket de PipeWire", sansServeurNomme, [](Dossiers e, Dossiers) { toucher(e, "pipewire-0"); }, true},
        {"le dossier de PulseAudio, vide", sansServeurNomme,
         [](Dossiers e, Dossiers) { fs::create_directory(e / "pulse"); }, false},
        {"le dossier de PulseAudio puis son socket", sansServeurNomme,
         [](Dossiers e, Dossiers) {
             fs::create_directory(e / "pulse");
             toucher(e / "pulse", "native");
         },
         true},
        // A server that makes its folder elsewhere and moves it into place: its socket is already there.
        {"le dossier de PulseAudio déplacé là, socket compris", sansServeurNomme,
         [](Dossiers e, Dossiers a) {
             fs::create_directory(a / "pulse");
             toucher(a / "pulse", "native");
             fs::rename(a / "pulse", e / "pulse");
         },
         true},
        {"le serveur de tout le système", sansServeurNomme,
         [](Dossiers, Dossiers a) {
             fs::create_directory(a / "systeme" / "pulse");
             toucher(a / "systeme" / "pulse", "native");
         },
         true},
        {"un autre fichier", sansServeurNomme,
         [](Dossiers e, Dossiers a) {
             toucher(e, "bus");
             toucher(a, "native");
         },
         false},
        {"le socket que nomme PULSE_SERVER", nommeAilleurs, [](Dossiers, Dossiers a) { toucher(a, "serveur"); }, true},
        // The library looks nowhere else once PULSE_SERVER names a server; PipeWire's own socket still counts.
        {"PULSE_SERVER nommé : le socket habituel ne compte pas", nommeAilleurs,
         [](Dossiers e, Dossiers) {
             fs::create_directory(e / "pulse");
             toucher(e / "pulse", "native");
         },
         false},
        {"PULSE_SERVER nommé : PipeWire compte encore", nommeAilleurs,
         [](Dossiers e, Dossiers) { toucher(e, "pipewire-0"); }, true},
        {"PULSE_RUNTIME_PATH : son dossier puis son socket", dossierDeplace,
         [](Dossiers, Dossiers a) {
             fs::create_directory(a / "ailleurs" / "pulse");
             toucher(a / "ailleurs" / "pulse", "native");
         },
         true},
        {"PULSE_RUNTIME_PATH : le socket habituel ne compte pas", dossierDeplace,
         [](Dossiers e, Dossiers) {
             fs::create_directory(e / "pulse");
             toucher(e / "pulse", "native");
         },
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const Essai::DossierTemporaire execution;
        const Essai::DossierTemporaire ailleurs;
        GuetteurDeServeur guetteur(c.lieux(execution.chemin(), ailleurs.chemin()));
        ASSERT_GE(guetteur.descripteur(), 0);
        EXPECT_FALSE(lisible(guetteur)) << "nothing happened yet";
        EXPECT_FALSE(guetteur.lire());
        c.faire(execution.chemin(), ailleurs.chemin());
        EXPECT_EQ(guetteur.lire(), c.apparu);
        EXPECT_FALSE(lisible(guetteur)) << "all read";
    }
}

TEST(GuetteurDeServeur, SansDossierNeGuetteRien)
{
    // No runtime folder, a server over the network: nothing to watch.
    GuetteurDeServeur guetteur(LieuxDuServeurPulse{"tcp:hote:4713", {}, {}, {}});
    EXPECT_EQ(guetteur.descripteur(), -1);
    EXPECT_FALSE(guetteur.lire());
    const Essai::DossierTemporaire dossier;
    GuetteurDeServeur absent(LieuxDuServeurPulse{{}, {}, dossier / "pas-encore", {}});
    EXPECT_EQ(absent.descripteur(), -1);
    EXPECT_FALSE(absent.lire());
}
