#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Essai {

/// What `surUnDisquePrive` gives its trial: the in-memory disk mounted on the folder.
class DisquePrive
{
public:
    DisquePrive(std::filesystem::path dossier, std::string taille)
        : dossier_(std::move(dossier)), taille_(std::move(taille))
    {}

    /// Makes the disk read-only (as a disk gone read-only under the user), or writable again.
    bool lectureSeule(bool oui) const
    {
        const std::string options = "size=" + taille_;
        return ::mount("tmpfs", dossier_.c_str(), "tmpfs", MS_REMOUNT | (oui ? MS_RDONLY : 0), options.c_str()) == 0;
    }

    /// Mounts `sousDossier` of the disk over itself, read-only: the rest of the disk stays writable.
    bool lierEnLectureSeule(const std::filesystem::path& sousDossier) const
    {
        return ::mount(sousDossier.c_str(), sousDossier.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, sousDossier.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

    /// Fills the disk with one file; its path (removing it makes room again).
    std::filesystem::path remplir() const
    {
        const std::filesystem::path plein = dossier_ / "remplissage";
        std::ofstream f(plein, std::ios::binary);
        const std::string bloc(4096, 'x');
        while (f.write(bloc.data(), static_cast<std::streamsize>(bloc.size())) && f.flush())
            ;
        return plein;
    }

    const std::filesystem::path& dossier() const { return dossier_; }

private:
    std::filesystem::path dossier_;
    std::string taille_;
};

namespace detail {

inline bool ecrireFichierProc(const char* chemin, const std::string& texte)
{
    std::ofstream f(chemin);
    return static_cast<bool>(f << texte << std::flush);
}

/// A mount namespace of its own for this (single-threaded) process: as root, directly; else inside a user
/// namespace of its own where this user is root, as `unshare -rm` does.
inline bool espaceDeMontagePrive()
{
    if (::unshare(CLONE_NEWNS) == 0) return true;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    return ecrireFichierProc("/proc/self/setgroups", "deny") &&
           ecrireFichierProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           ecrireFichierProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

} // namespace detail

/// Runs `essai` in a child process with a mount namespace of its own, in which `dossier` is a fresh in-memory
/// disk of `taille` bytes ("4m", "64k"). Gives the child's exit code (the trial's result), or 77 when this
/// machine lets no process mount anything (no rights, no user namespaces). Rights on folders do not restrict
/// the child (root, or root of its namespace): use a read-only or full disk to make a write fail.
inline int surUnDisquePrive(const std::filesystem::path& dossier, const std::function<int(const DisquePrive&)>& essai,
                            const std::string& taille = "4m")
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return 77;
    if (pid == 0) {
        const std::string options = "size=" + taille;
        if (!detail::espaceDeMontagePrive() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dossier.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(77);
        const int code = essai(DisquePrive(dossier, taille));
        std::fflush(nullptr);
        ::_exit(code);
    }
    int statut = 0;
    if (::waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut)) return -1;
    return WEXITSTATUS(statut);
}

} // namespace Essai
