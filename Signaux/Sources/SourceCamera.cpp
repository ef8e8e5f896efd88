#include "Signaux/Sources/SourceCamera.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace Signaux {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view prefixeAppareil = "video";

bool estUnNombre(const char* nom)
{
    if (!*nom) return false;
    for (; *nom; ++nom)
        if (*nom < '0' || *nom > '9') return false;
    return true;
}

/// "video0", "video12": the capture nodes of the video devices.
bool estUnAppareilVideo(std::string_view nom)
{
    return nom.size() > prefixeAppareil.size() && nom.substr(0, prefixeAppareil.size()) == prefixeAppareil &&
           estUnNombre(std::string(nom.substr(prefixeAppareil.size())).c_str());
}

/// The process's name as the kernel keeps it (15 characters at most); empty when it cannot be read.
std::string commandeDe(int dossierProc, const char* pid)
{
    // Room for any directory name, so that no path is ever cut short.
    std::array<char, NAME_MAX + sizeof "/comm"> chemin{};
    std::snprintf(chemin.data(), chemin.size(), "%s/comm", pid);
    const int fichier = ::openat(dossierProc, chemin.data(), O_RDONLY | O_CLOEXEC);
    if (fichier < 0) return {};
    std::array<char, 64> tampon{};
    const ssize_t lus = ::read(fichier, tampon.data(), tampon.size() - 1);
    ::close(fichier);
    if (lus <= 0) return {};
    std::string commande(tampon.data(), static_cast<std::size_t>(lus));
    while (!commande.empty() && (commande.back() == '\n' || commande.back() == '\0'))
        commande.pop_back();
    return commande;
}

enum class Usage
{
    aucun,
    appareil,
};

/// Whether one of the process's descriptors links to a video device.
Usage usageDe(int dossierProc, const char* pid, const std::vector<std::string>& prefixes)
{
    std::array<char, NAME_MAX + sizeof "/fd"> chemin{};
    std::snprintf(chemin.data(), chemin.size(), "%s/fd", pid);
    // Gone, not ours to read, or not a process at all: nothing to see.
    const int dossierFd = ::openat(dossierProc, chemin.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossierFd < 0) return Usage::aucun;
    DIR* descripteurs = ::fdopendir(dossierFd);
    if (!descripteurs) {
        ::close(dossierFd);
        return Usage::aucun;
    }
    Usage usage = Usage::aucun;
    std::array<char, 256> lien{};
    while (const dirent* entree = ::readdir(descripteurs)) {
        if (entree->d_name[0] == '.') continue;
        const ssize_t longueur = ::readlinkat(dossierFd, entree->d_name, lien.data(), lien.size());
        if (longueur <= 0) continue;
        const std::string_view cible(lien.data(), static_cast<std::size_t>(longueur));
        for (const auto& prefixe : prefixes) {
            if (cible.size() > prefixe.size() && cible.substr(0, prefixe.size()) == prefixe) {
                usage = Usage::appareil;
                break;
            }
        }
        if (usage == Usage::appareil) break;
    }
    ::closedir(descripteurs);
    return usage;
}

} // namespace

SourceCamera::SourceCamera(std::filesystem::path racineProc, std::filesystem::path racineDev, pid_t pidPropre)
    : racineProc_(std::move(racineProc)), racineDev_(std::move(racineDev)),
      pidPropre_(pidPropre >= 0 ? pidPropre : ::getpid())
{
    prefixes_.push_back("/dev/" + std::string(prefixeAppareil));
    const std::string prefixeInjecte = (racineDev_ / prefixeAppareil).string();
    if (prefixeInjecte != prefixes_.front()) prefixes_.push_back(prefixeInjecte);
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    surveiller();
}

SourceCamera::~SourceCamera()
{
    if (inotify_ >= 0) ::close(inotify_);
}

bool SourceCamera::estUnDemonDuSon(const std::string& commande)
{
    static const std::array<std::string_view, 5> demons{"pipewire", "wireplumber", "pulseaudio", "pipewire-pulse",
                                                        "pipewire-media-session"};
    // The kernel cuts process names to 15 characters.
    constexpr std::size_t longueurMaximale = 15;
    for (const auto demon : demons)
        if (commande == demon.substr(0, longueurMaximale)) return true;
    return false;
}

