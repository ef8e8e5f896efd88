#pragma once

// Waiting, in real time, for what an audio output does on its own threads: the answers it posts to the scheduler,
// the frames its device asks of the render engine. Header only: the tests of both outputs use it.
#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/MoteurDeRendu.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace Sons::Essai {

/// Runs the turns the output posts until `condition` holds; false after `secondes` (a hang: SDL tries its drivers
/// one after another, which takes seconds under a sanitizer on a busy machine).
inline bool attendreQue(Fondation::PlanificateurManuel& planificateur, const std::function<bool()>& condition,
                        double secondes = 30)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        planificateur.attendreTour(0.02);
    }
    return true;
}

/// Waits until the engine has rendered `trames` more frames (or 2 s more than they last).
inline bool attendreTrames(MoteurDeRendu& moteur, std::int64_t trames)
{
    const std::int64_t but = moteur.horloge() + trames;
    const auto limite =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(trames * 1000 / 48000) + std::chrono::seconds(2);
    while (moteur.horloge() < but) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace Sons::Essai
