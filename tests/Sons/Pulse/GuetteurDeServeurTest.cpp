// The watch for a sound server's socket, on folders of its own: what appears in them is made by hand.
#include "Sons/Pulse/GuetteurDeServeur.hpp"

#include "commun/DossierTemporaire.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>

using Sons::GuetteurDeServeur;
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

} // namespace

TEST(GuetteurDeServeur, VoitLesSocketsDesServeursEtRienDAutre)
{
    // What appears, made in the runtime folder or in PULSE_SERVER's; whether it counts as a server's socket.
    struct Cas
    {
        const char* quoi;
        std::function<void(const fs::path& execution, const fs::path& ailleurs)> faire;
        bool apparu;
    };
    const Cas cas[] = {
        {"le socket de PipeWire", [](const fs::path& e, const fs::path&) { toucher(e, "pipewire-0"); }, true},
        {"le dossier de PulseAudio, vide",
         [](const fs::path& e, const fs::path&) { fs::create_directory(e / "pulse"); }, false},
        {"le dossier de PulseAudio puis son socket",
         [](const fs::path& e, const fs::path&) {
             fs::create_directory(e / "pulse");
             toucher(e / "pulse", "native");
         },
         true},
        // A server that makes its folder elsewhere and moves it into place: its socket is already there.
        {"le dossier de PulseAudio déplacé là, socket compris",
         [](const fs::path& e, const fs::path& a) {
             fs::create_directory(a / "pulse");
             toucher(a / "pulse", "native");
             fs::rename(a / "pulse", e / "pulse");
         },
         true},
        {"le socket que nomme PULSE_SERVER", [](const fs::path&, const fs::path& a) { toucher(a, "serveur"); }, true},
        {"un autre fichier",
         [](const fs::path& e, const fs::path& a) {
             toucher(e, "bus");
             toucher(a, "native");
         },
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const Essai::DossierTemporaire execution;
        const Essai::DossierTemporaire ailleurs;
        GuetteurDeServeur guetteur(execution.chemin(), "unix:" + (ailleurs / "serveur").string());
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
    GuetteurDeServeur guetteur({}, "tcp:hote:4713");
    EXPECT_EQ(guetteur.descripteur(), -1);
    EXPECT_FALSE(guetteur.lire());
    const Essai::DossierTemporaire dossier;
    GuetteurDeServeur absent(dossier / "pas-encore", {});
    EXPECT_EQ(absent.descripteur(), -1);
    EXPECT_FALSE(absent.lire());
}
