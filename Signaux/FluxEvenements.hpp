#pragma once

#include "Signaux/Evenement.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Signaux {

/// A stream of events with an unbounded buffer: the receiving end, held by a subscriber of the observer.
///
/// Events wait in order until taken with `suivant`. The stream ends when the observer finishes it (the waiting
/// events can still be taken) or when the subscriber cancels it (`annuler`, or destroying the handle), which
/// drops whatever waits and stops delivery. Main thread only. Move-only.
class FluxEvenements
{
public:
    /// The sending end, kept by the observer.
    class Emetteur
    {
    public:
        /// Appends an event; a finished or cancelled stream drops it.
        void envoyer(const Evenement& evenement) const;
        /// Ends the stream: nothing more is accepted; what waits can still be taken.
        void terminer() const;

    private:
        friend class FluxEvenements;
        struct Canal;
        explicit Emetteur(std::shared_ptr<Canal> canal) : canal_(std::move(canal)) {}
        std::shared_ptr<Canal> canal_;
    };

    /// A fresh stream and its sending end. `surTerminaison` runs once, when the stream ends by either side.
    static std::pair<FluxEvenements, Emetteur> creer(std::function<void()> surTerminaison);

    FluxEvenements(FluxEvenements&& autre) noexcept = default;
    FluxEvenements& operator=(FluxEvenements&& autre) noexcept;
    FluxEvenements(const FluxEvenements&) = delete;
    FluxEvenements& operator=(const FluxEvenements&) = delete;
    ~FluxEvenements();

    /// The next waiting event, in the order they were sent; nothing when none waits.
    std::optional<Evenement> suivant();
    /// True once the stream has ended and nothing waits any more: no event will ever come.
    bool estTermine() const;
    /// `reveil` is called after each event is added and when the stream ends, so a subscriber need not poll.
    void quandArrivee(std::function<void()> reveil);
    /// Stops the stream from the subscriber's side: drops what waits and ends it.
    void annuler();

private:
    explicit FluxEvenements(std::shared_ptr<Emetteur::Canal> canal) : canal_(std::move(canal)) {}
    std::shared_ptr<Emetteur::Canal> canal_;
};

} // namespace Signaux
