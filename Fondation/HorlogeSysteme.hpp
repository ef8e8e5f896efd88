#pragma once

#include "Fondation/Horloge.hpp"

namespace Fondation {

/// The system's date (`system_clock`) and uptime (`steady_clock`) at the moment of each call. No state, no lock.
class HorlogeSysteme final : public Horloge
{
public:
    Instant maintenant() const override;
    double monotone() const override;
};

} // namespace Fondation
