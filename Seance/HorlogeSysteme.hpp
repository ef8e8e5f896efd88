#pragma once

#include "Seance/Horloge.hpp"

namespace Seance {

/// The system's date at the moment of each call. No state, no lock.
class HorlogeSysteme final : public Horloge
{
public:
    Fondation::Instant maintenant() const override;
};

} // namespace Seance
