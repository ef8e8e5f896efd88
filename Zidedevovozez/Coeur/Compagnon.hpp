#pragma once

#include <functional>

namespace Zidedevovozez {

/// Where the mascot lives on screen: the wing beside the notch in notch mode (the placement setting is not
/// `fenetre` and the main screen has a notch), otherwise a small companion window. One for the application, kept
/// for the life of the process; the coordinator, the settings and the application's delegate drive it.
///
/// Main thread only. Every continuation handed to it runs exactly once, later, on the main thread (never inside
/// the call that received it); an empty continuation is allowed and runs nothing.
class Compagnon
{
public:
    using Suite = std::function<void()>;

    virtual ~Compagnon() = default;

    /// Shows the wing beside the notch in notch mode, or the companion window otherwise (its panel rebuilt when
    /// the mode changed since it was built).
    virtual void montrer() = 0;
    /// In notch mode, nothing. Otherwise cancels a pending hide and orders the companion window out `apres`
    /// seconds from now, unless a later call cancels it meanwhile.
    virtual void cacher(double apres) = 0;
    /// After the placement setting changed: drops the companion's panel (noting whether it was visible), closes
    /// the floating session panel, then shows the companion again when it was visible or when notch mode holds.
    virtual void actualiser() = 0;
    /// At termination: stops following the pointer; in notch mode with the wing out, retracts it and runs `puis`
    /// once that is done (1.0 s later), otherwise runs `puis` without waiting (at the next turn).
    virtual void quitter(Suite puis) = 0;
    /// Pours every visible main-panel window (identifier beginning with "panneau", or the tray item's window)
    /// into the notch and closes the floating session panel; once all have finished, runs `puis` once, a short
    /// delay later (`apresUnCourtDelai`).
    virtual void rentrerPanneaux(Suite puis) = 0;
    /// The same pour and close, with nothing to run after.
    void rentrerPanneaux() { rentrerPanneaux(nullptr); }
    /// At termination: pours every visible titled window into the notch and closes the floating session panel;
    /// once all have finished, runs `puis` once.
    virtual void rentrerFenetresTitrees(Suite puis) = 0;
    /// The width in points of the main screen's notch; 0 when it has none.
    virtual double largeurEncoche() const = 0;
};

} // namespace Zidedevovozez
