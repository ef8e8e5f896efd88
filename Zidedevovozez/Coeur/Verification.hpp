#pragma once

#include "Fondation/HorlogeReglable.hpp"

#include <filesystem>
#include <memory>
#include <optional>

/// What the developer modes leave for the rest of the application: process-wide values, set at start-up before
/// the coordinator exists, and read on the main thread only.
namespace Zidedevovozez {

/// True while a developer capture mode runs: the launch sequence and the deferred quit are skipped, the main
/// window opens even in notch mode, and the coordinator only sets the mascot up when a session starts and does
/// nothing when it ends. False at start.
inline bool verificationEnCours = false;

/// The folder in which the coordinator's engine keeps its journal instead of the user's, when set.
inline std::optional<std::filesystem::path> dossierEssai;

/// The clock on which the coordinator's engine runs instead of the system's, when set; the scenario that set it
/// moves it.
inline std::shared_ptr<Fondation::HorlogeReglable> horlogeEssai;

} // namespace Zidedevovozez
