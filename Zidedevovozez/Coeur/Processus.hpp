#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

/// Child processes started without a shell: what the shortcuts runner and its helper tool need of them.
namespace Zidedevovozez::Processus {

/// For `lancer`: send that stream to the null device, or leave it as this process has it.
inline constexpr int versNul = -1;
inline constexpr int herite = -2;

/// Starts `programme` with `arguments` (after the program's own name), with this process's environment, in a
/// process group of its own, its standard input on the null device and the signals it may find ignored here set
/// back to their defaults. `sortie` and `erreur` are descriptors to write to, `versNul` or `herite`.
/// Returns the child's id, or -1 when it could not be started (a missing or non-executable file).
pid_t lancer(const std::filesystem::path& programme, const std::vector<std::string>& arguments, int sortie = versNul,
             int erreur = versNul);

/// Waits up to `delai` seconds (of the monotonic clock) for the child to end, then asks its whole process group
/// to stop (SIGTERM) and, one second later, kills it (SIGKILL). Returns the child's wait status; -1 when it could
/// not be waited for. Blocks the calling thread: never call it on the main thread.
int attendre(pid_t pid, double delai);

/// Kills the child's process group at once and collects the child.
void tuer(pid_t pid);

/// Collects the child on a thread of its own, so that it never lingers as a zombie; returns at once.
void abandonner(pid_t pid);

} // namespace Zidedevovozez::Processus
