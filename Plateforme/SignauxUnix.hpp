#pragma once

#include "Fondation/Signal.hpp"

#include <csignal>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace Plateforme {

/// The operating system's requests to the process (SIGTERM, SIGINT by default), heard on the main thread.
///
/// A signal handler may do almost nothing safely: it only writes the signal's number into a pipe, whose other
/// end a socket notifier of the main thread's loop watches; the number is told from there. Handlers belong to
/// the whole process, so one object at a time holds them; its destruction puts back the ones it found.
class SignauxUnix
{
public:
    /// Takes the handlers of `signaux`. Needs the Qt application; throws `std::logic_error` while another
    /// object holds them, and `std::system_error` when the pipe cannot be made.
    explicit SignauxUnix(std::vector<int> signaux = {SIGTERM, SIGINT});
    ~SignauxUnix();
    SignauxUnix(const SignauxUnix&) = delete;
    SignauxUnix& operator=(const SignauxUnix&) = delete;

    /// Each signal received, on the main thread, in the order they came. The system merges a signal sent again
    /// before its handler ran into one.
    Fondation::Signal<int> recu;

    // ------------------------------------------------------------------------------------------------------
private:
    void lire();

    std::vector<int> signaux_;
    std::vector<struct sigaction> precedents_;
    int lecture_ = -1;
    int ecriture_ = -1;
    std::unique_ptr<QSocketNotifier> notificateur_;
    std::shared_ptr<bool> vivant_;
};

} // namespace Plateforme
