#pragma once

#include <atomic>

namespace Sons {

/// The small lock that guards the render engine's two mailboxes.
///
/// The render thread only ever calls `essayer()`, which never waits; the main thread calls `verrouiller()`, which
/// spins (yielding the processor) while the render thread holds the lock for the few copies it does under it.
class Verrou
{
public:
    Verrou() = default;
    Verrou(const Verrou&) = delete;
    Verrou& operator=(const Verrou&) = delete;

    /// Blocking acquire (main thread).
    void verrouiller() noexcept;
    /// Non-blocking try; true when the lock was acquired (render thread).
    bool essayer() noexcept { return !pris_.test_and_set(std::memory_order_acquire); }
    void deverrouiller() noexcept { pris_.clear(std::memory_order_release); }

private:
    std::atomic_flag pris_ = ATOMIC_FLAG_INIT;
};

/// Holds a `Verrou` taken with `verrouiller()` for the life of a scope (main thread only).
class VerrouTenu
{
public:
    explicit VerrouTenu(Verrou& verrou) noexcept : verrou_(verrou) { verrou_.verrouiller(); }
    ~VerrouTenu() { verrou_.deverrouiller(); }
    VerrouTenu(const VerrouTenu&) = delete;
    VerrouTenu& operator=(const VerrouTenu&) = delete;

private:
    Verrou& verrou_;
};

} // namespace Sons
