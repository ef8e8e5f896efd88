// Where PulseAudio's client library looks for its server, and whether a session declares one, on folders of the
// test's own.
#include "Sons/Pulse/LieuxDuServeurPulse.hpp"

#include "commun/DossierTemporaire.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Sons::LieuxDuServeurPulse;
namespace fs = std::filesystem;

// Each result is compared as a whole list, so a socket out of place, an extra one or a missing one
// fails the case. The paths are plain text here: the test creates none of them.
TEST(LieuxDuServeurPulse, LesSocketsDansLOrdreDeLaBibliotheque)
{
    using Socket = LieuxDuServeurPulse::Socket;
    struct Cas
    {
        const char* quoi;
        LieuxDuServeurPulse lieux;
        // The path expected, then whether it was derived from a server's folder by adding "native"
        // (true) or named outright by PULSE_SERVER (false).
        std::vector<std::pair<std::string, bool>> sockets;
    };
    // In the PULSE_SERVER case, the two tcp entries drop out, "{machine}unix:/tmp/b" loses its
    // braces and its "unix:", the double space adds no empty entry, and the bare "/tmp/c" counts
    // as a socket. The runtime and system folders then contribute nothing.
    const Cas cas[] = {
        {"le dossier d'exécution, puis celui du système",
         {{}, {}, "/run/user/1000", "/var/run/pulse"},
         {{"/run/user/1000/pulse/native", true}, {"/var/run/pulse/native", true}}},
        {"PULSE_RUNTIME_PATH passe devant le dossier d'exécution",
         {{}, "/tmp/p", "/run/user/1000", "/var/run/pulse"},
         {{"/tmp/p/native", true}, {"/var/run/pulse/native", true}}},
        {"PULSE_SERVER : ses sockets locaux seuls, sans machine ni réseau",
         {"tcp:hote:4713 unix:/tmp/a {machine}unix:/tmp/b  /tmp/c {autre}tcp:x",
          {},
          "/run/user/1000",
          "/var/run/pulse"},
         {{"/tmp/a", false}, {"/tmp/b", false}, {"/tmp/c", false}}},
        {"PULSE_SERVER sur le réseau seulement : aucun socket",
         {"tcp:hote", {}, "/run/user/1000", "/var/run/pulse"},
         {}},
        {"ni variable ni système", {{}, {}, {}, {}}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Flattened to pairs, which compare with == and print readably when a case fails.
        std::vector<std::pair<std::string, bool>> vus;
        for (const Socket& s : c.lieux.sockets())
            vus.emplace_back(s.chemin.string(), s.dossierDuServeur);
        EXPECT_EQ(vus, c.sockets);
    }
}

TEST(LieuxDuServeurPulse, UnServeurEstDeclareParSonNomOuSonSocket)
{
    struct Cas
    {
        const char* quoi;
        /// What is made in the runtime folder `e` and the system's `s` before the question; the places to read.
        std::function<LieuxDuServeurPulse(const fs::path& e, const fs::path& s)> lieux;
        bool declare;
    };
    // The system's folder is only named, not created, so a case that adds nothing has no socket in
    // either place.
    const auto deux = [](const fs::path& e, const fs::path& s) { return LieuxDuServeurPulse{{}, {}, e, s / "pulse"}; };
    // A server's socket in `dossier`: the question looks at names only.
    const auto socket = [](const fs::path& dossier) {
        fs::create_directories(dossier);
        std::ofstream(dossier / "native").put('\0');
    };
    const Cas cas[] = {
        {"rien : une session sans PulseAudio", deux, false},
        {"le dossier du serveur sans son socket",
         [&](const fs::path& e, const fs::path& s) {
             fs::create_directory(e / "pulse");
             return deux(e, s);
         },
         false},
        {"PipeWire sans son serveur PulseAudio",
         [&](const fs::path& e, const fs::path& s) {
             // This socket does count for GuetteurDeServeur, but it does not declare a PulseAudio
             // server.
             std::ofstream(e / "pipewire-0").put('\0');
             return deux(e, s);
         },
         false},
        {"le socket de l'utilisateur (un serveur tué y laisse le sien)",
         [&](const fs::path& e, const fs::path& s) {
             socket(e / "pulse");
             return deux(e, s);
         },
         true},
        {"le socket du serveur de tout le système",
         [&](const fs::path& e, const fs::path& s) {
             socket(s / "pulse");
             return deux(e, s);
         },
         true},
        {"PULSE_SERVER nomme un serveur, même absent",
         [](const fs::path& e, const fs::path&) {
             // Declared although a tcp address yields no local socket: a name is enough, so the
             // answer is not simply whether sockets() finds a file.
             return LieuxDuServeurPulse{"tcp:hote:4713", {}, e, {}};
         },
         true},
        {"PULSE_SERVER vide",
         [](const fs::path& e, const fs::path&) {
             return LieuxDuServeurPulse{" ", {}, e, {}};
         },
         false},
        {"PULSE_RUNTIME_PATH ailleurs : le socket habituel ne compte pas",
         [&](const fs::path& e, const fs::path& s) {
             // PULSE_RUNTIME_PATH replaces the runtime folder, so this socket is passed over, and
             // "ailleurs" holds none.
             socket(e / "pulse");
             return LieuxDuServeurPulse{{}, s / "ailleurs", e, {}};
         },
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // New folders for each case, so that a socket made by one cannot declare a server in the
        // next.
        const Essai::DossierTemporaire execution;
        const Essai::DossierTemporaire systeme;
        // The call to lieux makes the case's files first; serveurDeclare then reads the folders as
        // they stand.
        EXPECT_EQ(c.lieux(execution.chemin(), systeme.chemin()).serveurDeclare(), c.declare);
    }
}
