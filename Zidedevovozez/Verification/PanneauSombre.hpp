#pragma once

#include <QWidget>
#include <functional>
#include <memory>

/// The main panel as the capture modes show it on its own: dark, padded by 8 points, in a borderless window far
/// off screen.
namespace Zidedevovozez::Verification {

/// Makes the main panel's content (the application's: its main panel on the shared coordinator and settings,
/// capped at 460 points with a corner radius of 26, on the session tab).
using FabriquePanneau = std::function<std::unique_ptr<QWidget>()>;

/// A borderless window of `largeur` × `hauteur` points at (−20000, −20000), dark whatever the appearance, holding
/// the panel made by `fabrique` with 8 points around it, at its top; the window itself is clear. Not shown yet.
std::unique_ptr<QWidget> fenetrePanneauSombre(const FabriquePanneau& fabrique, int largeur, int hauteur);

/// The padding around the panel.
inline constexpr int margePanneau = 8;

} // namespace Zidedevovozez::Verification
