#pragma once

#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/Icone.hpp"

#include <QFont>
#include <string>
#include <vector>

class QWidget;

namespace RozuriruveUI {

namespace BundledFonts {
/// Registers the kit's shipped faces (the bundle's "Fonts" folder, then the ".ttf" files at the top of the
/// application's resources) for this process. Call once at start-up, before any view asks for a font: a font
/// resolved before would keep the substitute face. Stops the process when the kit's bundle is missing.
void registerFonts();
} // namespace BundledFonts

namespace Theme {

/// The "Inter" font at `taille` points and `poids` on the weight axis, built once per pair and cached (safe from
/// any thread). The kit ships the weights 350, 400, 500 and 600: another weight takes the nearest face.
QFont font(double taille, double poids);
/// The keys of the fonts built so far ("13.0-400.0"…).
std::vector<std::string> clesDuCache();

/// The interface's text style: `font(taille, poids)` with a letter spacing of taille × -0.025 points.
QFont themeFont(double taille, double poids);
/// The letter spacing `themeFont` gives to a size.
double tracking(double taille);

QFont calloutFont();  ///< 13, 400
QFont bodyFont();     ///< 15, 400
QFont subtitleFont(); ///< 20, 350
QFont titleFont();    ///< 30, 350
QFont heroFont();     ///< 64, 350

/// Names other callers use for the accent and canvas colours and for the icon rule.
inline Color accent()
{
    return Color::brandAccent();
}
inline Color canvas()
{
    return Color::canvas();
}
inline Icone icon(const std::string& nom)
{
    return Image::flex(nom);
}

/// A window's root: the interface's text style at `taille` (weight 400), drawn on the canvas colour read afresh
/// at each paint.
void themeRoot(QWidget& racine, double taille = 13);
/// A card: content inset by `marge` on all four edges, on `remplissage` in a rounded rectangle of radius 24.
void themeCard(QWidget& carte, Color remplissage, double marge);

} // namespace Theme

/// Applies `Theme::themeFont(taille, poids)` to `widget` (its children inherit it).
void themeFont(QWidget& widget, double taille, double poids);

} // namespace RozuriruveUI
