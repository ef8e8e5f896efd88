#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Fondation {

/// The life of an object, for work it hands out that may run after it is gone: a deferred callback, a turn
/// posted by a background thread, a handler kept by a source.
///
/// The object holds a `Vie` (declared last, or ended first in its destructor) and gives its callbacks a
/// `Vie::Temoin`. `Temoin::pendant(f)` runs `f` only while the object lives and keeps it alive until `f`
/// returns: the object's end (`finir()`, or the `Vie`'s destruction) waits for callbacks running on other
/// threads, and from then on no witness runs anything. A callback may end its own object from inside `f` on the
/// same thread (the end does not wait for it).
class Vie
{
public:
    class Temoin;

    Vie() = default;
    Vie(const Vie&) = delete;
    Vie& operator=(const Vie&) = delete;
    ~Vie() { finir(); }

    /// A witness of this life; copies are cheap and may be used from any thread.
    Temoin temoin() const;

    /// Ends the life: no witness runs anything from now on; waits until the callbacks running on other threads
    /// have returned. A second call does nothing more.
    void finir()
    {
        std::unique_lock garde(etat_->verrou);
        etat_->vivant = false;
        const auto ici = std::this_thread::get_id();
        etat_->sortie.wait(garde, [&] {
            for (const auto& fil : etat_->dedans)
                if (fil != ici) return false;
            return true;
        });
    }

private:
    struct Etat
    {
        std::mutex verrou;
        std::condition_variable sortie;
        bool vivant = true;
        /// The threads running a callback now, once per callback.
        std::vector<std::thread::id> dedans;
    };
    std::shared_ptr<Etat> etat_ = std::make_shared<Etat>();
};

class Vie::Temoin
{
public:
    /// A witness of nothing: never alive.
    Temoin() = default;

    /// Whether the object still lives (it may end right after, on another thread: use `pendant` there).
    bool estVivant() const
    {
        if (!etat_) return false;
        std::lock_guard garde(etat_->verrou);
        return etat_->vivant;
    }

    /// Runs `f` if the object lives, keeping it alive meanwhile; false when it is gone (`f` not run).
    template <class Fonction> bool pendant(Fonction&& f) const
    {
        // A copy: `f` may destroy this witness (the callback that holds it, say).
        std::shared_ptr<Etat> etat = etat_;
        if (!etat) return false;
        {
            std::lock_guard garde(etat->verrou);
            if (!etat->vivant) return false;
            etat->dedans.push_back(std::this_thread::get_id());
        }
        Sortie sortie{etat};
        std::forward<Fonction>(f)();
        return true;
    }

private:
    friend class Vie;
    explicit Temoin(std::shared_ptr<Etat> etat) : etat_(std::move(etat)) {}

    // Leaves the object on every path out of `pendant`, an exception included.
    struct Sortie
    {
        std::shared_ptr<Etat> etat;
        ~Sortie()
        {
            {
                std::lock_guard garde(etat->verrou);
                auto& dedans = etat->dedans;
                for (auto it = dedans.begin(); it != dedans.end(); ++it)
                    if (*it == std::this_thread::get_id()) {
                        dedans.erase(it);
                        break;
                    }
            }
            etat->sortie.notify_all();
        }
    };

    std::shared_ptr<Etat> etat_;
};

inline Vie::Temoin Vie::temoin() const
{
    return Temoin(etat_);
}

} // namespace Fondation
