#include "Sons/Verrou.hpp"

#include <thread>

namespace Sons {

void Verrou::verrouiller() noexcept
{
    while (pris_.test_and_set(std::memory_order_acquire)) {
        // The render thread holds it only to move a few preallocated arrays: yield rather than sleep.
        while (pris_.test(std::memory_order_relaxed))
            std::this_thread::yield();
    }
}

} // namespace Sons
