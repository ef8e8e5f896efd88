#pragma once

#include "Fondation/Instant.hpp"

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace Zidedevovozez {
class Mascotte;
}

/// The mascot alone on simulated time: the film of its swing on a spring, the film of a scripted stretch of its
/// life, and the benchmark of its per-frame model. Each mode makes a mascot of its own (no coordinator), steps it
/// at chosen instants counted from `origine` with motion never reduced, and draws it with the one mascot drawing
/// at scale 2, so that the frames do not depend on the machine's speed. Main thread only.
namespace Zidedevovozez::Verification {

/// Where the films' simulated time starts: 2001-01-01T00:00:00Z.
inline constexpr Fondation::Instant origine{978307200};

// -- The swing -------------------------------------------------------------------------------------------------

/// The spring that swings the mascot's frame sideways: position and speed, in the frame's units.
struct Ressort
{
    double x = -55;
    double v = 0;

    /// A 2 Hz spring ((4π)² per s²) with a damping ratio of 0.55 (1.1 × 4π per s), stepped by `h`.
    static constexpr double raideur = 157.91367041742973;
    static constexpr double amortissement = 13.823007675795091;
    static constexpr double pas = 1.0 / 60;
    /// The spring's acceleration is divided by this before it pushes the body.
    static constexpr double diviseurImpulsion = 0.095;

    /// One semi-implicit step of `pas`: the new speed first, then the position with it. Returns the
    /// acceleration of the step ((new speed − old speed) / pas).
    double avancer();
};

/// The swing film: 54 frames of 520 × 128 pixels ("00.png"…"53.png") after a second of warm-up, two spring steps
/// per frame, each pushing the body sideways and stepping the mascot by 1/60 s; then the line giving where the
/// body's centre ended, on `sortie`.
void filmBalancement(const std::filesystem::path& dossier, std::ostream& sortie);
inline constexpr int imagesBalancement = 54;

/// One frame of the swing: a black strip of 260 × 64 points, the mascot framed 72 × 52 at its left edge,
/// vertically centred and moved right by 2x + 40 points, at scale 2.
QImage imageBalancement(const Mascotte& mascotte, double x);

/// "centre final de la mascotte : x = %.1f unités (0 = au milieu)" with the mean x of the body's points.
std::string ligneCentreFinal(const Mascotte& mascotte);

// -- The scripted life -----------------------------------------------------------------------------------------

/// The scripted events of the life film.
enum class EvenementVie
{
    endormir,       ///< 1.5 s: falls asleep
    entrouvrirOeil, ///< 6 s: the right eye half-opens
    redresser,      ///< 9 s: straightens up, dated by its last step
    reveillerFort,  ///< 14 s: a strong wake-up
    respirer,       ///< 17 s: a breath starts, dated by its last step
};

/// The life film's script: its events in time order, each fired once, in the first frame at or after its time.
class ScriptVie
{
public:
    struct Etape
    {
        double temps;
        EvenementVie evenement;
    };
    static constexpr Etape etapes[] = {{1.5, EvenementVie::endormir},
                                       {6, EvenementVie::entrouvrirOeil},
                                       {9, EvenementVie::redresser},
                                       {14, EvenementVie::reveillerFort},
                                       {17, EvenementVie::respirer}};

    /// The events due at `t` and not fired yet, in order; they are then fired.
    std::vector<EvenementVie> aDeclencher(double t);

    /// The sag the film writes at `t`: (t − 1.5) / 10 up to 1 while 1.5 < t < 14; none outside, where the mascot
    /// keeps the sag it had.
    static std::optional<double> affaissement(double t);

    /// Frames per second of the film, and its frames (26 s).
    static constexpr int imagesParSeconde = 30;
    static constexpr int images = 780;
    /// The time of frame `k`.
    static double temps(int k) { return static_cast<double>(k) / imagesParSeconde; }

private:
    std::size_t suivant_ = 0;
};

/// Runs one event on the mascot.
void declencher(Mascotte& mascotte, EvenementVie evenement);

/// The life film: 780 frames of 720 × 560 pixels ("0000.png"…"0779.png"), the mascot reset first, then for each
/// frame its due events, the sag, a step to the frame's time and its picture on the kit's canvas.
void filmMascotte(const std::filesystem::path& dossier);

/// One frame of the life film: the mascot framed 360 × 280 points on the canvas colour, at scale 2.
QImage imageVie(const Mascotte& mascotte);

// -- The benchmark ---------------------------------------------------------------------------------------------

/// Milliseconds of computing per second of the mascot's life: a new mascot (asleep with a sag of 0.5 when
/// `endormie`) warmed up by 120 steps of 1/60 s, then 600 more steps (10 s of life) timed on the wall clock.
double mesurerVie(bool endormie);

/// The benchmark: "éveillée : … ms de calcul par seconde de vie", then "endormie : …", on `sortie`.
void banc(std::ostream& sortie);

} // namespace Zidedevovozez::Verification
