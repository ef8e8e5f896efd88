#pragma once

#include "Plateforme/HorlogeImages.hpp"

#include <memory>

class QTimer;

namespace Plateforme {

/// Frames from a precise Qt timer at the primary screen's refresh rate (or the rate given). Each frame is due at a
/// whole number of periods from the start of the run, so late frames do not push the later ones back; frames
/// missed altogether are skipped, not delivered in a burst. The timer runs only while someone listens.
class HorlogeImagesQt final : public HorlogeImages
{
public:
    /// `cadence` 0: the primary screen's refresh rate (60 without a screen).
    explicit HorlogeImagesQt(double cadence = 0);
    ~HorlogeImagesQt() override;

    /// The application's frame clock, created on first use.
    static HorlogeImagesQt& partagee();

    double maintenant() const override;
    double cadence() const override { return cadence_; }

private:
    void ecouteurAjoute() override;
    void image();
    void armer();

    double cadence_;
    std::unique_ptr<QTimer> minuterie_;
    double origine_ = 0;
    long numero_ = 0;
};

} // namespace Plateforme
