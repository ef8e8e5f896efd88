#pragma once

#include "Fondation/Horloge.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Zidedevovozez/Mascotte/Aleatoire.hpp"
#include "Zidedevovozez/Mascotte/ChampSuivi.hpp"
#include "Zidedevovozez/Mascotte/Membrane.hpp"
#include "Zidedevovozez/Mascotte/V2.hpp"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Zidedevovozez {

/// The mascot's living state: a soft body, two eyes with their openings, their place and their gaze, and the
/// moods the rest of the application sets (asleep, waking, hopping, one eye half-open, straightening up,
/// breathing, discreet).
///
/// It has no timer: whoever shows it calls `avancer` once per displayed frame with the frame's date; the tick
/// moves the body and the eyes by the time since the previous frame and chooses the frame rate the mascot needs
/// next (`cadence`: 60, 30, 15 or 8 per second). Only `cadence` is observed, and it changes only at a later turn of
/// the scheduler, so that a frame never invalidates the view drawing it; every other field is plain data written
/// dozens of times per frame.
///
/// The mascot's clock, which stamps every mood below, is `dernierTic` once a frame was drawn, else the injected
/// clock: moods follow the frames' timeline, also when the frames carry synthetic dates (at rest, the clock's
/// date when it is later: the frames may have stopped).
///
/// A mascot at rest needs no frame: each tick tells when the next change one could see is due
/// (`prochainChangement`), and whatever is asked of the mascot meanwhile (a mood, an impulse given to its body, a
/// field its callers write) is told by `sollicitation`, so that its views may stop their frames in between. A
/// body at rest is not stepped at all: its sub-steps start again with the next impulse, or once its material has
/// moved its goal outline far enough.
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

    /// Frames per second the mascot wants: 60 while something moves, 30 when still, 15 when nothing but the gaze
    /// moves toward the pointer (whose place is read as often) or the eyes finish opening after a blink
    /// (`seuilFinitions`), 8 asleep, viscous and still.
    double cadence() const { return cadence_.valeur(); }
    /// Tells the new frame rate after each real change.
    Fondation::Signal<const double&>& changementCadence() { return cadence_.changement; }

    // -- Frames that can wait ----------------------------------------------------------------------------------

    /// Emitted when something was asked of the mascot that the next tick must show: a mood (`reveiller`,
    /// `endormir`, `reinitialiser`, `entrouvrirOeil`, `redresser`, `endormirAussitot`), an impulse given to its
    /// body, a new body, a change of `discrete`, `sautillement`, `prochainSautillement` or `respiration`, and a
    /// change of `avancement` that moves a sleeper's sag target more than twice `toleranceAffaissement` from
    /// where its sag stands (the coordinator writes the progress twice a second; awake, it changes nothing one
    /// sees).
    /// Never emitted by the tick itself.
    Fondation::Signal<> sollicitation;

private:
    /// Every change of `avancement`, passed on to `sollicitation` only when it can be seen.
    Fondation::Signal<> changementAvancement_;

