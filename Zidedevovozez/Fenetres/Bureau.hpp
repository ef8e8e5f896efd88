#pragma once

#include "Fondation/Horloge.hpp"
#include "Fondation/Planificateur.hpp"
#include "Plateforme/Apparence.hpp"
#include "Plateforme/Ecrans.hpp"
#include "Plateforme/HorlogeImages.hpp"
#include "Plateforme/Pointeur.hpp"
#include "RozuriruveUI/Environnement.hpp"

#include <functional>
#include <memory>

namespace Zidedevovozez {

/// What the floating windows and the mascot's views take from the desktop and from time: every delay and timer
/// goes through `planificateur`, every animation steps on `images`, dates are read on `horloge`, and the screens,
/// the appearance and the pointer are the desktop's. Tests give manual clocks, fixed screens and a pointer of
/// their own. Each service must outlive the windows built on it.
struct Bureau
{
    Fondation::Planificateur& planificateur;
    Plateforme::HorlogeImages& images;
    const Fondation::Horloge& horloge;
    Plateforme::Apparence& apparence;
    const Plateforme::Ecrans& ecrans;
    const Plateforme::Pointeur& pointeur;
    /// A frame clock of its own at `cadence` frames per second, for a view that needs fewer frames than the
    /// display gives (a sleeping mascot is drawn 8 times a second: a clock at 60 would wake the process 60
    /// times for nothing). Its time is `images`' time.
    std::function<std::unique_ptr<Plateforme::HorlogeImages>(double cadence)> horlogeA;

    /// What the kit's components take of it.
    RozuriruveUI::Environnement environnement() const { return {planificateur, images, apparence}; }

    /// The application's: `planificateur` (its main scheduler), the display's frame clock, the system's clock,
    /// the desktop's appearance, screens and pointer (`Pointeur::duBureau`). Needs the Qt application.
    static Bureau application(Fondation::Planificateur& planificateur);
};

} // namespace Zidedevovozez
