#pragma once

#include "Plateforme/HorlogeImages.hpp"

namespace Plateforme {

/// A frame clock whose time moves only when the test says so: `avancer` delivers every frame that falls on the
/// way, one period apart, each dated by its own time.
class HorlogeImagesManuelle final : public HorlogeImages
{
public:
    explicit HorlogeImagesManuelle(double cadence = 60, double depart = 0) : cadence_(cadence), maintenant_(depart) {}

    double maintenant() const override { return maintenant_; }
    double cadence() const override { return cadence_; }

    /// Moves the clock forward by `secondes`, delivering a frame at each period boundary on the way.
    void avancer(double secondes);
    /// Frames delivered so far.
    long nombreDImages() const { return images_; }

private:
    void ecouteurAjoute() override {}

    double cadence_;
    double maintenant_;
    long images_ = 0;
    /// Frames are counted from here, so rounding never accumulates.
    long prochaine_ = 1;
    double origine_ = maintenant_;
};

} // namespace Plateforme
