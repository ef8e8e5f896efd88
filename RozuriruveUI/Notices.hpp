#pragma once

#include "Fondation/Signal.hpp"
#include "RozuriruveUI/Notice.hpp"

#include <exception>
#include <optional>
#include <vector>

namespace RozuriruveUI {

/// The queue of notices waiting to be shown, oldest first. Anyone may post; the toast takes them out one at a
/// time. `changement` tells of every real change of the queue (an assignment of the same notices in the same
/// order tells nobody). Main thread only.
class Notices
{
public:
    Notices() = default;
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    /// The application's queue, made on first use and kept for the process's life.
    static Notices& shared();

    const std::vector<Notice>& pending() const { return pending_; }

    /// Adds `notice` at the end of the queue.
    void post(Notice notice);
    void success(std::string title, std::optional<std::string> detail = std::nullopt,
                 std::optional<std::filesystem::path> reveal = std::nullopt);
    void error(std::string title, std::optional<std::string> detail = std::nullopt);
    /// An error whose detail is the description the error gives of itself.
    void error(std::string title, const std::exception& erreur);
    void info(std::string title, std::optional<std::string> detail = std::nullopt);

    /// Takes the oldest notice out of the queue; nothing when it is empty.
    std::optional<Notice> next();
    /// What `notice` says is no longer true: out of the queue if it waits there, and told to `withdrawn` so that a
    /// toast showing it hides it.
    void withdraw(const Notice& notice);
    /// Puts back at the head of the queue a notice taken out and not done with (its toast went while showing it).
    void putBack(Notice notice);

    Fondation::Signal<> changement;
    Fondation::Signal<const Notice&> withdrawn;

private:
    void assigner(std::vector<Notice> pending);

    std::vector<Notice> pending_;
};

} // namespace RozuriruveUI
