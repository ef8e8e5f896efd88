#include "Sons/Pulse/GuetteurDeServeur.hpp"

#include <algorithm>
#include <array>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Sons {

GuetteurDeServeur::GuetteurDeServeur(const LieuxDuServeurPulse& lieux)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), sockets_(lieux.sockets())
{
    if (fd_ < 0) return;
    if (!lieux.execution.empty()) {
        pipeWire_ = lieux.execution / "pipewire-0";
        guetter(lieux.execution);
    }
    for (const LieuxDuServeurPulse::Socket& socket : sockets_) {
        guetter(socket.chemin.parent_path());
        // The server's folder may not exist yet: it is watched for, and then its socket.
        if (socket.dossierDuServeur) guetter(socket.chemin.parent_path().parent_path());
    }
    if (guets_.empty()) {
        // Nothing to watch: nothing to poll either.
        ::close(fd_);
        fd_ = -1;
    }
}

GuetteurDeServeur::~GuetteurDeServeur()
{
    if (fd_ >= 0) ::close(fd_);
}

void GuetteurDeServeur::guetter(const fs::path& dossier)
{
    const int wd = inotify_add_watch(fd_, dossier.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    if (wd < 0) return; // missing for now, or not ours to watch
    if (std::none_of(guets_.begin(), guets_.end(), [&](const Guet& g) { return g.wd == wd; }))
        guets_.push_back({wd, dossier});
}

bool GuetteurDeServeur::apparu(const fs::path& dossier, const std::string& nom)
{
    const fs::path chemin = dossier / nom;
    if (chemin == pipeWire_) return true;
    bool vu = false;
    for (const LieuxDuServeurPulse::Socket& socket : sockets_) {
        if (chemin == socket.chemin) vu = true;
        if (socket.dossierDuServeur && chemin == socket.chemin.parent_path()) {
            // A server's folder came: its socket is watched for, and may be there already (a folder made elsewhere
            // and moved into place).
            guetter(chemin);
            std::error_code erreur;
            if (fs::exists(socket.chemin, erreur)) vu = true;
        }
    }
    return vu;
}

bool GuetteurDeServeur::lire()
{
    if (fd_ < 0) return false;
    bool vu = false;
    alignas(inotify_event) std::array<char, 4096> tampon;
    for (;;) {
        const ssize_t lu = ::read(fd_, tampon.data(), tampon.size());
        if (lu <= 0) break;
        for (ssize_t i = 0; i < lu;) {
            const auto* evenement = reinterpret_cast<const inotify_event*>(tampon.data() + i);
            i += static_cast<ssize_t>(sizeof(inotify_event) + evenement->len);
            if (evenement->len == 0) continue;
            const auto guet =
                std::find_if(guets_.begin(), guets_.end(), [&](const Guet& g) { return g.wd == evenement->wd; });
            // apparu() may add a watch: the guet is not used after it.
            if (guet != guets_.end() && apparu(fs::path(guet->dossier), evenement->name)) vu = true;
        }
    }
    return vu;
}

} // namespace Sons