public:
    /// Judged at the last tick: none while something moves (frames are wanted at `cadence()`); otherwise the date
    /// from which a tick may change what is drawn (the next blink or hop, the end of a blink or of a half-open
    /// eye; `futurLointain` when nothing is due), ticks before it leaving the drawing as it is. Absent before the
    /// first tick.
    std::optional<Fondation::Instant> prochainChangement() const { return prochainChangement_; }
    /// Whether where the pointer is changes the drawing: awake without a half-open eye, the gaze follows it.
    bool suitLePointeur() const { return !endormie && !oeilEntrouvert; }
    /// Whether the body is at rest: a tick leaves its points as they are.
    bool corpsAuRepos() const { return reposCorps_.has_value(); }

    // -- How finely it is seen ---------------------------------------------------------------------------------

    /// Device pixels per model unit of the most detailed view showing the mascot now; 1 (a 310 × 275-point view
    /// on a screen of one pixel per point) while no view says.
    double finesse() const;
    /// A view says how finely it shows the mascot (`pixelsParUnite`) while it shows it, and nothing
    /// (`std::nullopt`) once it no longer does. A sleeper's sag then follows the progress by steps of half a
    /// pixel of the finest view: a coarse view (the notch's wing draws the 200-unit body 19 pixels wide) is not
    /// woken for what it could not show. A finesse above 1 keeps the steps of 1.
    void montreeA(const void* vue, std::optional<double> pixelsParUnite);
    /// How far the sag may be from what it was when the body came to rest before the body is stepped again:
    /// `toleranceAffaissement` (half a unit of the outline) at a finesse of 1 or more, half a pixel below.
    double toleranceAffaissementVisible() const;

    // -- State (not observed) ----------------------------------------------------------------------------------

    /// The mascot's body: a membrane whose impulses and replacement wake it up (it is stepped again) and are
    /// told by `sollicitation`.
    class Corps : public Membrane
    {
    public:
        explicit Corps(Mascotte& mascotte) : Membrane(0), mascotte_(mascotte) {}
        Corps(const Corps&) = delete;
        /// A new body, stepped from its own state on.
        Corps& operator=(const Membrane& autre);

        // These hide the membrane's own (which are not virtual): a kick given through a `Membrane&` is not told.
        void sauter(double vitesse);
        void onduler(double amplitude);
        void ecraser(double a, double b);

    private:
        Mascotte& mascotte_;
    };

    /// The body.
    Corps membrane{*this};
    /// Progress through the current work phase, 0 to 1; the sag the body melts to while asleep.
    ChampSuivi<double> avancement{changementAvancement_, 0};
    /// Asleep: the mascot dozes during work.
    bool endormie = false;
    /// When it fell asleep.
    Fondation::Instant debutSommeil = passeLointain;
    /// Eyes shut while awake (the camera is in use).
    ChampSuivi<bool> discrete{sollicitation, false};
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
    ChampSuivi<std::optional<Fondation::Instant>> respiration{sollicitation, std::nullopt};
    /// Hopping is on, and when the next hop is due.
    ChampSuivi<bool> sautillement{sollicitation, false};
    ChampSuivi<Fondation::Instant> prochainSautillement{sollicitation, futurLointain};
    /// Date of the last tick.
    std::optional<Fondation::Instant> dernierTic;
    /// The pointer, as a direction from the mascot of length at most 1 (y down), written by the view before
    /// each tick; none when it is not known.
    std::optional<V2> curseur;

    // -- Moods -------------------------------------------------------------------------------------------------

    /// The mascot's clock: `dernierTic` when a frame was drawn (and its date is a real one), else the clock's
    /// date; when the last frame found the mascot at rest (its views may have stopped their frames since), the
    /// later of the two.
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
    /// Asleep as if for a long while already: the eyes shut, the body melted to `avancement` and standing still
    /// on its goal outline, no wake-up pending. For a session found running at launch: its mascot was asleep.
    void endormirAussitot();
    /// Asleep, with no wake-up, half-open eye, straightening or breathing pending, and a melted body
    /// (viscosity above 0.95): nothing to show faster than 8 frames per second.
    bool calme() const;

    // -- The frame ---------------------------------------------------------------------------------------------

    /// The tick of the frame dated `date`; `reduire` is the reduce-motion setting (the body is then shown at rest
    /// and the eyes on their place, while blinks, gaze and openings still animate).
    ///
    /// The time step is the time since the previous tick, within 0…0.25 s (1/60 s for the very first tick; after
    /// a tick that found the mascot at rest, at most one frame at its rate: frames skipped meanwhile changed
    /// nothing);
    /// `dernierTic` always becomes `date`, and a step of 0 (a date not later than the last), or a date or step
    /// that is not a finite number, changes nothing else.
    void avancer(Fondation::Instant date, bool reduire);

    /// The longest time step of a tick (a longer gap between frames counts as this), and the step of the first
    /// tick, seconds.
    static constexpr double pasMaximal = 0.25;
    static constexpr double premierPas = 1.0 / 60;

    // -- Rest ---------------------------------------------------------------------------------------------------

    /// Below this speed (units per second) at every point, for `dureeLent` seconds of its own motion, the body is
    /// at rest. Its slowest motion is the bounce of the whole body on the floor, about once a second
    /// (ω ≈ 6 rad/s): a point slower than 0.25 units/s sways less than 0.25 / 6 ≈ 0.04 units about its place,
    /// under the 0.05 points (at the largest scale, one point per unit) within which two drawings look the
    /// same. A quarter of that bounce keeps a point that turns back, slow for an instant, from counting as still.
    static constexpr double vitesseRepos = 0.25;
    static constexpr double dureeLent = 0.25;
    /// How far (in each material field) the material may move from what it was when the body came to rest
    /// before the body is stepped again; each moves the goal outline by about half a unit. The outline's
    /// sensitivities, measured on the membrane at rest: about 72 units per unit of sag, 175 of stretch, 30 of
    /// firmness and 10 of viscosity. The body then glides to its new outline: the slow melt of a work phase (some
    /// 70 units over 25 minutes) goes on as a glide of half a unit every few seconds.
    static constexpr double toleranceAffaissement = 0.007;
    static constexpr double toleranceEtirement = 0.003;
    static constexpr double toleranceFermete = 0.015;
    static constexpr double toleranceViscosite = 0.05;
    /// The eyes at rest: within 0.01 units of their place, slower than 0.5 units/s (their spring, ω ≈ 55 rad/s,
    /// then sways them less than 0.01 units).
    static constexpr double toleranceYeux = 0.01;
    static constexpr double vitesseYeuxRepos = 0.5;
    /// Openings and gaze at their target within these: an eye is 47.5/206 of 200 units high at an opening of 1,
    /// and the gaze moves the eyes by up to 30 units per unit, so 0.001 stays within 0.05 units.
    static constexpr double toleranceOuverture = 0.001;
    static constexpr double toleranceRegard = 0.001;
    /// Openings and gaze within this of a target that holds finish their easing at 15 frames a second: an eye
    /// 0.05 from its opening is 2.3 units from its place, and each of the last frames moves it by a fraction of
    /// a unit. A first-order easing toward a fixed target lands on the same values at the same dates whatever
    /// the frames in between, so the frames skipped change nothing but how often the eyes are drawn.
    static constexpr double seuilFinitions = 0.05;

