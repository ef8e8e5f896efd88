#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace Seance {

/// The token of one subscription to the engine's events. Releasing it does not cancel anything: the callback
/// keeps receiving events until `annuler()` (or the engine's end). Movable, not copyable.
class Abonnement
{
public:
    Abonnement() = default;
    explicit Abonnement(std::function<void()> annulation) : annulation_(std::move(annulation)) {}
    // A moved-from std::optional stays engaged: hand the callback over explicitly.
    Abonnement(Abonnement&& autre) noexcept : annulation_(std::exchange(autre.annulation_, std::nullopt)) {}
    Abonnement& operator=(Abonnement&& autre) noexcept
    {
        annulation_ = std::exchange(autre.annulation_, std::nullopt);
        return *this;
    }
    Abonnement(const Abonnement&) = delete;
    Abonnement& operator=(const Abonnement&) = delete;

    /// Stops the deliveries from the next event on; a second call does nothing. Does nothing once the engine
    /// is gone.
    void annuler();
    /// True until `annuler()`.
    bool estActif() const { return annulation_.has_value(); }

private:
    std::optional<std::function<void()>> annulation_;
};

} // namespace Seance
