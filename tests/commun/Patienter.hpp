#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace Essai {

/// Checks `condition` every 20 ms, without any event loop, until it holds or `secondes` have passed; whether it
/// came to hold. For a test that watches another process (its files, its windows).
inline bool patienter(const std::function<bool()>& condition, double secondes)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace Essai
