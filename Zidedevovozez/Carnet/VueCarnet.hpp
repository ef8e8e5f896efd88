#pragma once

#include <functional>
#include <string>

namespace Zidedevovozez {

/// The notebook's window as the notebook drives it: a floating one-line field at the top of the screen.
class VueCarnet
{
public:
    using Valider = std::function<void(const std::string& texte)>;

    virtual ~VueCarnet() = default;

    /// Puts a new, empty field in the window (the previous one and its text are dropped), with `valider` for
    /// Return (the text as typed) and `annuler` for Escape and the close button; places the window at the top
    /// of the screen, shows it and gives it the keyboard.
    virtual void ouvrir(Valider valider, std::function<void()> annuler) = 0;
    /// Hides the window.
    virtual void cacher() = 0;
    virtual bool visible() const = 0;
    /// Brings the shown window to the front again and gives its field the keyboard.
    virtual void reprendreClavier() = 0;

    /// Run right after the window stopped having the keyboard; set by the notebook.
    std::function<void()> quandPerdClavier;
};

} // namespace Zidedevovozez