private:
    /// What moves the body's goal outline and its equilibrium.
    struct Materiau
    {
        double affaissement = 0;
        double fermete = 0;
        double viscosite = 0;
        double etirement = 0;
    };
    Materiau materiau() const;
    bool proches(const Materiau& a, const Materiau& b) const;
    /// The body moves again: its sub-steps resume at the next tick.
    void reveillerLeCorps();
    void solliciter();
    /// Steps the body `dt` seconds (its goal outline from its material, then the sub-steps) and notes whether it
    /// has come to rest.
    void pasDuCorps(double dt);
    /// Awake, the body at rest and the eyes in place, with nothing moving but the last `seuilFinitions` of the
    /// openings' and the gaze's easing toward targets that hold (after a blink, or a half-open eye's end), or the
    /// gaze on its way to the pointer.
    bool finitionsSeules(Fondation::Instant now, V2 cibleYeux, double g, double d, V2 cibleRegard) const;
    /// Within `toleranceYeux` of `cible` and slower than `vitesseYeuxRepos`.
    bool yeuxPoses(V2 cible) const;
    /// The end of the tick: when the next visible change is due, or none while something moves.
    std::optional<Fondation::Instant> echeance(Fondation::Instant now, const Materiau& cible, V2 cibleYeux, double g,
                                               double d, V2 cibleRegard, bool reduire) const;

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
    /// The material the body came to rest with; none while it moves.
    std::optional<Materiau> reposCorps_;
    /// Seconds of its own motion the body has been slower than `vitesseRepos`.
    double tempsLent_ = 0;
    std::optional<Fondation::Instant> prochainChangement_;
    Fondation::Connexion relaisAvancement_;
    /// The views that show the mascot now, with their pixels per unit.
    std::vector<std::pair<const void*, double>> vues_;
};

} // namespace Zidedevovozez
