#pragma once

#include "Signaux/SourceDeSignaux.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Signaux {

/// Whether some camera is running: some process holds a video device (`/dev/video*`) open, as its
/// `/proc/<pid>/fd` links show. Our own process and the sound servers' daemons (which keep devices open for
/// their clients) are left out; processes of other users cannot be seen.
///
/// Reading every process's descriptors is costly, so the answer is kept and the processes are read again only
/// when a device has been opened or closed since (inotify on the devices), or when a device appeared or went.
/// Where a device cannot be watched for want of watches, every poll reads them again; one we are not allowed to
/// read is left out, as no process we can look into could open it. With no video device there is nothing to read.
class SourceCamera final : public SourceDeSignaux
{
public:
    /// `racineProc` and `racineDev` stand for /proc and /dev; `pidPropre` is left out of the search.
    explicit SourceCamera(std::filesystem::path racineProc = "/proc", std::filesystem::path racineDev = "/dev",
                          pid_t pidPropre = -1);
    ~SourceCamera() override;
    SourceCamera(const SourceCamera&) = delete;
    SourceCamera& operator=(const SourceCamera&) = delete;

    std::vector<Releve> releves() override;

    /// One full search: some process, other than `pidExclu` and the sound daemons, holds open a file whose link
    /// starts with one of `prefixes` ("/dev/video").
    static bool unProcessusUtilise(const std::filesystem::path& racineProc, const std::vector<std::string>& prefixes,
                                   pid_t pidExclu);

    /// The names of the sound servers' processes, as /proc/<pid>/comm gives them.
    static bool estUnDemonDuSon(const std::string& commande);

    // ------------------------------------------------------------------------------------------------------
private:
    void surveiller();
    void lireNotifications();
    std::vector<std::string> appareils() const;

    std::filesystem::path racineProc_;
    std::filesystem::path racineDev_;
    pid_t pidPropre_;
    std::vector<std::string> prefixes_;

    int inotify_ = -1;
    int veilleDossier_ = -1;
    std::map<int, std::string> veillesAppareils_;
    std::vector<std::string> appareils_;
    bool appareilNonSurveille_ = false;
    bool aRelire_ = true;
    bool enMarche_ = false;
};

} // namespace Signaux
