#include "Sons/Pulse/GuetteurDeServeur.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Sons {

namespace {

constexpr const char* dossierPulse = "pulse";
constexpr const char* socketPulse = "native";
constexpr const char* socketPipeWire = "pipewire-0";

} // namespace

GuetteurDeServeur::GuetteurDeServeur(fs::path dossierExecution, const std::string& serveur)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), execution_(std::move(dossierExecution))
{
    if (fd_ < 0) return;
    if (!execution_.empty()) {
        // The folder "pulse" may not exist yet: it is watched for once it does.
        guetter(execution_, {dossierPulse, socketPipeWire});
        guetter(execution_ / dossierPulse, {socketPulse});
    }
    // PULSE_SERVER lists servers separated by blanks; those on a local socket are files to watch for.
    std::istringstream liste(serveur);
    std::string element;
    while (liste >> element) {
        if (element.starts_with("unix:")) element.erase(0, 5);
        if (!element.starts_with("/")) continue;
        const fs::path chemin(element);
        guetter(chemin.parent_path(), {chemin.filename().string()});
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

fs::path GuetteurDeServeur::dossierParDefaut()
{
    const char* dossier = std::getenv("XDG_RUNTIME_DIR");
    return dossier != nullptr && *dossier != '\0' ? fs::path(dossier) : fs::path();
}

std::string GuetteurDeServeur::serveurParDefaut()
{
    const char* serveur = std::getenv("PULSE_SERVER");
    return serveur != nullptr ? serveur : "";
}

void GuetteurDeServeur::guetter(const fs::path& dossier, std::vector<std::string> noms)
{
    const int wd = inotify_add_watch(fd_, dossier.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    if (wd < 0) return; // missing for now, or not ours to watch
    for (Guet& guet : guets_)
        if (guet.wd == wd) {
            guet.noms.insert(guet.noms.end(), noms.begin(), noms.end());
            return;
        }
    guets_.push_back({wd, dossier, std::move(noms)});
}

bool GuetteurDeServeur::lire()
{
    if (fd_ < 0) return false;
    bool apparu = false;
    alignas(inotify_event) std::array<char, 4096> tampon;
    for (;;) {
        const ssize_t lu = ::read(fd_, tampon.data(), tampon.size());
        if (lu <= 0) break;
        for (ssize_t i = 0; i < lu;) {
            const auto* evenement = reinterpret_cast<const inotify_event*>(tampon.data() + i);
            i += static_cast<ssize_t>(sizeof(inotify_event) + evenement->len);
            if (evenement->len == 0) continue;
            const std::string nom(evenement->name);
            const auto guet =
                std::find_if(guets_.begin(), guets_.end(), [&](const Guet& g) { return g.wd == evenement->wd; });
            if (guet == guets_.end() || std::find(guet->noms.begin(), guet->noms.end(), nom) == guet->noms.end())
                continue;
            if (guet->dossier == execution_ && nom == dossierPulse) {
                // PulseAudio's folder came: its socket is watched for, and may be there already.
                const fs::path dossier = execution_ / dossierPulse;
                guetter(dossier, {socketPulse});
                std::error_code erreur;
                if (fs::exists(dossier / socketPulse, erreur)) apparu = true;
                continue;
            }
            apparu = true;
        }
    }
    return apparu;
}

} // namespace Sons
