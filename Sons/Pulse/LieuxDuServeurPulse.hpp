#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Sons {

/// Where PulseAudio's client library looks for its server, as a session's environment says: the servers
/// PULSE_SERVER names, or else the user's server's socket and the system-wide server's. The one place that knows
/// these paths: the watch for a server's socket (`GuetteurDeServeur`) and the question whether a session has such a
/// server at all (`serveurDeclare`) both read them here.
///
/// The library also takes a server from the `default-server` of its client.conf files and from the X display's
/// root window (where a PulseAudio publishes itself to remote clients); neither is read here.
struct LieuxDuServeurPulse
{
    /// A local socket where a server may listen.
    struct Socket
    {
        std::filesystem::path chemin;
        /// The server makes the socket's folder when it starts: the folder's appearance is worth watching for too.
        bool dossierDuServeur = false;
    };

    /// PULSE_SERVER: the servers the user named, separated by blanks; when it names any, the library looks nowhere
    /// else.
    std::string serveur;
    /// PULSE_RUNTIME_PATH: the user's server's folder, where the user moved it.
    std::filesystem::path dossierPulse;
    /// XDG_RUNTIME_DIR: the user's runtime folder; its "pulse" is the user's server's folder otherwise.
    std::filesystem::path execution;
    /// The system-wide server's folder.
    std::filesystem::path dossierSysteme;

    /// This process's: the three variables (unset or empty: none), and the system-wide folder the library knows.
    static LieuxDuServeurPulse deCetteSession();

    /// The local sockets the library tries, in its order: PULSE_SERVER's ("unix:" and absolute paths) when it names
    /// servers; otherwise the user's server's "native" (in PULSE_RUNTIME_PATH, else in XDG_RUNTIME_DIR's "pulse"),
    /// then the system-wide server's.
    std::vector<Socket> sockets() const;

    /// Whether the session declares a PulseAudio server: PULSE_SERVER names one, or a file is at one of the sockets
    /// (a server that runs; one the desktop starts when its socket is first reached; one killed, whose socket
    /// stayed). A server declared is coming, if it is not there yet. Looks at local paths only: never waits for a
    /// server.
    bool serveurDeclare() const;
};

} // namespace Sons
