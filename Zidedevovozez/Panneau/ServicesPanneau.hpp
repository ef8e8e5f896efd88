#pragma once

#include "RozuriruveUI/Environnement.hpp"

#include <functional>
#include <string>

namespace RozuriruveUI {
class HintPanel;
}

namespace Zidedevovozez {

class FileDesAvis;
struct Bureau;
struct ServicesReglages;

/// What the panel's views take from the application besides the coordinator and the settings: the kit's clocks
/// and appearance, the hint panel, the desktop the mascot's views live on, and the few actions that reach outside
/// the panel. The main panel hands it to every view it builds; tests give manual clocks and recorders. Each
/// service must outlive the views.
struct ServicesPanneau
{
    RozuriruveUI::Environnement environnement;
    RozuriruveUI::HintPanel& bulles;
    /// Opens the notebook (the running face's "Pensée").
    std::function<void()> ouvrirCarnet;
    /// Asks the application to quit through its deferred termination, which ends and records a running session
    /// first (the panel's "Quitter").
    std::function<void()> quitter;
    /// The desktop of the session cards' living mascot and of the notices' mascot (its pointer), on the same
    /// clocks and appearance as `environnement`; none: the cards keep the mascot's place empty.
    const Bureau* bureau = nullptr;
    /// Shows a problem to the user as an error notice of the panel that holds the view; none: the application's
    /// queue of notices.
    std::function<void(const std::string& message)> signalerErreur;
    /// What the settings tab reaches outside the panel (the companion, the running applications, the file manager,
    /// the shortcuts, the updater); none: the application's, around the coordinator's companion.
    const ServicesReglages* reglages = nullptr;
    /// The queue of notices the main panel shows, when it must outlive the panel (a content made afresh at each
    /// opening); none: the panel's own, made and dropped with it.
    FileDesAvis* avis = nullptr;
    /// Told a line each time the panel's notice toast shows a notice ("avis : <titre>") and hides it ("avis caché :
    /// <titre>"), for the developer runs that watch the application from outside; none: nothing told.
    std::function<void(const std::string& ligne)> rapporterAvis = {};

    /// The application's: its scheduler, the display's frame clock and the desktop's appearance and screens, the
    /// shared hint panel; the notebook and the quit until the application gives its own (nothing, and Qt's quit
    /// at the next turn of the event loop); errors to the application's queue of notices.
    static ServicesPanneau application();
};

} // namespace Zidedevovozez
