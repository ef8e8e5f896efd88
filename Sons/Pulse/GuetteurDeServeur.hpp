#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Sons {

/// Watches for a sound server's socket to appear: PulseAudio's ("pulse/native" in the user's runtime folder, or
/// the file PULSE_SERVER names) and PipeWire's ("pipewire-0"). An output that found no server arms it, so as to
/// ask again as soon as one starts rather than at its next retry.
///
/// It is the kernel's file watch (inotify), read through a descriptor the caller polls with its own event loop:
/// nothing wakes while nothing is created in those folders. Not thread-safe: one thread uses it.
class GuetteurDeServeur
{
public:
    /// Watches the sockets of `dossierExecution` (the user's runtime folder; none: XDG_RUNTIME_DIR) and, when
    /// given, `serveur` (PULSE_SERVER's value; "unix:" paths only). Without any folder to watch, or without
    /// inotify, `descripteur()` is -1 and nothing is ever seen.
    explicit GuetteurDeServeur(std::filesystem::path dossierExecution = dossierParDefaut(),
                               const std::string& serveur = serveurParDefaut());
    ~GuetteurDeServeur();
    GuetteurDeServeur(const GuetteurDeServeur&) = delete;
    GuetteurDeServeur& operator=(const GuetteurDeServeur&) = delete;

    /// The descriptor to poll for reading; -1 when nothing is watched.
    int descripteur() const { return fd_; }
    /// Reads what the descriptor holds (never waits); true when a server's socket appeared since the last call.
    bool lire();

    /// XDG_RUNTIME_DIR, or nothing.
    static std::filesystem::path dossierParDefaut();
    /// PULSE_SERVER, or nothing.
    static std::string serveurParDefaut();

private:
    struct Guet
    {
        int wd;
        std::filesystem::path dossier;
        /// The names that count as a server's socket in that folder.
        std::vector<std::string> noms;
    };
    void guetter(const std::filesystem::path& dossier, std::vector<std::string> noms);

    int fd_ = -1;
    std::filesystem::path execution_;
    std::vector<Guet> guets_;
};

} // namespace Sons
