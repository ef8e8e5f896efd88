#pragma once

#include "Signaux/FicheApp.hpp"
#include "Signaux/Presence.hpp"

#include <optional>
#include <set>
#include <string>

namespace Signaux {

/// The analyser's picture of the computer. A default-constructed state is the empty state.
struct EtatDesSignaux
{
    /// The application last reported in front.
    std::optional<FicheApp> appAuPremierPlan;
    /// The distracting application of the distraction in progress; absent when none.
    std::optional<FicheApp> distraction;
    /// The last idle reading, seconds.
    double secondesInactivite = 0;
    Presence presence = Presence::active;
    /// The screen is locked, or the user's session is switched away.
    bool verrouille = false;
    /// The displays are asleep.
    bool ecranEteint = false;
    /// The computer is going to sleep or asleep.
    bool macEnVeille = false;
    /// Some camera is running.
    bool camera = false;
    /// The microphone counts as in use, once the ignored applications are taken out.
    bool micro = false;
    /// The applications last reported as using the microphone, letter case kept.
    std::set<std::string> appsMicro;

    /// Locked, displays asleep or computer asleep: nothing is analysed then.
    bool estBloque() const { return verrouille || ecranEteint || macEnVeille; }
    /// The camera or the microphone is in use.
    bool estEnAppel() const { return camera || micro; }

    friend bool operator==(const EtatDesSignaux&, const EtatDesSignaux&) = default;
};

} // namespace Signaux
