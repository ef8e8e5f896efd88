#pragma once

#include "Fondation/Planificateur.hpp"
#include "Plateforme/Apparence.hpp"
#include "Plateforme/HorlogeImages.hpp"

namespace RozuriruveUI {

/// What the kit's moving components need from the application: the scheduler of their delays, the frame clock
/// their animations step on, and the appearance (light or dark, reduced motion). Tests hand in manual clocks and
/// an appearance of their own.
struct Environnement
{
    Fondation::Planificateur& planificateur;
    Plateforme::HorlogeImages& horloge;
    Plateforme::Apparence& apparence;

    /// The application's: Qt's event loop, the display's frame clock and the desktop's appearance.
    static Environnement application();
};

} // namespace RozuriruveUI
