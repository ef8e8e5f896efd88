#pragma once

#include "Fondation/Horloge.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Zidedevovozez/Mascotte/Aleatoire.hpp"
#include "Zidedevovozez/Mascotte/Membrane.hpp"
#include "Zidedevovozez/Mascotte/V2.hpp"

#include <memory>
#include <optional>

namespace Zidedevovozez {

/// The mascot's living state: a soft body, two eyes with their openings, their place and their gaze, and the
/// moods the rest of the application sets (asleep, waking, hopping, one eye half-open, straightening up,
/// breathing, discreet).
///
/// It has no timer: whoever shows it calls `avancer` once per displayed frame with the frame's date; the tick
/// moves the body and the eyes by the time since the previous frame and chooses the frame rate the mascot needs
/// next (`cadence`: 60, 30 or 8 per second). Only `cadence` is observed, and it changes only at a later turn of
/// the scheduler, so that a frame never invalidates the view drawing it; every other field is plain data written
/// dozens of times per frame.
///
/// The mascot's clock, which stamps every mood below, is `dernierTic` once a frame was drawn, else the injected
/// clock: moods follow the frames' timeline, also when the frames carry synthetic dates.
///
/// Main thread only. The scheduler must outlive the mascot.
class Mascotte
{
public:
    /// Two instants standing for "never": the first before every date, the second after every date
    /// (0001-01-01 and 4001-01-01).
    static constexpr Fondation::Instant passeLointain{-62135596800.0};
    static constexpr Fondation::Instant futurLointain{64092211200.0};

    /// One eye half-open until `fin`; `droite` true for the right eye (on screen).
    struct OeilEntrouvert
    {
        Fondation::Instant fin;
        bool droite = true;
        friend bool operator==(const OeilEntrouvert&, const OeilEntrouvert&) = default;
    };
    /// A wake-up: its start, the speed of its jump and whether the jump was given.
    struct Reveil
    {
        Fondation::Instant debut;
        double elan = 0;
        bool fait = false;
        friend bool operator==(const Reveil&, const Reveil&) = default;
    };

    /// A mascot awake and at rest on the floor, eyes open, never ticked, at 60 frames per second. `horloge` (by
    /// default the system's) dates the moods until the first tick; `aleatoire` (by default the system's) draws
    /// the blinks and the hops.
    explicit Mascotte(Fondation::Planificateur& planificateur, std::shared_ptr<const Fondation::Horloge> horloge = {},
                      SourceAleatoire aleatoire = {});
    ~Mascotte();
    Mascotte(const Mascotte&) = delete;
    Mascotte& operator=(const Mascotte&) = delete;

    // -- The observed frame rate -------------------------------------------------------------------------------

    /// Frames per second the mascot wants: 60 while something moves, 30 when still, 8 asleep, viscous and still.
    double cadence() const { return cadence_.valeur(); }
    /// Tells the new frame rate after each real change.
    Fondation::Signal<const double&>& changementCadence() { return cadence_.changement; }

    // -- State (not observed) ----------------------------------------------------------------------------------

    /// The body.
    Membrane membrane{0};
    /// Progress through the current work phase, 0 to 1; the sag the body melts to while asleep.
    double avancement = 0;
    /// Asleep: the mascot dozes during work.
    bool endormie = false;
    /// When it fell asleep.
    Fondation::Instant debutSommeil = passeLointain;
    /// Eyes shut while awake (the camera is in use).
    bool discrete = false;
    /// Openings of the left and the right eye (on screen): 0 shut, 1 open, more when popped wide.
    double ouvertureGauche = 1;
    double ouvertureDroite = 1;
    /// Gaze offset, each component about −1 to 1 (y down).
    V2 regard{0, 0};
    /// Centre of the pair of eyes, in membrane units, and its velocity.
    V2 yeux{0, -100};
    V2 vitesseYeux{0, 0};
    /// When the next blink starts, and when the current one ends.
    Fondation::Instant prochainClignement = passeLointain;
    Fondation::Instant finClignement = passeLointain;
    std::optional<OeilEntrouvert> oeilEntrouvert;
    /// Start of a straightening-up movement.
    std::optional<Fondation::Instant> redressement;
    std::optional<Reveil> reveil;
    /// Start of breathing mode.
    std::optional<Fondation::Instant> respiration;
    /// Hopping is on, and when the next hop is due.
    bool sautillement = false;
    Fondation::Instant prochainSautillement = futurLointain;
    /// Date of the last tick.
    std::optional<Fondation::Instant> dernierTic;
    /// The pointer, as a direction from the mascot of length at most 1 (y down), written by the view before
    /// each tick; none when it is not known.
    std::optional<V2> curseur;

    // -- Moods -------------------------------------------------------------------------------------------------

    /// The mascot's clock: `dernierTic` when a frame was drawn (and its date is a real one), else the clock's
    /// date.
    Fondation::Instant maintenant() const;

    /// Wakes up: progress 0, awake, a wake-up now whose jump is 520 when `fort`, else 260, and both eyes popped
    /// wide (1.2) to settle back.
    void reveiller(bool fort);
    /// Falls asleep now, ending any wake-up and the hopping; nothing when already asleep.
    void endormir();
    /// A fresh start: a new body 260 units above its rest place, eyes high with it, awake with both eyes open
    /// and no wake-up; the other fields keep their values.
    void reinitialiser();
    /// Half-opens one eye (the right one when `droite`) for 2.6 s from now.
    void entrouvrirOeil(bool droite);
    /// Starts straightening up now.
    void redresser();
    /// Asleep, with no wake-up, half-open eye, straightening or breathing pending, and a melted body
    /// (viscosity above 0.95): nothing to show faster than 8 frames per second.
    bool calme() const;

    // -- The frame ---------------------------------------------------------------------------------------------

    /// The tick of the frame dated `date`; `reduire` is the reduce-motion setting (the body is then shown at rest
    /// and the eyes on their place, while blinks, gaze and openings still animate).
    ///
    /// The time step is the time since the previous tick, within 0…0.25 s (1/60 s for the very first tick);
    /// `dernierTic` always becomes `date`, and a step of 0 (a date not later than the last), or a date or step
    /// that is not a finite number, changes nothing else.
    void avancer(Fondation::Instant date, bool reduire);

    /// The longest time step of a tick (a longer gap between frames counts as this), and the step of the first
    /// tick, seconds.
    static constexpr double pasMaximal = 0.25;
    static constexpr double premierPas = 1.0 / 60;

private:
    double tirer(double lo, double hi);
    /// Posts the frame rate wanted by the last tick to the next turn, if it differs and none is posted yet.
    void demanderCadence(double voulue);

    Fondation::Planificateur& planificateur_;
    std::shared_ptr<const Fondation::Horloge> horloge_;
    SourceAleatoire aleatoire_;
    Fondation::Observable<double> cadence_{60.0};
    /// The frame rate the last tick asked for, applied at the next turn.
    double cadenceVoulue_ = 60;
    bool cadenceEnAttente_ = false;
    /// Lets the posted turn find out whether the mascot still exists.
    std::shared_ptr<Mascotte*> vie_;
};

} // namespace Zidedevovozez
