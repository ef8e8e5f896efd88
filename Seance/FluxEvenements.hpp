#pragma once

#include "Seance/Evenement.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Seance {

/// A reader of the engine's events, for code that prefers to pull them (`MoteurDeSeance::evenements`).
///
/// Every event emitted after its creation waits in an unbounded buffer, in emission order, until it is read.
/// The stream ends with `terminer()` or when the object is destroyed; its subscriber is then removed from the
/// engine at the main thread's next turn. Reading may happen on any thread. Movable, not copyable.
class FluxEvenements
{
public:
    /// `aLaFin` runs once, on the thread that ends the stream; it must hand the removal to the main thread.
    explicit FluxEvenements(std::function<void()> aLaFin);
    FluxEvenements(FluxEvenements&&) noexcept = default;
    FluxEvenements& operator=(FluxEvenements&& autre) noexcept;
    FluxEvenements(const FluxEvenements&) = delete;
    FluxEvenements& operator=(const FluxEvenements&) = delete;
    ~FluxEvenements();

    /// The oldest event not yet read, at once; nothing when the buffer is empty.
    std::optional<Evenement> lire();
    /// The oldest event not yet read, waiting in real time up to `delaiMaximal` seconds for one (without end
    /// when infinite, not at all when 0 or NaN); nothing when none came or the stream has ended with an empty
    /// buffer.
    std::optional<Evenement> attendre(double delaiMaximal);
    /// Events waiting in the buffer.
    std::size_t enAttente() const;

    /// Ends the stream: nothing more is buffered and the subscriber goes. A second call does nothing.
    void terminer();
    bool estTermine() const;

    /// The callback that the engine's subscriber calls with each event: it appends to this stream's buffer
    /// and keeps that buffer alive on its own.
    std::function<void(const Evenement&)> recepteur() const;

private:
    struct Tampon
    {
        mutable std::mutex verrou;
        std::condition_variable arrivee;
        std::deque<Evenement> evenements;
        bool termine = false;
    };

    std::shared_ptr<Tampon> tampon_;
    std::function<void()> aLaFin_;
};

} // namespace Seance
