#pragma once

#include "Sons/Pulse/LieuxDuServeurPulse.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace Sons {

/// Watches for a sound server's socket to appear: PulseAudio's, where the client library looks for it
/// (`LieuxDuServeurPulse::sockets`), and PipeWire's ("pipewire-0" in the user's runtime folder). An output that
/// found no server arms it, so as to ask again as soon as one starts rather than at its next retry.
///
/// It is the kernel's file watch (inotify), read through a descriptor the caller polls with its own event loop:
/// nothing wakes while nothing is created in those folders. Not thread-safe: one thread uses it.
class GuetteurDeServeur
{
public:
    /// Watches the sockets of `lieux`, and a server's folder that is not there yet for its socket. Without any
    /// folder to watch, or without inotify, `descripteur()` is -1 and nothing is ever seen.
    explicit GuetteurDeServeur(const LieuxDuServeurPulse& lieux = LieuxDuServeurPulse::deCetteSession());
    ~GuetteurDeServeur();
    GuetteurDeServeur(const GuetteurDeServeur&) = delete;
    GuetteurDeServeur& operator=(const GuetteurDeServeur&) = delete;

    /// The descriptor to poll for reading; -1 when nothing is watched.
    int descripteur() const { return fd_; }
    /// Reads what the descriptor holds (never waits); true when a server's socket appeared since the last call.
    bool lire();

private:
    struct Guet
    {
        int wd;
        std::filesystem::path dossier;
    };
    void guetter(const std::filesystem::path& dossier);
    /// Whether `nom`, made in `dossier`, is a server's socket or brings one (a server's folder, socket included).
    bool apparu(const std::filesystem::path& dossier, const std::string& nom);

    int fd_ = -1;
    std::vector<LieuxDuServeurPulse::Socket> sockets_;
    /// PipeWire's socket.
    std::filesystem::path pipeWire_;
    std::vector<Guet> guets_;
};

} // namespace Sons
