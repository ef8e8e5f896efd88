#pragma once

#include "Plateforme/FenetresApplications.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Fenetres/CompagnonQt.hpp"
#include "Zidedevovozez/Fenetres/EncocheVirtuelle.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"
#include "Zidedevovozez/Fenetres/RespirationQt.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <memory>

namespace Zidedevovozez {

/// The application's floating windows, built together and tied to each other: the pours, the session panel, the
/// companion (wing or window), the breathing card and the virtual notch, all showing the main mascot. The
/// preferences and the mascot must outlive them. Main thread only.
struct FenetresFlottantes
{
    /// `contenu` makes the session panel's content; `fenetres` hides a distracting application (none: nothing
    /// is hidden).
    FenetresFlottantes(const Bureau& bureau, Preferences& preferences, Mascotte& mascotte,
                       PanneauSeanceQt::FabriqueContenu contenu,
                       std::shared_ptr<Plateforme::FenetresApplications> fenetres);

    Genie genie;
    PanneauSeanceQt panneauSeance;
    CompagnonQt compagnon;
    RespirationQt respiration;
    EncocheVirtuelle encoche;
};

} // namespace Zidedevovozez
