#pragma once

#include "Sons/Biquad.hpp"
#include "Sons/CouleurBruit.hpp"
#include "Sons/Hasard.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The building blocks of the ambience recipes: loopable noise, filters run around a loop, smooth periodic
/// curves, grains (water bubbles, struck objects, noise bursts) placed on a circular time line, a small room
/// reverb, and the finishing steps before writing.
///
/// A layer is built as a circle of n frames: noise is folded into a loop, every filter runs twice around the
/// circle (the second pass starts from the state the first one ended with), every control curve is periodic,
/// and every grain that runs past the end continues at the start. The result loops without a seam by
/// construction.
namespace Outils {

inline constexpr double fe = 48000.0;

using Signal = std::vector<float>;

/// Two channels of the same length.
struct Piste
{
    Signal g;
    Signal d;

    Piste() = default;
    explicit Piste(std::size_t n) : g(n, 0.0f), d(n, 0.0f) {}
    std::size_t taille() const { return g.size(); }

    /// Adds `autre` (same length or shorter) times `gain`.
    void ajouter(const Piste& autre, float gain = 1.0f);
    /// Adds a mono signal to both channels.
    void ajouterMono(const Signal& s, float gain = 1.0f);
    /// Multiplies both channels by a curve of the same length.
    void moduler(const Signal& courbe);
};

std::size_t enImages(double secondes);

// -- Filters --------------------------------------------------------------------------------------------------
// Second-order sections after the audio-EQ cookbook, on the engine's own `Sons::Biquad`.

Sons::Biquad passeBas(double f, double q = 0.7071067811865476);
Sons::Biquad passeHaut(double f, double q = 0.7071067811865476);
/// Band pass with 0 dB at its centre.
Sons::Biquad passeBande(double f, double q);
/// Peaking bell of `gainDb` at `f`.
Sons::Biquad cloche(double f, double q, double gainDb);

/// One-pole low pass (a smoother).
struct UnPole
{
    double a = 1.0;
    double z = 0.0;
    static UnPole coupure(double f);
    double traiter(double x)
    {
        z += a * (x - z);
        return z;
    }
};

/// State-variable filter (topology-preserving transform), cheap to retune every few samples.
struct FiltreVariable
{
    double g = 0.1;
    double k = 1.0;
    double ic1 = 0.0;
    double ic2 = 0.0;
    void regler(double f, double q);
    /// Returns the band-pass output; `bas` and `haut` receive the low- and high-pass outputs.
    double traiter(double x, double& bas, double& haut);
};

/// Runs a cascade of sections over `x` around the circle.
void filtrerEnBoucle(Signal& x, std::vector<Sons::Biquad> chaine);
/// Runs a cascade over `x` once, from rest (for one-shots).
void filtrer(Signal& x, std::vector<Sons::Biquad> chaine);

/// Runs `traiteur(float) -> float` twice around the circle, keeping the second pass.
template <class Traiteur> void traiterEnBoucle(Signal& x, Traiteur&& traiteur)
{
    for (const float v : x)
        traiteur(v);
    for (float& v : x)
        v = traiteur(v);
}

// -- Sources -------------------------------------------------------------------------------------------------

/// n frames of the engine's coloured noise (`Sons::GenerateurBruit`), folded into a loop with an equal-power
/// crossfade and scaled to an RMS of 1.
Signal bruitEnBoucle(Sons::CouleurBruit couleur, std::size_t n, Sons::Hasard& hasard);

/// A smooth periodic curve of n frames through `points` random values in [bas, haut] (circular cubic
/// interpolation).
Signal courbe(std::size_t n, std::size_t points, Sons::Hasard& hasard, float bas, float haut);

/// A sine of `hz` rounded so that a whole number of periods fits in n frames (so it loops), starting at phase
/// `phase`.
Signal sinusEnBoucle(std::size_t n, double hz, double phase = 0.0);

// -- Grains ------------------------------------------------------------------------------------------------------

/// A water bubble: a sine rising from f0 (its pitch rises as the bubble nears the surface) and decaying at the
/// rate of a bubble of that size; `montee` is the relative rise over the decay time.
Signal bulle(double f0, double montee, double amplitude = 1.0);

/// A struck object: decaying partials (frequency, amplitude, decay time in s), with a short noise strike.
struct Partiel
{
    double frequence;
    double amplitude;
    double declin;
};
Signal frappe(const std::vector<Partiel>& partiels, double duree, Sons::Hasard& hasard, double bruitFrappe = 0.0);

/// A burst of noise through a band pass, with an attack and an exponential decay (seconds).
Signal salve(Sons::Hasard& hasard, double duree, double attaque, double declin, double centre, double q);

/// Adds `grain` × `gain` at `position`, wrapping past the end to the start.
void poser(Signal& piste, std::int64_t position, const Signal& grain, float gain);
/// The same into both channels, panned with the engine's constant-power law (`panoramique` in -1...1).
void poser(Piste& piste, std::int64_t position, const Signal& grain, float gain, float panoramique);
/// Adds without wrapping (one-shots); what runs past the end is lost.
void poserLineaire(Piste& piste, std::int64_t position, const Signal& grain, float gain, float panoramique);

// -- Space and finishing -------------------------------------------------------------------------------------

/// A small room (parallel damped combs, then all-passes, decorrelated between the channels): `taille` scales
/// the delays, `retour` the decay, `melange` the wet part. In a loop (two passes) or from rest.
void reverberer(Piste& piste, double taille, double retour, double melange, bool enBoucle);

/// Rounds off the rare peaks more than `margeDb` above the louder channel's RMS (a tanh curve, transparent well
/// below that), so that a layer levelled to the loudness target keeps its peaks under full scale.
void limiterCretes(Piste& piste, double margeDb);

/// Scales so that the louder channel's RMS is `dbfs`; a peak above 0.95 lowers the whole to it.
void niveler(Piste& piste, double dbfs);

/// Rotates a loop so that its start and end pass the loader's seam checks (no jump, no level step, no fade)
/// and no silent frame is trimmed at either end. Content that loops keeps looping under any rotation. Run it on
/// the loop at its final level: the silence threshold is an absolute level.
void tournerPourRaccord(Piste& piste);

/// Fades a one-shot in over `entree` and out over `sortie` seconds and drops its silent tail.
void finirPonctuel(Piste& piste, double entree, double sortie);

} // namespace Outils
