#pragma once

#include "Fondation/Signal.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Fenetres/SuiviImages.hpp"

#include <string>
#include <string_view>

class QWidget;

namespace Zidedevovozez {

/// A developer's check that an animation runs smoothly: for a while it records the gaps between the display's
/// frames, then writes one line on standard error: "<nom> : <n> images, période <p> ms, pire écart <g> ms,
/// <s> saccades" (a saccade is a gap longer than 1.5 frame periods).
///
/// Off unless "MESURE_GENIE" is in the environment, so that in normal use a call costs nothing. Started probes
/// live in one process-wide list until they have written their line; several may run at once, each writing its
/// own line when its time is up. Main thread only.
class MoniteurImages
{
public:
    /// Follows the frames of `bureau` for `duree` seconds on behalf of `vue`, then writes the line. Nothing
    /// without the variable, or without a view.
    static void mesurer(const Bureau& bureau, const QWidget* vue, std::string_view nom, double duree);
    /// Probes started and not stopped yet.
    static std::size_t enCours();

    MoniteurImages(const MoniteurImages&) = delete;
    MoniteurImages& operator=(const MoniteurImages&) = delete;

private:
    explicit MoniteurImages(std::string nom) : nom_(std::move(nom)) {}
    /// Stops the frames, writes the line and leaves the live list (which destroys the probe).
    void arreter();

    std::string nom_;
    SuiviImages suivi_;
    Fondation::Connexion lien_;
};

} // namespace Zidedevovozez
