/*
 * One mutex guards both values, so no reader sees a half-made move, though separate calls to
 * maintenant and monotone may fall either side of one.
 */
#include "Fondation/HorlogeReglable.hpp"

namespace Fondation {

Instant HorlogeReglable::maintenant() const
{
    std::lock_guard garde(verrou_);
    return date_;
}

double HorlogeReglable::monotone() const
{
    std::lock_guard garde(verrou_);
    return monotone_;
}

void HorlogeReglable::avancer(double de)
{
    std::lock_guard garde(verrou_);
    date_ += de;
    if (de > 0) monotone_ += de;
}

void HorlogeReglable::regler(Instant a)
{
    std::lock_guard garde(verrou_);
    date_ = a;
}

} // namespace Fondation
