#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace Fondation {

/// A stream of values with an unbounded buffer, for readers that prefer to pull what a producer pushes (the
/// push side of the code base is `Signal`).
///
/// `creer` gives the reading end (`Flux`, move-only, held by the reader) and the sending end (`Emetteur`,
/// copyable, kept by the producer). Values wait in sending order until taken. The stream ends once, from either
/// side: the producer's `terminer` (what waits can still be taken), the reader's `terminer` (likewise) or
/// `annuler` (what waits is dropped), or the destruction of the reading end (as `annuler`). From its end on,
/// nothing more is accepted, and the callback given to `creer` runs once, on the thread that ended it.
///
/// Both ends may be used from any thread; the callbacks run outside the stream's lock, so they may use the
/// stream again.
template <class T> class Flux
{
    struct Canal;

public:
    /// The producer's end.
    class Emetteur
    {
    public:
        /// Appends a value and wakes the reader; an ended stream drops it.
        void envoyer(const T& valeur) const
        {
            if (!canal_) return;
            auto canal = canal_; // the wake-up may drop this sending end
            std::function<void()> reveil;
            {
                std::lock_guard garde(canal->verrou);
                if (canal->termine) return;
                canal->tampon.push_back(valeur);
                reveil = canal->reveil;
            }
            canal->arrivee.notify_all();
            if (reveil) reveil();
        }
        /// Ends the stream from the producer's side: nothing more is accepted; what waits can still be taken.
        void terminer() const
        {
            if (!canal_) return;
            auto canal = canal_; // the clean-up may drop this sending end
            canal->finir(false, true);
        }

    private:
        friend class Flux;
        explicit Emetteur(std::shared_ptr<Canal> canal) : canal_(std::move(canal)) {}
        std::shared_ptr<Canal> canal_;
    };

    /// A fresh stream and its sending end. `aLaFin` runs once, when the stream ends by either side.
    static std::pair<Flux, Emetteur> creer(std::function<void()> aLaFin = {})
    {
        auto canal = std::make_shared<Canal>();
        canal->aLaFin = std::move(aLaFin);
        return {Flux(canal), Emetteur(canal)};
    }

    Flux(Flux&& autre) noexcept = default;
    Flux& operator=(Flux&& autre) noexcept
    {
        if (this != &autre) {
            annuler();
            canal_ = std::move(autre.canal_);
        }
        return *this;
    }
    Flux(const Flux&) = delete;
    Flux& operator=(const Flux&) = delete;
    ~Flux() { annuler(); }

    /// The oldest value not yet taken, at once; nothing when none waits.
    std::optional<T> suivant()
    {
        if (!canal_) return std::nullopt;
        std::lock_guard garde(canal_->verrou);
        return canal_->prendre();
    }

    /// The oldest value not yet taken, waiting in real time up to `delaiMaximal` seconds for one (without end
    /// when infinite, not at all when 0, negative or NaN); nothing when none came in time or the stream ended
    /// with nothing waiting.
    std::optional<T> attendre(double delaiMaximal)
    {
        if (!canal_) return std::nullopt;
        auto canal = canal_;
        std::unique_lock garde(canal->verrou);
        auto pret = [&] { return !canal->tampon.empty() || canal->termine; };
        // A delay past what the steady clock can add to now (an infinite one included) would overflow its
        // conversion and return at once: such a wait ends only with a value or with the stream.
        if (delaiMaximal > delaiSansFin)
            canal->arrivee.wait(garde, pret);
        else if (delaiMaximal > 0)
            canal->arrivee.wait_for(garde, std::chrono::duration<double>(delaiMaximal), pret);
        return canal->prendre();
    }

    /// Values waiting to be taken.
    std::size_t enAttente() const
    {
        if (!canal_) return 0;
        std::lock_guard garde(canal_->verrou);
        return canal_->tampon.size();
    }

    /// The stream has ended and nothing waits any more: no value will ever come.
    bool estTermine() const
    {
        if (!canal_) return true;
        std::lock_guard garde(canal_->verrou);
        return canal_->termine && canal_->tampon.empty();
    }

    /// `reveil` runs, on the producer's thread, after each value is added and when the producer ends the stream,
    /// so that a reader on that thread need not poll.
    void quandArrivee(std::function<void()> reveil)
    {
        if (!canal_) return;
        std::lock_guard garde(canal_->verrou);
        canal_->reveil = std::move(reveil);
    }

    /// Ends the stream from the reader's side; what waits can still be taken.
    void terminer()
    {
        if (auto canal = canal_) canal->finir(false, false); // a copy: the end's callback may destroy this end
    }

    /// Ends the stream from the reader's side and drops what waits.
    void annuler()
    {
        if (auto canal = canal_) canal->finir(true, false);
    }

private:
    // About 31 years: far below the steady clock's range, far above any wait anyone means.
    static constexpr double delaiSansFin = 1e9;

    struct Canal
    {
        std::mutex verrou;
        std::condition_variable arrivee;
        std::deque<T> tampon;
        bool termine = false;
        std::function<void()> reveil;
        std::function<void()> aLaFin;

        // Under the lock.
        std::optional<T> prendre()
        {
            if (tampon.empty()) return std::nullopt;
            std::optional<T> valeur(std::move(tampon.front()));
            tampon.pop_front();
            return valeur;
        }

        void finir(bool vider, bool reveiller)
        {
            std::function<void()> fin;
            std::function<void()> reveilFinal;
            std::deque<T> jetes;
            {
                std::lock_guard garde(verrou);
                if (vider) {
                    jetes.swap(tampon);
                    reveil = nullptr; // the reader is the one leaving: no need to wake it
                }
                if (termine) return;
                termine = true;
                fin = std::exchange(aLaFin, nullptr);
                if (reveiller) reveilFinal = reveil;
            }
            arrivee.notify_all();
            // Outside the lock: either call may end up using or destroying this stream's ends.
            if (fin) fin();
            if (reveilFinal) reveilFinal();
        }
    };

    explicit Flux(std::shared_ptr<Canal> canal) : canal_(std::move(canal)) {}
    std::shared_ptr<Canal> canal_;
};

} // namespace Fondation
