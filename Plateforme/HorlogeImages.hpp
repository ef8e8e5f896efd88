#pragma once

#include "Fondation/Signal.hpp"

#include <functional>

namespace Plateforme {

/// Per-frame callbacks at the display's rate: what animations step on. Frames come only while someone listens.
/// Times are seconds of the monotonic clock. Main thread only.
class HorlogeImages
{
public:
    virtual ~HorlogeImages() = default;

    /// The monotonic clock the frames are dated by.
    virtual double maintenant() const = 0;
    /// Frames per second.
    virtual double cadence() const = 0;

    /// Calls `surImage(t)` at every frame, `t` being the frame's time, until the connection is destroyed or
    /// disconnected (also from inside the call).
    [[nodiscard]] Fondation::Connexion chaqueImage(std::function<void(double)> surImage)
    {
        auto connexion = images_.connecter(std::move(surImage));
        ecouteurAjoute();
        return connexion;
    }

protected:
    /// For implementations: whether anyone listens, and the delivery of one frame.
    bool estEcoutee() const { return images_.nombreDeRecepteurs() > 0; }
    void emettre(double t) const { images_.emettre(t); }
    /// A listener just connected: start the frames if they were stopped.
    virtual void ecouteurAjoute() = 0;

private:
    Fondation::Signal<double> images_;
};

} // namespace Plateforme
