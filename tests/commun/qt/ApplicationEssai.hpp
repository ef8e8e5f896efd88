#pragma once

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

/// What the GUI test programs share. Their `main` (ApplicationEssai.cpp) runs every test inside one QApplication
/// on Qt's offscreen platform, with two fixed screens:
///   "Principal"  1512 × 982 at Qt (0, 0), the primary screen;
///   "Secondaire" 1920 × 1080 at Qt (1512, -98), to its right, its top 98 pixels higher.
/// The environment is cleaned of the variables that would change what the kit shows (appearance, reduced
/// motion, virtual notch) and the session bus is out of reach, so the desktop has no opinion.
namespace Essai {

inline constexpr int largeurPrincipal = 1512;
inline constexpr int hauteurPrincipal = 982;

/// Processes the pending events (posted events, deferred deletions, paints).
void traiterEvenements();

/// Renders `widget` (with its children) into an image at device pixel ratio 1.
QImage rendu(QWidget& widget);

/// Writes `image` as `<build>/images-essais/<nom>.png` so that a person can look at it; returns the path.
std::filesystem::path enregistrer(const QImage& image, const std::string& nom);

} // namespace Essai