bool SourceCamera::unProcessusUtilise(const std::filesystem::path& racineProc, const std::vector<std::string>& prefixes,
                                      pid_t pidExclu)
{
    DIR* processus = ::opendir(racineProc.c_str());
    if (!processus) return false;
    const int dossierProc = ::dirfd(processus);
    const std::string exclu = std::to_string(pidExclu);
    bool trouve = false;
    while (const dirent* entree = ::readdir(processus)) {
        if (!estUnNombre(entree->d_name) || exclu == entree->d_name) continue;
        if (usageDe(dossierProc, entree->d_name, prefixes) == Usage::aucun) continue;
        // Only now, for the rare process that holds a device, is its name worth reading.
        if (estUnDemonDuSon(commandeDe(dossierProc, entree->d_name))) continue;
        trouve = true;
        break;
    }
    ::closedir(processus);
    return trouve;
}

std::vector<std::string> SourceCamera::appareils() const
{
    std::vector<std::string> noms;
    DIR* dossier = ::opendir(racineDev_.c_str());
    if (!dossier) return noms;
    while (const dirent* entree = ::readdir(dossier))
        if (estUnAppareilVideo(entree->d_name)) noms.emplace_back(entree->d_name);
    ::closedir(dossier);
    std::sort(noms.begin(), noms.end());
    return noms;
}

void SourceCamera::surveiller()
{
    appareils_ = appareils();
    appareilNonSurveille_ = false;
    if (inotify_ < 0) return;
    if (veilleDossier_ < 0)
        veilleDossier_ = ::inotify_add_watch(inotify_, racineDev_.c_str(),
                                             IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
    for (const auto& [veille, nom] : veillesAppareils_)
        ::inotify_rm_watch(inotify_, veille);
    veillesAppareils_.clear();
    for (const auto& nom : appareils_) {
        const int veille = ::inotify_add_watch(inotify_, (racineDev_ / nom).c_str(),
                                               IN_OPEN | IN_CLOSE | IN_DELETE_SELF | IN_MOVE_SELF);
        if (veille >= 0) veillesAppareils_[veille] = nom;
        // A device we may not read is one that none of the processes we can look into could open either
        // (same user, same groups). Any other failure (no watch left) costs a search at every poll.
        else if (errno != EACCES && errno != EPERM)
            appareilNonSurveille_ = true;
    }
}

void SourceCamera::lireNotifications()
{
    if (inotify_ < 0) return;
    bool aResurveiller = false;
    alignas(inotify_event) std::array<char, 4096> tampon;
    for (;;) {
        const ssize_t lus = ::read(inotify_, tampon.data(), tampon.size());
        if (lus <= 0) break;
        for (ssize_t position = 0; position < lus;) {
            const auto* evenement = reinterpret_cast<const inotify_event*>(tampon.data() + position);
            position += static_cast<ssize_t>(sizeof(inotify_event) + evenement->len);
            if (evenement->mask & IN_Q_OVERFLOW) {
                aResurveiller = true;
            } else if (evenement->wd == veilleDossier_) {
                // The folder itself went away: it is listed at each poll until it can be watched again.
                if (evenement->mask & IN_IGNORED) veilleDossier_ = -1;
                if ((evenement->mask & IN_IGNORED) || (evenement->len && estUnAppareilVideo(evenement->name)))
                    aResurveiller = true;
            } else if (veillesAppareils_.count(evenement->wd)) {
                if (evenement->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) aResurveiller = true;
                if (evenement->mask & (IN_OPEN | IN_CLOSE)) aRelire_ = true;
            }
        }
    }
    if (aResurveiller) {
        surveiller();
        aRelire_ = true;
    }
}

std::vector<Releve> SourceCamera::releves()
{
    // Without a watch on the folder, devices that come and go are only seen by looking again.
    if (inotify_ < 0 || veilleDossier_ < 0) {
        if (appareils() != appareils_) {
            surveiller();
            aRelire_ = true;
        }
    }
    // Before the search, so that a device opened during it is searched for again at the next poll.
    lireNotifications();
    if (appareils_.empty()) {
        enMarche_ = false;
    } else if (aRelire_ || appareilNonSurveille_ || inotify_ < 0) {
        aRelire_ = false;
        enMarche_ = unProcessusUtilise(racineProc_, prefixes_, pidPropre_);
    }
    return {Releve::camera(enMarche_)};
}

} // namespace Signaux
