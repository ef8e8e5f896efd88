#pragma once

#include "Fondation/Geometrie.hpp"
#include "Zidedevovozez/Mascotte/VueGenie.hpp"
#include "Zidedevovozez/Verification/PanneauSombre.hpp"

#include <QColor>
#include <QImage>
#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

class QPainter;
class QRectF;

namespace Zidedevovozez {
class VueGenieQt;
}

/// The genie film: the pour of the dark main panel into the notch and back out, filmed on a fixed stage of
/// 1512 × 982 points on simulated time (each frame computes its state from its time, nothing waits for the
/// animation), frame by frame, or as layered renders, or told as the times at which the drop touches the notch.
/// Main thread only.
namespace Zidedevovozez::Verification {

/// The stage, in screen points with y up.
namespace Scene {
inline constexpr Fondation::Rectangle ecran{0, 0, 1512, 982};
inline constexpr Fondation::Rectangle encoche{664, 950, 185, 32};
/// The wing's visible part, right of the notch: where the drop goes in and comes out.
inline constexpr Fondation::Rectangle cible{849, 950, 46, 32};
/// The notch grown by 4 on every side: what the touch report watches.
inline constexpr Fondation::Rectangle zoneContact{660, 946, 193, 40};
/// The window that pours in the films.
inline constexpr Fondation::Rectangle fenetrePanneau{570, 440, 436, 500};
/// The black notch drawn behind each frame: taller than the screen's top, so only its lower corners show round.
inline constexpr Fondation::Rectangle encocheDessinee{664, 950, 185, 40};
inline constexpr double rayonEncoche = 8;
/// The desktop's colour behind every frame.
QColor couleurBureau();
} // namespace Scene

/// One way of the pour.
struct Sens
{
    int numero;
    /// The report's label ("aller " keeps its space, so that its lines align with "retour"'s).
    const char* etiquette;
    bool sortie;
    double duree;
};
inline constexpr std::array<Sens, 2> lesSens{
    {{0, "aller ", false, VueGenie::dureeRentree}, {1, "retour", true, VueGenie::dureeSortie}}};

/// The windows of the touch report, in its order.
inline constexpr std::array<Fondation::Rectangle, 5> fenetresContact{
    {{576, 300, 360, 430}, {900, 500, 360, 430}, {600, 520, 360, 430}, {200, 200, 760, 700}, {684, 506, 376, 430}}};
/// The layered film's steps, out of 24 per pour.
inline constexpr std::array<int, 5> etapesCalques{0, 6, 10, 14, 20};
/// Frames of a pour in the composed film: 0 to this, both included.
inline constexpr int etapesParSens = 24;

/// The pour of `fenetre` to or from the target one way, the drop kept under the notch when `avecEncoche`, with
/// its timeline computed.
VueGenie modeleDuFilm(const Fondation::Rectangle& fenetre, const Sens& sens, bool avecEncoche);

/// The time of step `n` of a pour: its length × n / 24.
double tempsEtape(const Sens& sens, int n);

/// Draws the desktop behind a genie frame, then the drop, into `peintre` over `rect` (the frame, y down for the
/// painter): the desktop colour over the whole frame (in the painter's composition mode), the black notch with
/// rounded corners, `fenetre` (screen points, y up) in black, then `vue` at its time. True.
bool dessinerBureau(QPainter& peintre, const QRectF& rect, const Fondation::Rectangle& fenetre, const VueGenieQt& vue);

/// One composed frame: `panneau` pouring one way at step `n`, on the desktop with the notch and the target in
/// black, 1512 × 982 pixels.
QImage imageComposee(const QImage& panneau, const Sens& sens, int n);

/// The report's line for one window and one way: "<label> fenêtre x,y l×h : " then "TOUCHE l'encoche de a à b s"
/// or "ne touche jamais l'encoche".
std::string ligneContact(const Sens& sens, const Fondation::Rectangle& fenetre, const std::vector<double>& contacts);

/// The dark main panel as the film pours it: the window of `fenetrePanneau`'s size, shown and given 1.0 s of event
/// loop, then grabbed. Null when it gives no picture.
QImage photoPanneau(const FabriquePanneau& fabrique);

/// The film into `dossier`: the panel's picture first (on a throw-away journal in the temporary folder), then with
/// "--encoche" among `arguments` the ten report lines on `sortie` and no file; else with "--calques" the ten
/// layered renders "calques-<way>-<step>.png"; else the 50 composed frames "<way>-<frame>.png".
void filmGenie(const std::filesystem::path& dossier, const std::vector<std::string>& arguments,
               const FabriquePanneau& fabrique, std::ostream& sortie);

} // namespace Zidedevovozez::Verification
