/*
 * Synthesises ambient soundscapes from noise, pitched tones, bubbles and struck partials, and
 * lists them in a table that a caller walks to run each recipe. A recipe fills one or two looping
 * layers and, for some ambiences, a few one-shots. Parts are brought to an RMS of 1, mixed by
 * level in dB, often given reverberation, then moved into the result. Layer sounds are placed with
 * poser; one-shots built note by note use poserLineaire. One generator is passed by reference
 * through it all, so adding, removing or moving a draw changes the later sounds of that ambience.
 */
#include "Recettes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace Outils {

namespace {

using Sons::CouleurBruit;
using Sons::Hasard;

constexpr double pi = std::numbers::pi;

// Layer lengths: the second layer is shorter and of an unrelated length, so that the two drift against each
// other and the mix does not repeat every loop.
constexpr double dureeA = 20.0;
// Started together, loops of 20 s and 13 s line up again only after 20 * 13 = 260 s, because the
// two lengths share no factor; 20 s and 10 s would repeat as a pair every 20 s. The ocean's first
// layer is 30 s long instead, which gives 30 * 13 = 390 s.
constexpr double dureeB = 13.0;

// -- Random helpers -------------------------------------------------------------------------------------------

double entre(Hasard& h, double a, double b)
{
    return h.uniforme(a, b);
}
double logEntre(Hasard& h, double a, double b)
{
    // Uniform in pitch rather than in Hz: each octave of the range is equally likely. Between 2000
    // and 8000, a draw of 0.5 gives 2000 * 4^0.5 = 4000, where a plain uniform draw would give
    // 5000. Both bounds must be above zero.
    return a * std::pow(b / a, static_cast<double>(h.unitaire()));
}
double expo(Hasard& h, double moyenne)
{
    // Inverse of the exponential distribution. Taking 1 - u keeps the logarithm away from zero for
    // draws in [0, 1); a draw of 0 gives a wait of 0. A draw of 0.5 gives 0.69 times the mean.
    return -moyenne * std::log(1.0 - static_cast<double>(h.unitaire()));
}
bool pile(Hasard& h, double probabilite)
{
    // With draws in [0, 1), a probability of 0 or less never succeeds and 1 or more always does,
    // so callers can pass a curve value without clamping it.
    return h.unitaire() < probabilite;
}
/// Mostly small values, a few large ones: how loud drops, crackles and clinks are.
float lourd(Hasard& h, double bas, double haut, double exposant)
{
    // The exponent sets how rare the loud ones are. With 0.03, 1.0 and 4, a draw of 0.5 gives 0.03
    // + 0.97 * 0.0625 = 0.09, so half the drops stay below a tenth of full strength; a draw of 0.9
    // gives 0.67. An exponent of 1 makes the draw uniform.
    return static_cast<float>(bas + (haut - bas) * std::pow(static_cast<double>(h.unitaire()), exposant));
}
float pan(Hasard& h, double largeur)
{
    return static_cast<float>(entre(h, -largeur, largeur));
}
std::int64_t image(double secondes)
{
    // Rounded to the nearest frame and signed, since a time with random jitter can fall just
    // before zero. At 48 kHz, 0.05 s is frame 2400.
    return static_cast<std::int64_t>(std::llround(secondes * fe));
}
double secondes(std::size_t n)
{
    return static_cast<double>(n) / fe;
}
float db(double decibels)
{
    // Amplitude gain, hence the 20: -6 dB gives 0.50 and -20 dB gives 0.1. Using 10 would treat
    // the levels as power and halve every step between parts.
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

/// Calls `f(frame)` at random moments, `parSeconde` on average (a Poisson process over the loop).
template <class F> void semer(std::size_t n, double parSeconde, Hasard& h, F&& f)
{
    // The waits between events are exponential, which is what makes the process Poisson: events
    // cluster and leave gaps instead of ticking evenly. The time stays below the loop's length,
    // but rounding can still give frame n: in a 20 s loop at 48 kHz, t = 19.999995 becomes 960000.
    // Callbacks that index a curve with the frame therefore take it modulo n.
    const double duree = secondes(n);
    for (double t = expo(h, 1.0 / parSeconde); t < duree; t += expo(h, 1.0 / parSeconde))
        f(image(t));
}

// -- Signal helpers -------------------------------------------------------------------------------------------

double rms(const Signal& s)
{
    // Summed in double: a loop holds close to a million samples, and a float total would lose the
    // small squares added late in the sum.
    double somme = 0;
    for (const float x : s)
        somme += static_cast<double>(x) * x;
    return s.empty() ? 0.0 : std::sqrt(somme / static_cast<double>(s.size()));
}

/// Scaled so that its louder channel has an RMS of 1: the recipes mix parts by their level in dB.
Piste unitaire(Piste p)
{
    // Both channels are divided by the same figure, the louder one's RMS, so the stereo balance
    // survives. Scaling each channel by its own RMS would pull an off-centre sound back to the
    // middle.
    const double r = std::max(rms(p.g), rms(p.d));
    // A silent signal is left as it is; dividing by its zero RMS would fill it with NaN, which
    // would then spread through the whole mix.
    if (r > 0) {
        for (float& x : p.g)
            x = static_cast<float>(x / r);
        for (float& x : p.d)
            x = static_cast<float>(x / r);
    }
    return p;
}

Signal unitaire(Signal s)
{
    const double r = rms(s);
    if (r > 0) {
        for (float& x : s)
            x = static_cast<float>(x / r);
    }
    return s;
}

/// Noise of a colour through a filter cascade, around the loop.
Signal bande(CouleurBruit couleur, std::size_t n, Hasard& h, std::vector<Sons::Biquad> chaine)
{
    // The chain is taken by value because a filter carries state from sample to sample, so each
    // call starts from the caller's untouched copy. The level is set after filtering: a narrow
    // band keeps little of the noise's energy, and without this step the dB figures in the recipes
    // would mean something different for each filter.
    Signal s = bruitEnBoucle(couleur, n, h);
    filtrerEnBoucle(s, std::move(chaine));
    return unitaire(std::move(s));
}

/// The same, independent in each channel (a wide, diffuse source).
Piste bandeStereo(CouleurBruit couleur, std::size_t n, Hasard& h, const std::vector<Sons::Biquad>& chaine)
{
    Piste p;
    // The two calls draw different noise from the same generator, which is what decorrelates the
    // channels. Copying one channel into the other would collapse the sound to the centre, which
    // is what mono does on purpose.
    p.g = bande(couleur, n, h, chaine);
    p.d = bande(couleur, n, h, chaine);
    return p;
}

Piste mono(const Signal& s)
{
    Piste p;
    p.g = s;
    p.d = s;
    return p;
}

Signal multiplie(Signal s, const Signal& courbe)
{
    // Stops at the shorter of the two; samples beyond the end of the curve keep their level
    // instead of being silenced.
    for (std::size_t i = 0; i < s.size() && i < courbe.size(); ++i)
        s[i] *= courbe[i];
    return s;
}

Signal puissance(Signal s, double exposant)
{
    // Negative values are clamped first, since a negative base with a fractional exponent gives
    // NaN. For a curve in 0...1, squaring deepens the lows and keeps the peaks: 0.5 becomes 0.25,
    // while 1 stays 1.
    for (float& x : s)
        x = static_cast<float>(std::pow(std::max(0.0f, x), exposant));
    return s;
}

/// Raised-cosine attack over `attaque`, hold, raised-cosine release over `relache`, for a note of `duree`.
double arc(double t, double duree, double attaque, double relache)
{
    // Zero outside the note, so callers may evaluate it past the end. The attack is tested first
    // and wins if the two ramps overlap. Neither division can be by zero: with an attack of 0 no t
    // passes the second test, and with a release of 0 none passes the third. For a 0.09 s note
    // with a 0.01 s attack, t = 0.005 gives 0.5.
    if (t < 0 || t > duree) return 0.0;
    if (t < attaque) return 0.5 - 0.5 * std::cos(pi * t / attaque);
    if (t > duree - relache) return 0.5 - 0.5 * std::cos(pi * (duree - t) / relache);
    return 1.0;
}

/// A tone following a pitch curve, with harmonics of given weights and an amplitude curve (both functions of
/// the time in seconds since the note's start).
Signal note(double duree, const std::function<double(double)>& frequence,
            const std::function<double(double)>& enveloppe, const std::vector<double>& harmoniques)
{
    const std::size_t n = enImages(duree);
    Signal s(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / fe;
        const double f = frequence(t);
        // The phase is accumulated from the momentary pitch. Computing sin(2 * pi * f * t)
        // directly would be wrong as soon as f moves, because a change of f would also shift all
        // the phase already elapsed, and glides and vibrato would land on the wrong pitches.
        phase += 2 * pi * f / fe;
        double v = 0;
        for (std::size_t k = 0; k < harmoniques.size(); ++k) {
            // Harmonics near half the sample rate are left out, since above it they would fold
            // back as unrelated lower tones. At 48 kHz the limit is 21.6 kHz, tested at every
            // sample because the pitch moves.
            if (static_cast<double>(k + 1) * f < 0.45 * fe)
                v += harmoniques[k] * std::sin(static_cast<double>(k + 1) * phase);
        }
        s[i] = static_cast<float>(v * enveloppe(t));
    }
    return s;
}

/// A rain drop: mostly a tick of filtered noise, sometimes a small bubble when it lands in water.
Signal goutte(Hasard& h, double fBas, double fHaut, double probaBulle)
{
    // The bubble branch uses the same frequency range as the tick, so one pair of bounds tunes
    // both: high for fine rain, low for drops on leaves.
    if (pile(h, probaBulle)) return bulle(logEntre(h, fBas, fHaut), entre(h, 0.1, 0.5));
    return salve(h, 0.005, 0.0001, entre(h, 0.0004, 0.0016), logEntre(h, fBas, fHaut), 1.2);
}

/// A layer of rain drops at `parSeconde`, spread across the stereo field.
Piste averse(std::size_t n, Hasard& h, double parSeconde, double fBas, double fHaut, double probaBulle)
{
    Piste p(n);
    // The drop rate changes the texture more than the loudness, because the sum is brought back to
    // an RMS of 1 afterwards. Loudness is set by the level given to mixer.
    semer(n, parSeconde, h, [&](std::int64_t t) {
        poser(p, t, goutte(h, fBas, fHaut, probaBulle), lourd(h, 0.03, 1.0, 4.0), pan(h, 0.9));
    });
    return unitaire(std::move(p));
}

/// Sums parts given with their level in dB.
Piste mixer(std::size_t n, std::initializer_list<std::pair<Piste, double>> parties)
{
    // The levels only compare fairly between parts that already have an RMS of 1. That is why
    // recipes often call unitaire again on a part they have just modulated or assembled from
    // single sounds. The sum itself is not normalised here.
    Piste p(n);
    for (const auto& [partie, niveau] : parties)
        p.ajouter(partie, db(niveau));
    return p;
}

/// A wind: noise through a band pass whose centre and level follow a gust curve (0...1).
Piste souffle(std::size_t n, Hasard& h, const Signal& rafales, double fBas, double fHaut, double q)
{
    Piste p;
    for (Signal* canal : {&p.g, &p.d}) {
        // Fresh noise and a fresh filter for each channel, while both follow the same gust curve:
        // the gust swells in both ears at once, but the hiss stays wide.
        Signal bruit = bruitEnBoucle(CouleurBruit::rose, n, h);
        FiltreVariable filtre;
        std::size_t i = 0;
        Signal sortie(n);
        const auto pas = [&](float x) {
            // The filter is retuned every 32 samples, about 0.7 ms at 48 kHz, which is fast enough
            // for a gust and avoids computing coefficients for each sample. With bounds of 200 and
            // 900 Hz, a gust of 0.25 centres the band at 200 + 700 * 0.25 = 375 Hz.
            if (i % 32 == 0) filtre.regler(fBas + (fHaut - fBas) * rafales[i], q);
            double bas = 0;
            double haut = 0;
            // The 0.15 floor keeps some air moving when the gust curve is near zero.
            const double y = filtre.traiter(x, bas, haut) * (0.15 + rafales[i]);
            if (++i == n) i = 0;
            return static_cast<float>(y);
        };
        // The whole loop is run once with its output dropped, only to bring the filter to the
        // state it has at the end of the loop. The index wraps back to 0, so the second pass
        // starts where the first one ended and the last sample leads into the first without a
        // click. The counter must return to 0 exactly, or the curve and the noise would drift
        // apart.
        for (const float x : bruit)
            pas(x);
        for (std::size_t j = 0; j < n; ++j)
            sortie[j] = pas(bruit[j]);
        *canal = std::move(sortie);
    }
    return unitaire(std::move(p));
}

/// Leaves rustling: high hiss with a quick flutter and tiny ticks, as strong as `intensite` (0...1).
Piste bruissement(std::size_t n, Hasard& h, const Signal& intensite, double ticksParSeconde)
{
    Piste p = bandeStereo(CouleurBruit::blanc, n, h, {passeHaut(2200), passeBas(9000)});
    // The number of points given to the curve scales with the length: 20 s * 30 = 600 points, so
    // the flutter keeps its speed in a shorter loop.
    const Signal flutter = courbe(n, static_cast<std::size_t>(secondes(n) * 30), h, 0.25f, 1.0f);
    p.moduler(multiplie(flutter, intensite));
    Piste ticks(n);
    semer(n, ticksParSeconde, h, [&](std::int64_t t) {
        // Candidate ticks come at a constant rate and are kept with a probability equal to the
        // intensity, so the ticks thicken and thin with the gust. The rate passed in is therefore
        // a ceiling, not the average heard.
        const float force = intensite[static_cast<std::size_t>(t) % n];
        if (pile(h, force)) {
            poser(ticks, t, salve(h, 0.004, 0.0001, entre(h, 0.0003, 0.001), logEntre(h, 2500, 7000), 1.0),
                  lourd(h, 0.1, 1.0, 3.0), pan(h, 1.0));
        }
    });
    // Levelling removes the overall size of the intensity curve and keeps its shape: a curve
    // halved throughout gives the same hiss level. How loud the leaves are is decided in mixer.
    Piste resultat = unitaire(std::move(p));
    resultat.ajouter(unitaire(std::move(ticks)), db(-4));
    return unitaire(std::move(resultat));
}

// -- Birds and other calls ---------------------------------------------------------------------------------------

/// A short chirp sweeping from `de` to `a` Hz.
Signal pepiement(double duree, double de, double a)
{
    // The sweep is linear in Hz. The attack takes 20 % of the chirp and the release 40 %, so
    // chirps of different lengths keep the same outline and never start or stop on a step.
    return note(
        duree, [=](double t) { return de + (a - de) * t / duree; },
        [=](double t) { return arc(t, duree, duree * 0.2, duree * 0.4); }, {1.0, 0.08});
}

/// "Tea-cher tea-cher": a high and a lower note, repeated.
Piste mesange(Hasard& h)
{
    Piste p(enImages(1.8));
    const double haut = entre(h, 5600, 6400);
    const double bas = entre(h, 3600, 4100);
    // Three or four pairs. The fourth starts at 0.05 + 3 * 0.36 = 1.13 s and its low note ends at
    // 1.38 s, inside the 1.8 s buffer. The two pitches are drawn once, outside the loop, so that
    // the phrase repeats like one bird's song.
    const int paires = 3 + static_cast<int>(h.unitaire() * 2);
    for (int k = 0; k < paires; ++k) {
        const double t0 = 0.05 + k * 0.36;
        poserLineaire(p, image(t0),
                      note(
                          0.09, [=](double t) { return haut - 600 * t / 0.09; },
                          [](double t) { return arc(t, 0.09, 0.01, 0.03); }, {1.0, 0.05}),
                      0.9f, 0);
        poserLineaire(p, image(t0 + 0.14),
                      note(
                          0.11, [=](double t) { return bas + 150 * std::sin(pi * t / 0.11); },
                          [](double t) { return arc(t, 0.11, 0.01, 0.04); }, {1.0, 0.1}),
                      1.0f, 0);
    }
    return p;
}

/// A fluted song of gliding notes with vibrato, ending in a twitter.
Piste merle(Hasard& h)
{
    Piste p(enImages(3.0));
    double t0 = 0.05;
    const int notes = 5 + static_cast<int>(h.unitaire() * 3);
    for (int k = 0; k < notes; ++k) {
        const double duree = entre(h, 0.09, 0.26);
        const double f1 = entre(h, 1300, 2700);
        const double f2 = f1 * entre(h, 0.8, 1.25);
        const double vibrato = entre(h, 0, 60);
        // Each note glides from its own pitch to another at 0.8 to 1.25 times that pitch, with a
        // vibrato 28 times a second, up to 60 Hz deep. The start time then moves on by the note's
        // length plus a gap, so notes do not overlap.
        poserLineaire(p, image(t0),
                      note(
                          duree,
                          [=](double t) { return f1 + (f2 - f1) * t / duree + vibrato * std::sin(2 * pi * 28 * t); },
                          [=](double t) { return arc(t, duree, 0.02, 0.05); }, {1.0, 0.25, 0.06}),
                      static_cast<float>(entre(h, 0.6, 1.0)), 0);
        t0 += duree + entre(h, 0.03, 0.12);
    }
    for (int k = 0; k < 6; ++k) {
        poserLineaire(p, image(t0), pepiement(0.03, entre(h, 6000, 7500), entre(h, 4000, 5000)), 0.5f, 0);
        t0 += 0.055;
    }
    return p;
}

/// A fast trill of descending chirps.
Piste fauvette(Hasard& h)
{
    Piste p(enImages(2.2));
    const int chirps = 20 + static_cast<int>(h.unitaire() * 8);
    double t0 = 0.05;
    for (int k = 0; k < chirps; ++k) {
        // The trill falls and speeds up as it goes: pitches sink from full value to about three
        // quarters, and the spacing shrinks from 62 ms to about 48 ms. With at most 27 chirps it
        // lasts about 1.5 s, which leaves the end of the buffer for the reverberation.
        const double descente = 1.0 - 0.25 * k / chirps;
        poserLineaire(p, image(t0), pepiement(0.028, 6500 * descente, 3600 * descente),
                      static_cast<float>(0.6 + 0.4 * std::sin(pi * k / chirps)), 0);
        t0 += 0.062 - 0.015 * k / chirps;
    }
    return p;
}

/// The cuckoo's falling third, twice.
Piste coucou(Hasard& h)
{
    Piste p(enImages(2.2));
    const double f = entre(h, 740, 800);
    for (int k = 0; k < 2; ++k) {
        const double t0 = 0.05 + k * 0.95;
        poserLineaire(
            p, image(t0),
            note(
                0.2, [=](double) { return f; }, [](double t) { return arc(t, 0.2, 0.03, 0.08); }, {1.0, 0.12, 0.04}),
            1.0f, 0);
        // The second note is at 0.84 of the first, very near three semitones down (2^(-3/12) =
        // 0.841), and sags by about 3 Hz as it is held.
        poserLineaire(p, image(t0 + 0.32),
                      note(
                          0.32, [=](double t) { return f * 0.84 - 10 * t; },
                          [](double t) { return arc(t, 0.32, 0.03, 0.15); }, {1.0, 0.12, 0.04}),
                      0.9f, 0);
    }
    return p;
}

/// A gull's "kee-ow" calls: a harsh harmonic tone rising then falling.
Piste goeland(Hasard& h, int cris)
{
    Piste p(enImages(0.2 + 0.55 * cris));
    for (int k = 0; k < cris; ++k) {
        const double duree = entre(h, 0.32, 0.45);
        const double sommet = entre(h, 1500, 1900);
        Signal cri = note(
            duree,
            [=](double t) {
                // The pitch climbs from 0.85 to 1.0 of its summit in the first 15 % of the cry,
                // then falls to 0.55. Both formulas give exactly the summit at u = 0.15, so there
                // is no jump where they meet. The 70 Hz ripple in the envelope supplies the
                // harshness.
                const double u = t / duree;
                return u < 0.15 ? sommet * (0.85 + u) : sommet * (1.0 - 0.45 * (u - 0.15) / 0.85);
            },
            [=](double t) { return arc(t, duree, 0.02, 0.12) * (1.0 - 0.35 * std::sin(2 * pi * 70 * t)); },
            {0.5, 1.0, 0.7, 0.45, 0.3, 0.15, 0.1});
        // Starts are spread by at least 0.5 s and a cry lasts at most 0.45 s. With three cries the
        // last one ends by 0.05 + 2 * 0.6 + 0.45 = 1.70 s, within the 1.85 s buffer.
        poserLineaire(p, image(0.05 + k * entre(h, 0.5, 0.6)), cri, 1.0f, 0);
    }
    return p;
}

/// The tawny owl's hoot: a long note, a pause, then a quavering one.
Piste chouette(Hasard& h)
{
    Piste p(enImages(3.2));
    const double f = entre(h, 400, 440);
    // Builds one hoot around the shared pitch, so the three notes sound like the same bird. A
    // tremolo of 0 leaves the envelope alone; 0.35 makes it waver between 0.65 and 1 eleven times
    // a second, which gives the quaver of the last note.
    const auto hou = [&](double duree, double chute, double tremolo) {
        return note(
            duree, [=](double t) { return f - chute * t / duree + 6 * std::sin(2 * pi * 7 * t); },
            [=](double t) {
                return arc(t, duree, 0.06, duree * 0.5) * (1.0 - tremolo * (0.5 + 0.5 * std::sin(2 * pi * 11 * t)));
            },
            {1.0, 0.18, 0.05});
    };
    poserLineaire(p, image(0.05), hou(0.45, 30, 0.0), 1.0f, 0);
    poserLineaire(p, image(1.3), hou(0.12, 10, 0.0), 0.6f, 0);
    poserLineaire(p, image(1.5), hou(1.0, 60, 0.35), 0.9f, 0);
    return p;
}

/// A frog's pulsed croaks: a buzzy glottal train through two formants.
Piste grenouille(Hasard& h)
{
    Piste p(enImages(1.4));
    for (int k = 0; k < 2; ++k) {
        const double t0 = 0.05 + k * entre(h, 0.55, 0.7);
        // A croak is two pulses of sound, 70 ms then 110 ms, starting 0.1 s apart, so 30 ms of
        // silence separates them.
        for (int s = 0; s < 2; ++s) {
            const double duree = s == 0 ? 0.07 : 0.11;
            const std::size_t n = enImages(duree);
            Signal buzz(n, 0.0f);
            const double f0 = entre(h, 190, 240);
            double phase = 0;
            for (std::size_t i = 0; i < n; ++i) {
                phase += f0 / fe;
                // One unit impulse for each period: at 200 Hz and 48 kHz, one every 240 samples.
                // Subtracting 1 instead of resetting to 0 keeps the leftover fraction, so the
                // average pitch stays exact although impulses fall on whole samples.
                if (phase >= 1) {
                    phase -= 1;
                    buzz[i] = 1.0f;
                }
            }
            Signal f1 = buzz;
            Signal f2 = buzz;
            filtrer(f1, {passeBande(entre(h, 900, 1100), 6)});
            filtrer(f2, {passeBande(entre(h, 2000, 2400), 8)});
            for (std::size_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / fe;
                // The envelope is applied after the band passes, so it also fades their ringing;
                // shaping the impulses first would leave that ringing cut off at the end of the
                // buffer.
                buzz[i] = static_cast<float>((f1[i] + 0.5 * f2[i]) * arc(t, duree, 0.01, 0.03));
            }
            poserLineaire(p, image(t0 + s * 0.1), buzz, 1.0f, 0);
        }
    }
    return p;
}

// -- The ambiences ----------------------------------------------------------------------------------------------

AmbianceGeneree pluieLegere(Hasard& h)
{
    AmbianceGeneree a{"pluie-legere", {}, {}};
    const std::size_t na = enImages(dureeA);
    // Two parts make the rain: a continuous hiss for the many drops too far away to tell apart,
    // and separate drops on top. The hiss alone sounds like static, and the drops alone sound
    // sparse.
    const Piste souffle = bandeStereo(CouleurBruit::rose, na, h, {passeHaut(500), passeBas(8000)});
    const Piste gouttes = averse(na, h, 320, 2200, 8000, 0.25);
    Piste coucheA = mixer(na, {{souffle, 0}, {gouttes, -2}});
    reverberer(coucheA, 1.2, 0.7, 0.15, true);
    a.couches.push_back(std::move(coucheA));

    const std::size_t nb = enImages(dureeB);
    const Piste feuilles = averse(nb, h, 110, 700, 2200, 0.1);
    Piste fond = bandeStereo(CouleurBruit::rose, nb, h, {passeHaut(300), passeBas(3500)});
    fond.moduler(courbe(nb, 6, h, 0.6f, 1.0f));
    Piste coucheB = mixer(nb, {{fond, 0}, {feuilles, -1}});
    reverberer(coucheB, 1.5, 0.75, 0.25, true);
    a.couches.push_back(std::move(coucheB));

    // Drips from a gutter.
    Piste gouttieres(enImages(2.4));
    double t = 0.05;
    for (int k = 0; k < 5; ++k) {
        // Drips are 0.25 to 0.5 s apart, so the fifth starts by 0.05 + 4 * 0.5 = 2.05 s, inside
        // the 2.4 s buffer.
        poserLineaire(gouttieres, image(t), bulle(entre(h, 700, 1300), entre(h, 0.6, 1.2)), lourd(h, 0.5, 1.0, 1.0), 0);
        t += entre(h, 0.25, 0.5);
    }
    reverberer(gouttieres, 1.0, 0.7, 0.25, false);
    a.ponctuels.push_back(std::move(gouttieres));

    // One heavy drop into a puddle.
    Piste flaque(enImages(1.0));
    poserLineaire(flaque, image(0.02), salve(h, 0.04, 0.0005, 0.008, 3000, 0.8), 0.4f, 0);
    poserLineaire(flaque, image(0.025), bulle(850, 0.9), 1.0f, 0);
    reverberer(flaque, 1.0, 0.7, 0.25, false);
    a.ponctuels.push_back(std::move(flaque));

    // A flurry of drops on a leaf close by.
    Piste rafale(enImages(1.2));
    for (int k = 0; k < 14; ++k) {
        poserLineaire(rafale, image(entre(h, 0.02, 0.9)),
                      salve(h, 0.02, 0.0002, entre(h, 0.003, 0.008), entre(h, 1200, 2600), 2.0),
                      lourd(h, 0.3, 1.0, 2.0), 0);
    }
    reverberer(rafale, 1.0, 0.7, 0.2, false);
    a.ponctuels.push_back(std::move(rafale));
    return a;
}

AmbianceGeneree pluieToit(Hasard& h)
{
    AmbianceGeneree a{"pluie-toit", {}, {}};
    const std::size_t na = enImages(dureeA);
    Piste tapotis(na);
    // At 900 hits a second single drops blur into a patter. The low, fairly resonant bursts
    // between 400 and 1800 Hz suggest the roof being struck, where the light rain uses higher and
    // shorter ticks.
    semer(na, 900, h, [&](std::int64_t t) {
        poser(tapotis, t, salve(h, 0.02, 0.0002, entre(h, 0.003, 0.01), logEntre(h, 400, 1800), entre(h, 1.5, 3.0)),
              lourd(h, 0.05, 1.0, 3.0), pan(h, 0.8));
    });
    tapotis = unitaire(std::move(tapotis));
    const Piste grondement = bandeStereo(CouleurBruit::brun, na, h, {passeBas(250)});
    const Piste sifflement = bandeStereo(CouleurBruit::rose, na, h, {passeHaut(1000), passeBas(5000)});
    Piste coucheA = mixer(na, {{tapotis, 0}, {grondement, -8}, {sifflement, -9}});
    reverberer(coucheA, 0.6, 0.75, 0.25, true);
    a.couches.push_back(std::move(coucheA));

    // The gutter: a trickle of small bubbles and a drip from the eaves, regular enough to be one.
    const std::size_t nb = enImages(dureeB);
    Piste filet(nb);
    semer(nb, 70, h, [&](std::int64_t t) {
        // The offset moves the trickle to positions between -0.7 and -0.1, while the drip below
        // sits at 0.5 on the other side, so the two are heard as separate things.
        poser(filet, t, bulle(logEntre(h, 500, 1500), entre(h, 0.2, 0.6)), lourd(h, 0.1, 1.0, 2.0), pan(h, 0.3) - 0.4f);
    });
    const int gouttesAvantToit = 10;
    for (int k = 0; k < gouttesAvantToit; ++k) {
        // Ten drips in 13 s, one each 1.3 s, with up to 50 ms of jitter so the beat is not
        // mechanical. Their strength of 1.5 to 2.5 stands above the trickle's maximum of 1. The
        // first can land just before frame 0, so poser is given a negative position at times.
        poser(filet, image(k * dureeB / gouttesAvantToit + entre(h, -0.05, 0.05)), bulle(entre(h, 900, 1100), 0.9),
              lourd(h, 1.5, 2.5, 1.0), 0.5f);
    }
    filet = unitaire(std::move(filet));
    const Piste fond = bandeStereo(CouleurBruit::rose, nb, h, {passeHaut(200), passeBas(3000)});
    Piste coucheB = mixer(nb, {{fond, -4}, {filet, 0}});
    reverberer(coucheB, 0.8, 0.7, 0.2, true);
    a.couches.push_back(std::move(coucheB));
    return a;
}

/// Thunder: a rolling series of low bursts, with a crack first when it is close.
Piste tonnerre(Hasard& h, double duree, bool proche, double coupure)
{
    // The two extra seconds hold the end of the roll: the fade below reaches zero 0.8 s after the
    // nominal duration, and the remaining 1.2 s is room for the reverberation's tail.
    const std::size_t n = enImages(duree + 2.0);
    Piste p(n);
    Signal enveloppeBasse(n, 0.0f);
    Signal enveloppeMedium(n, 0.0f);
    // A dozen or so bursts of very different strengths, so that the roll rumbles rather than hisses.
    const int salves = 12 + static_cast<int>(h.unitaire() * 6);
    for (int k = 0; k < salves; ++k) {
        // Bursts crowd at the start and thin out as the roll goes away.
        const double t0 = (proche ? 0.05 : 0.3) + duree * 0.85 * std::pow(static_cast<double>(h.unitaire()), 1.6);
        const double attaque = entre(h, 0.02, proche ? 0.1 : 0.3);
        const double declin = entre(h, 0.1, 0.45);
        // Later bursts are weaker, and the random power makes strong ones rare. For a close 3 s
        // roll with draws of 0.5, the start is 0.05 + 2.55 * 0.33 = 0.89 s and the force is
        // exp(-0.59) * 0.35 = 0.20.
        const double force = std::exp(-(t0 / duree) * 2.0) * std::pow(static_cast<double>(h.unitaire()), 1.5);
        for (std::size_t i = static_cast<std::size_t>(image(t0)); i < n; ++i) {
            const double t = static_cast<double>(i) / fe - t0;
            const double e = force * (t < attaque ? t / attaque : std::exp(-(t - attaque) / declin));
            // A burst is dropped once it is inaudible, to avoid running each decay to the end of
            // the buffer. The test on the attack is needed because the envelope also starts from
            // zero, and without it the loop would stop at its first sample.
            if (e < 1e-4 && t > attaque) break;
            enveloppeBasse[i] += static_cast<float>(e);
            // Squaring makes the brighter band fall twice as fast as the low one and keeps it to
            // the peaks: at e = 0.5 it gets 0.25. Distant thunder has only 30 % of it, since air
            // dulls sound over distance.
            enveloppeMedium[i] += static_cast<float>(e * e * (proche ? 1.0 : 0.3));
        }
    }
    for (Signal* canal : {&p.g, &p.d}) {
        // Both channels share the envelopes but have their own noise, so the bursts coincide while
        // the rumble stays wide. The low pass is applied twice for a steeper cut.
        Signal basse = bruitEnBoucle(CouleurBruit::brun, n, h);
        filtrer(basse, {passeBas(coupure), passeBas(coupure)});
        Signal medium = bruitEnBoucle(CouleurBruit::rose, n, h);
        filtrer(medium, {passeBande(coupure * 2.5, 0.7)});
        for (std::size_t i = 0; i < n; ++i) {
            (*canal)[i] = static_cast<float>(3.0 * basse[i] * enveloppeBasse[i] + 0.8 * medium[i] * enveloppeMedium[i]);
        }
    }
    if (proche) {
        Signal crac = salve(h, 0.25, 0.002, 0.05, 2500, 0.4);
        poserLineaire(p, image(0.05), crac, 0.8f, pan(h, 0.3));
    }
    // Fade the far end so that the roll dies away inside the one-shot.
    for (std::size_t i = 0; i < n; ++i) {
        // Gain is 1 up to the nominal duration, then falls in a straight line to 0 over 0.8 s; max
        // holds it at 0 for the silent rest. Reverberation comes after, so that its tail is not
        // cut by this fade.
        const double t = static_cast<double>(i) / fe;
        const auto fin = static_cast<float>(t < duree ? 1.0 : std::max(0.0, 1.0 - (t - duree) / 0.8));
        p.g[i] *= fin;
        p.d[i] *= fin;
    }
    reverberer(p, 2.5, 0.86, 0.35, false);
    return p;
}

AmbianceGeneree orage(Hasard& h)
{
    AmbianceGeneree a{"orage", {}, {}};
    const std::size_t na = enImages(dureeA);
    const Piste souffle = bandeStereo(CouleurBruit::rose, na, h, {passeHaut(300), passeBas(10000)});
    const Piste gouttes = averse(na, h, 650, 1200, 8000, 0.15);
    Piste coucheA = mixer(na, {{souffle, 0}, {gouttes, -3}});
    reverberer(coucheA, 1.5, 0.75, 0.2, true);
    a.couches.push_back(std::move(coucheA));

    // Far thunder rolling on, under the rain.
    const std::size_t nb = enImages(dureeB);
    Piste roulement = bandeStereo(CouleurBruit::brun, nb, h, {passeBas(110), passeBas(110)});
    // Squaring a curve that runs from 0.1 to 1 stretches it to 0.01 to 1, a range of 40 dB, so the
    // thunder recedes almost to nothing and returns. It is levelled again in the mix because this
    // changes its RMS.
    roulement.moduler(puissance(courbe(nb, 9, h, 0.1f, 1.0f), 2.0));
    const Piste pluieLointaine = bandeStereo(CouleurBruit::rose, nb, h, {passeHaut(400), passeBas(6000)});
    Piste coucheB = mixer(nb, {{unitaire(std::move(roulement)), 0}, {pluieLointaine, -8}});
    a.couches.push_back(std::move(coucheB));

    a.ponctuels.push_back(tonnerre(h, 3.0, true, 180));
    a.ponctuels.push_back(tonnerre(h, 3.2, false, 110));
    a.ponctuels.push_back(tonnerre(h, 2.6, false, 150));
    return a;
}

/// Waves on a beach: each rises as a darkening swell, breaks brightly and washes back as fizzing foam.
Piste vagues(std::size_t n, Hasard& h, int nombre)
{
    Signal houle(n, 0.0f);
    Signal ecume(n, 0.0f);
    double t0 = entre(h, 0, 2);
    // The average spacing: three waves in 30 s are 10 s apart, give or take 15 %. A wave lasts
    // from 5.7 to 8.4 s, and the last one can run past the end of the loop, which is why poser is
    // used to lay it down.
    const double periode = secondes(n) / nombre;
    for (int k = 0; k < nombre; ++k) {
        const double montee = entre(h, 2.2, 3.4);
        const double lavage = entre(h, 3.5, 5.0);
        const double force = entre(h, 0.7, 1.0);
        Signal forme(enImages(montee + lavage));
        Signal mousse(forme.size());
        for (std::size_t i = 0; i < forme.size(); ++i) {
            const double t = static_cast<double>(i) / fe;
            // The swell rises as a square curve to its crest at the end of the rise, then decays.
            // Both formulas give 1 there, so the level is continuous. The foam below starts only
            // at the crest, at full strength, and fades more slowly, so it outlasts the swell.
            const double v = t < montee ? std::pow(t / montee, 2.0) : std::exp(-(t - montee) / (lavage * 0.35));
            // The wash dies away to nothing by the grain's end, so no step is left in the hiss.
            const double fin = std::min(1.0, (montee + lavage - t) / (0.3 * lavage));
            forme[i] = static_cast<float>(force * v * fin);
            mousse[i] = static_cast<float>(t < montee ? 0.0 : force * std::exp(-(t - montee) / (lavage * 0.5)) * fin);
        }
        poser(houle, image(t0), forme, 1.0f);
        poser(ecume, image(t0), mousse, 1.0f);
        t0 += periode * entre(h, 0.85, 1.15);
    }
    Piste p;
    for (Signal* canal : {&p.g, &p.d}) {
        Signal bruit = bruitEnBoucle(CouleurBruit::rose, n, h);
        Signal fizz = bruitEnBoucle(CouleurBruit::blanc, n, h);
        FiltreVariable filtre;
        Sons::Biquad hautFizz = passeHaut(3000);
        std::size_t i = 0;
        const auto pas = [&](float x, float y) {
            // Overlapping waves can add up to more than 1, so the swell is capped before it drives
            // the filter. The cutoff goes from 250 Hz in the calm to 1380 Hz at 0.5 and 3450 Hz at
            // the crest, which is what makes the break sound bright.
            const double s = std::min(1.0f, houle[i]);
            if (i % 32 == 0) filtre.regler(250 + 3200 * std::pow(s, 1.5), 0.6);
            double bas = 0;
            double haut = 0;
            filtre.traiter(x, bas, haut);
            // The band pass result is ignored and the low output is used. The hiss filter is run
            // on each sample even where the foam is zero, so that its state follows the noise
            // without gaps.
            const double v = bas * (0.12 + s) + 0.35 * hautFizz.traiter(y) * ecume[i];
            if (++i == n) i = 0;
            return static_cast<float>(v);
        };
        // A dry run that settles both filters before the pass that is kept, so that the end of the
        // loop joins its start. The counter is back at 0 after exactly n calls.
        for (std::size_t j = 0; j < n; ++j)
            pas(bruit[j], fizz[j]);
        Signal sortie(n);
        for (std::size_t j = 0; j < n; ++j)
            sortie[j] = pas(bruit[j], fizz[j]);
        *canal = std::move(sortie);
    }
    return unitaire(std::move(p));
}

AmbianceGeneree ocean(Hasard& h)
{
    AmbianceGeneree a{"ocean", {}, {}};
    const std::size_t na = enImages(30.0);
    Piste coucheA = vagues(na, h, 3);
    reverberer(coucheA, 1.8, 0.75, 0.15, true);
    a.couches.push_back(std::move(coucheA));

    const std::size_t nb = enImages(dureeB);
    Piste ressac = bandeStereo(CouleurBruit::brun, nb, h, {passeBas(500)});
    ressac.moduler(courbe(nb, 5, h, 0.5f, 1.0f));
    const Piste lointain = bandeStereo(CouleurBruit::rose, nb, h, {passeBas(900)});
    a.couches.push_back(mixer(nb, {{unitaire(std::move(ressac)), 0}, {lointain, -5}}));

    Piste cri = goeland(h, 3);
    reverberer(cri, 1.6, 0.7, 0.2, false);
    a.ponctuels.push_back(std::move(cri));

    // One wave breaking close by: start from the calm between two waves, keep the swell, the break and the wash.
    Piste deferlante = vagues(enImages(9.0), h, 1);
    // The calm is found as the quietest 0.1 s block of the left channel, which is enough because
    // both channels share the same swell. The wave lasts at most 8.4 s of the 9 s, so there is at
    // least 0.6 s without one. A remainder shorter than a block is not examined.
    const std::size_t bloc = enImages(0.1);
    std::size_t calme = 0;
    double energieMin = 1e300;
    for (std::size_t debut = 0; debut + bloc <= deferlante.taille(); debut += bloc) {
        double e = 0;
        for (std::size_t i = debut; i < debut + bloc; ++i)
            e += static_cast<double>(deferlante.g[i]) * deferlante.g[i];
        if (e < energieMin) {
            energieMin = e;
            calme = debut;
        }
    }
    // The two channels must turn by the same amount, or the wave would break at different times in
    // each ear. Turning the buffer does not create a click at the old end, because it was
    // generated as a loop.
    std::rotate(deferlante.g.begin(), deferlante.g.begin() + static_cast<std::ptrdiff_t>(calme), deferlante.g.end());
    std::rotate(deferlante.d.begin(), deferlante.d.begin() + static_cast<std::ptrdiff_t>(calme), deferlante.d.end());
    // A long wave can still be washing back when it is cut at 6.5 s, hence the generous 1.2 s
    // given to finirPonctuel just below.
    deferlante.g.resize(enImages(6.5));
    deferlante.d.resize(enImages(6.5));
    finirPonctuel(deferlante, 0.3, 1.2);
    a.ponctuels.push_back(std::move(deferlante));

    Piste criLointain = goeland(h, 2);
    // Losing the treble and getting more reverberation than the first cry is what places this gull
    // further away; lowering its level would not help, as one-shots are levelled when written.
    for (Signal* canal : {&criLointain.g, &criLointain.d})
        filtrer(*canal, {passeBas(2500)});
    reverberer(criLointain, 2.0, 0.8, 0.45, false);
    a.ponctuels.push_back(std::move(criLointain));
    return a;
}

/// Babbling water: a crowd of bubbles in bursts, over a moving hiss.
Piste clapotis(std::size_t n, Hasard& h, double parSeconde, double fBas, double fHaut)
{
    const Signal bouillons = courbe(n, static_cast<std::size_t>(secondes(n) * 3), h, 0.1f, 1.0f);
    Piste p(n);
    semer(n, parSeconde, h, [&](std::int64_t t) {
        // Bubbles are thinned by a curve that varies about three times a second, so they come in
        // gushes. At most the full rate is reached, and at the curve's floor of 0.1 only a tenth
        // of the candidates sound.
        if (pile(h, bouillons[static_cast<std::size_t>(t) % n])) {
            poser(p, t, bulle(logEntre(h, fBas, fHaut), entre(h, 0.1, 0.5)), lourd(h, 0.1, 1.0, 2.5), pan(h, 0.8));
        }
    });
    return unitaire(std::move(p));
}

AmbianceGeneree ruisseau(Hasard& h)
{
    AmbianceGeneree a{"ruisseau", {}, {}};
    const std::size_t na = enImages(dureeA);
    const Piste bulles = clapotis(na, h, 420, 350, 2200);
    Piste eau = bandeStereo(CouleurBruit::rose, na, h, {passeBande(1500, 0.5)});
    // About eight points a second, 160 over the layer, so the hiss shimmers at the pace of running
    // water instead of swelling like wind.
    eau.moduler(courbe(na, static_cast<std::size_t>(dureeA * 8), h, 0.6f, 1.0f));
    Piste coucheA = mixer(na, {{bulles, 0}, {eau, -6}});
    reverberer(coucheA, 1.0, 0.6, 0.12, true);
    a.couches.push_back(std::move(coucheA));

    const std::size_t nb = enImages(dureeB);
    const Piste gargouillis = clapotis(nb, h, 60, 150, 550);
    const Piste courant = bandeStereo(CouleurBruit::brun, nb, h, {passeBas(400)});
    Piste coucheB = mixer(nb, {{gargouillis, 0}, {courant, -7}});
    reverberer(coucheB, 1.0, 0.6, 0.12, true);
    a.couches.push_back(std::move(coucheB));
    return a;
}

AmbianceGeneree cascade(Hasard& h)
{
    AmbianceGeneree a{"cascade", {}, {}};
    const std::size_t na = enImages(dureeA);
    // The bell filter adds body around 700 Hz. The modulation stays between 0.8 and 1, fast and
    // shallow: a waterfall is turbulent but never pauses.
    Piste chute = bandeStereo(CouleurBruit::rose, na, h, {passeBas(6000), cloche(700, 0.8, 4)});
    chute.moduler(courbe(na, static_cast<std::size_t>(dureeA * 20), h, 0.8f, 1.0f));
    const Piste grondement = bandeStereo(CouleurBruit::brun, na, h, {passeBas(200)});
    Piste coucheA = mixer(na, {{unitaire(std::move(chute)), 0}, {grondement, -3}});
    reverberer(coucheA, 1.6, 0.7, 0.2, true);
    a.couches.push_back(std::move(coucheA));

    const std::size_t nb = enImages(dureeB);
    const Piste eclaboussures = clapotis(nb, h, 900, 1000, 5000);
    const Piste embruns = bandeStereo(CouleurBruit::blanc, nb, h, {passeHaut(4000)});
    Piste coucheB = mixer(nb, {{eclaboussures, 0}, {embruns, -6}});
    reverberer(coucheB, 1.2, 0.6, 0.15, true);
    a.couches.push_back(std::move(coucheB));
    return a;
}

AmbianceGeneree ventArbres(Hasard& h)
{
    AmbianceGeneree a{"vent-arbres", {}, {}};
    const std::size_t na = enImages(dureeA);
    // Gusts: a slow curve, sharpened so that calm spells alternate with swells.
    const Signal rafales = puissance(courbe(na, 10, h, 0.05f, 1.0f), 2.0);
    const Piste vent = souffle(na, h, rafales, 200, 900, 0.8);
    // The leaves answer the gust a moment after it arrives.
    Signal retard(na);
    // The leaves at frame i follow the gust of 0.4 s earlier, 19200 frames at 48 kHz. Adding na
    // before subtracting keeps the unsigned index from going below zero, and the modulo takes the
    // first 0.4 s from the end of the loop, so the delayed curve loops as well.
    for (std::size_t i = 0; i < na; ++i)
        retard[i] = rafales[(i + na - enImages(0.4)) % na];
    const Piste feuilles = bruissement(na, h, retard, 500);
    Piste coucheA = mixer(na, {{vent, 0}, {feuilles, -3}});
    reverberer(coucheA, 1.4, 0.7, 0.15, true);
    a.couches.push_back(std::move(coucheA));

    const std::size_t nb = enImages(dureeB);
    // A narrower range than the first layer's, and not squared, so this wind stays in the
    // background and fills the calm spells between gusts.
    const Signal calme = courbe(nb, 4, h, 0.3f, 0.7f);
    const Piste fond = souffle(nb, h, calme, 150, 450, 0.7);
    const Piste froissement = bruissement(nb, h, courbe(nb, 8, h, 0.1f, 0.5f), 150);
    a.couches.push_back(mixer(nb, {{fond, 0}, {froissement, -6}}));
    return a;
}

AmbianceGeneree foretJour(Hasard& h)
{
    AmbianceGeneree a{"foret-jour", {}, {}};
    const std::size_t na = enImages(dureeA);
    const Signal brise = courbe(na, 5, h, 0.1f, 0.5f);
    const Piste feuillage = bruissement(na, h, brise, 120);
    const Piste air = souffle(na, h, brise, 200, 500, 0.7);
    // Distant birds all around, small and far.
    Piste oiseaux(na);
    semer(na, 3.0, h, [&](std::int64_t t) {
        const int chirps = 1 + static_cast<int>(h.unitaire() * 4);
        const double f = entre(h, 2500, 6000);
        const float cote = pan(h, 1.0);
        for (int k = 0; k < chirps; ++k) {
            // A group of one to four chirps, 90 ms apart, shares a pitch and a position so that it
            // is heard as one bird. Each chirp then varies a little around that pitch. The last
            // ones can pass the end of the loop, so they rely on poser.
            poser(oiseaux, t + image(k * 0.09),
                  pepiement(entre(h, 0.02, 0.06), f * entre(h, 0.9, 1.2), f * entre(h, 0.7, 1.0)),
                  lourd(h, 0.2, 1.0, 2.0), cote);
        }
    });
    for (Signal* canal : {&oiseaux.g, &oiseaux.d})
        filtrerEnBoucle(*canal, {passeBas(5500)});
    Piste coucheA = mixer(na, {{feuillage, -12}, {air, -14}, {unitaire(std::move(oiseaux)), 0}});
    reverberer(coucheA, 2.0, 0.8, 0.3, true);
    a.couches.push_back(std::move(coucheA));

    // The deeper wood: a wood pigeon cooing, a woodpecker drumming far off, a low breath of air.
    const std::size_t nb = enImages(dureeB);
    Piste bois(nb);
    {
        const double t0 = entre(h, 0.5, 2.0);
        const double f = entre(h, 420, 480);
        // "Hoo-HOO-hoo, hoo-hoo": the phrase of the wood pigeon.
        const std::array<std::pair<double, double>, 5> phrase{
            {{0.0, 0.6}, {0.45, 1.0}, {1.0, 0.7}, {1.55, 0.6}, {1.95, 0.5}}};
        // The phrase is sung twice, 2.8 s apart. At the latest it ends at 2.0 + 2.8 + 1.95 + 0.32
        // = 7.07 s, about when the woodpecker may start.
        for (int r = 0; r < 2; ++r) {
            for (const auto& [debut, force] : phrase) {
                const double duree = 0.32;
                poser(bois, image(t0 + r * 2.8 + debut),
                      note(
                          duree, [=](double t) { return f * (1.0 + 0.05 * std::sin(pi * t / duree)); },
                          [=](double t) { return arc(t, duree, 0.08, 0.14); }, {1.0, 0.1}),
                      static_cast<float>(force), 0.6f);
            }
        }
    }
    for (int r = 0; r < 2; ++r) {
        // The two drum rolls start near 7 s and 10.2 s. At 17 blows a second and no more than 21
        // blows, a roll takes under 1.3 s, so the second ends before 12 s and stays clear of the
        // 13 s loop point. The blows weaken from 0.5 towards 0.2.
        const double t0 = 7.0 + r * 3.2 + entre(h, 0, 0.5);
        const int coups = 16 + static_cast<int>(h.unitaire() * 6);
        for (int k = 0; k < coups; ++k) {
            poser(bois, image(t0 + k / 17.0),
                  frappe({{entre(h, 900, 1000), 1.0, 0.012}, {2100, 0.5, 0.006}, {380, 0.6, 0.02}}, 0.06, h, 0.3),
                  static_cast<float>(0.5 - 0.3 * k / coups), -0.5f);
        }
    }
    const Piste sousBois = bandeStereo(CouleurBruit::rose, nb, h, {passeHaut(150), passeBas(1200)});
    Piste coucheB = mixer(nb, {{unitaire(std::move(bois)), 0}, {sousBois, -12}});
    reverberer(coucheB, 2.2, 0.82, 0.35, true);
    a.couches.push_back(std::move(coucheB));

    // The braces guarantee that the four songs are drawn from left to right, so their order here
    // is part of what fixes the result. The elements of the list are constant, so each is copied
    // before reverberation changes it.
    for (Piste chant : {mesange(h), merle(h), fauvette(h), coucou(h)}) {
        reverberer(chant, 2.0, 0.78, 0.25, false);
        a.ponctuels.push_back(std::move(chant));
    }
    return a;
}

/// Crickets: each a steady carrier near 4-5 kHz pulsed in chirps, at a period that divides the loop.
Piste grillons(std::size_t n, Hasard& h, int nombre, double niveauMin)
{
    Piste p(n);
    for (int c = 0; c < nombre; ++c) {
        const double porteuse = entre(h, 3900, 5200);
        const int pulsations = 3 + static_cast<int>(h.unitaire() * 3);
        // The drawn period is adjusted so that a whole number fits in the loop and the rhythm does
        // not stumble at the join. In 20 s, a draw of 0.7 s gives 28.6 periods, rounded to 29, so
        // 0.690 s.
        const double periode = secondes(n) / std::round(secondes(n) / entre(h, 0.45, 0.9));
        const float niveau = static_cast<float>(entre(h, niveauMin, 1.0));
        const float cote = pan(h, 0.9);
        const double debut = entre(h, 0, periode);
        Signal chirp = note(
            pulsations * 0.03, [=](double) { return porteuse; },
            [](double t) {
                // Each 30 ms pulse is an 18 ms half-sine arch followed by 12 ms of silence. A
                // chirp has three to five of them, at most 150 ms, well under the shortest period,
                // so a cricket never overlaps itself.
                const double u = std::fmod(t, 0.03);
                return u < 0.018 ? std::sin(pi * u / 0.018) : 0.0;
            },
            {1.0, 0.05});
        for (double t = debut; t < secondes(n); t += periode)
            poser(p, image(t), chirp, niveau, cote);
    }
    return unitaire(std::move(p));
}

AmbianceGeneree nuitEte(Hasard& h)
{
    AmbianceGeneree a{"nuit-ete", {}, {}};
    const std::size_t na = enImages(dureeA);
    const Piste chorale = grillons(na, h, 6, 0.25);
    const Piste nuit = bandeStereo(CouleurBruit::rose, na, h, {passeBas(600)});
    Piste coucheA = mixer(na, {{chorale, 0}, {nuit, -14}});
    reverberer(coucheA, 1.6, 0.75, 0.2, true);
    a.couches.push_back(std::move(coucheA));

    // A field insect's continuous trill, swelling and fading, and crickets further off.
    const std::size_t nb = enImages(dureeB);
    Signal trille = sinusEnBoucle(nb, 6800);
    const Signal pouls = sinusEnBoucle(nb, 45);
    const Signal houle = courbe(nb, 5, h, 0.2f, 1.0f);
    for (std::size_t i = 0; i < nb; ++i) {
        // The 45 Hz sine is moved to 0...1 and cubed, which narrows it into separate pulses: its
        // midpoint falls from 0.5 to 0.125 while the peak stays at 1. The slow curve then makes
        // the whole trill swell and fade.
        trille[i] *= static_cast<float>(std::pow(0.5 + 0.5 * pouls[i], 3.0) * houle[i]);
    }
    Piste insecte = mono(trille);
    const Piste lointains = grillons(nb, h, 4, 0.1);
    const Piste nuitB = bandeStereo(CouleurBruit::rose, nb, h, {passeBas(500)});
    Piste coucheB = mixer(nb, {{unitaire(std::move(insecte)), -3}, {lointains, -2}, {nuitB, -12}});
    reverberer(coucheB, 1.8, 0.8, 0.3, true);
    a.couches.push_back(std::move(coucheB));

    Piste hibou = chouette(h);
    reverberer(hibou, 2.4, 0.84, 0.4, false);
    a.ponctuels.push_back(std::move(hibou));
    Piste rainette = grenouille(h);
    reverberer(rainette, 1.6, 0.75, 0.25, false);
    a.ponctuels.push_back(std::move(rainette));
    Piste hibouLointain = chouette(h);
    // The same call drawn anew, then dulled and given more reverberation, becomes a second, more
    // distant owl.
    for (Signal* canal : {&hibouLointain.g, &hibouLointain.d})
        filtrer(*canal, {passeBas(1500)});
    reverberer(hibouLointain, 2.8, 0.86, 0.55, false);
    a.ponctuels.push_back(std::move(hibouLointain));
    return a;
}

/// A crackle of burning wood: a snap of noise, now and then with a short woody ring.
Signal crepitement(Hasard& h)
{
    // About one crackle in eight rings like struck wood; the rest are dry snaps a few milliseconds
    // long. The ring needs a longer 80 ms buffer for its partials to decay.
    if (pile(h, 0.12)) {
        return frappe(
            {{entre(h, 300, 600), 0.6, 0.02}, {entre(h, 900, 1500), 0.5, 0.012}, {entre(h, 2000, 3500), 0.3, 0.006}},
            0.08, h, 1.5);
    }
    return salve(h, entre(h, 0.003, 0.012), 0.00005, entre(h, 0.0003, 0.002), logEntre(h, 1500, 6000), 0.7);
}

AmbianceGeneree feu(Hasard& h)
{
    AmbianceGeneree a{"feu", {}, {}};
    const std::size_t na = enImages(dureeA);
    Piste flammes = bandeStereo(CouleurBruit::brun, na, h, {passeBas(300)});
    flammes.moduler(courbe(na, static_cast<std::size_t>(dureeA * 6), h, 0.5f, 1.0f));
    Piste chuintement = bandeStereo(CouleurBruit::rose, na, h, {passeBande(3000, 0.5)});
    chuintement.moduler(courbe(na, static_cast<std::size_t>(dureeA * 2), h, 0.3f, 1.0f));
    // Crackles come in clusters: their rate follows a curve.
    const Signal ardeur = puissance(courbe(na, static_cast<std::size_t>(dureeA * 2), h, 0.0f, 1.0f), 2.0);
    Piste crepitements(na);
    semer(na, 90, h, [&](std::int64_t t) {
        // Thins a constant stream of 90 candidates a second. At the curve's bottom 15 % survive,
        // about 13 a second, and at its top all do, so the fire never falls silent between
        // clusters.
        if (pile(h, 0.15 + 0.85 * ardeur[static_cast<std::size_t>(t) % na])) {
            poser(crepitements, t, crepitement(h), lourd(h, 0.05, 1.0, 3.0), pan(h, 0.35));
        }
    });
    Piste coucheA = mixer(na, {{unitaire(std::move(flammes)), -4},
                               {unitaire(std::move(chuintement)), -14},
                               {unitaire(std::move(crepitements)), 0}});
    reverberer(coucheA, 0.7, 0.7, 0.15, true);
    a.couches.push_back(std::move(coucheA));

    // Embers: a fine sizzle with tiny ticks.
    const std::size_t nb = enImages(dureeB);
    Piste braises = bandeStereo(CouleurBruit::blanc, nb, h, {passeHaut(4000)});
    braises.moduler(courbe(nb, static_cast<std::size_t>(dureeB * 15), h, 0.2f, 1.0f));
    Piste micro(nb);
    semer(nb, 160, h, [&](std::int64_t t) {
        poser(micro, t, salve(h, 0.003, 0.00005, 0.0003, logEntre(h, 3000, 9000), 0.8), lourd(h, 0.05, 1.0, 3.0),
              pan(h, 0.3));
    });
    const Piste braisesBasses = bandeStereo(CouleurBruit::brun, nb, h, {passeBas(250)});
    Piste coucheB =
        mixer(nb, {{unitaire(std::move(braises)), -8}, {unitaire(std::move(micro)), 0}, {braisesBasses, -8}});
    reverberer(coucheB, 0.7, 0.7, 0.15, true);
    a.couches.push_back(std::move(coucheB));

    // A loud snap.
    Piste claquement(enImages(0.6));
    poserLineaire(claquement, image(0.01), salve(h, 0.01, 0.0001, 0.0015, 3500, 0.5), 1.0f, 0);
    // The ring starts 1 ms after the snap, close enough to be heard as one event: the noise gives
    // the crack and the three partials give the wood.
    poserLineaire(claquement, image(0.011),
                  frappe({{420, 0.8, 0.04}, {1050, 0.6, 0.025}, {1900, 0.4, 0.015}}, 0.2, h, 1.0), 0.8f, 0);
    for (int k = 0; k < 4; ++k) {
        poserLineaire(claquement, image(entre(h, 0.05, 0.4)), crepitement(h), lourd(h, 0.1, 0.4, 1.0), pan(h, 0.3));
    }
    reverberer(claquement, 0.7, 0.7, 0.15, false);
    a.ponctuels.push_back(std::move(claquement));

    // A log settling: a dull thud, then a cascade of crackles.
    Piste buche(enImages(1.8));
    poserLineaire(buche, image(0.02), salve(h, 0.25, 0.005, 0.05, 120, 0.7), 1.0f, 0);
    poserLineaire(buche, image(0.02), frappe({{160, 0.8, 0.08}, {370, 0.5, 0.05}}, 0.3, h, 0.3), 0.6f, 0);
    for (int k = 0; k < 18; ++k) {
        // The power gathers the crackles soon after the thud and lets them thin out: a draw of 0.5
        // lands at 0.05 + 1.3 * 0.35 = 0.51 s, not halfway. The latest comes at 1.35 s in a 1.8 s
        // buffer.
        poserLineaire(buche, image(0.05 + 1.3 * std::pow(static_cast<double>(h.unitaire()), 1.5)), crepitement(h),
                      lourd(h, 0.1, 0.6, 2.0), pan(h, 0.3));
    }
    reverberer(buche, 0.7, 0.7, 0.15, false);
    a.ponctuels.push_back(std::move(buche));

    // Sap whistling out of a log, then popping.
    Piste seve(enImages(2.0));
    {
        const std::size_t n = enImages(1.6);
        Signal sifflet = bruitEnBoucle(CouleurBruit::blanc, n, h);
        FiltreVariable filtre;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / fe;
            // A very narrow band (25) turns the noise into a breathy whistle. Its centre climbs
            // from 2500 to 3400 Hz over 1.6 s with a wobble of 80 Hz five times a second; at 0.8 s
            // the wobble is zero and the centre is 2950 Hz.
            if (i % 32 == 0) filtre.regler(2500 + 900 * t / 1.6 + 80 * std::sin(2 * pi * 5 * t), 25);
            double bas = 0;
            double haut = 0;
            sifflet[i] = static_cast<float>(filtre.traiter(sifflet[i], bas, haut) * arc(t, 1.6, 0.3, 0.4));
        }
        poserLineaire(seve, 0, sifflet, 1.0f, 0);
        // The whistle has faded out at 1.6 s, so the pops come just after it, as though the
        // pressure had been let go.
        poserLineaire(seve, image(1.62), crepitement(h), 0.8f, 0);
        poserLineaire(seve, image(1.75), crepitement(h), 0.5f, 0);
    }
    reverberer(seve, 0.7, 0.7, 0.15, false);
    a.ponctuels.push_back(std::move(seve));
    return a;
}

/// One voice in the crowd: a buzzing glottal source through three formants that move from vowel to vowel,
/// in syllables grouped into phrases with pauses between them. Unintelligible by design.
Signal voix(std::size_t n, Hasard& h)
{
    struct Voyelle
    {
        double f1, f2, f3;
    };
    static constexpr std::array<Voyelle, 7> voyelles{{{730, 1090, 2440},
                                                      {530, 1840, 2480},
                                                      {270, 2290, 3010},
                                                      {570, 840, 2410},
                                                      {300, 870, 2240},
                                                      {400, 2000, 2550},
                                                      {450, 1400, 2300}}};
    // Decides the type of voice: the high ones have a higher pitch and all their formants raised
    // by 15 %, as in a shorter vocal tract. Raising the pitch alone would sound like the same
    // speaker straining.
    const bool aigue = pile(h, 0.5);
    const double f0 = aigue ? entre(h, 180, 240) : entre(h, 95, 135);
    const double echelle = aigue ? 1.15 : 1.0;
    const Signal intonation = courbe(n, static_cast<std::size_t>(secondes(n) * 2), h, 0.85f, 1.2f);

    Signal amplitude(n, 0.0f);
    Signal c1(n), c2(n), c3(n);
    struct Cible
    {
        std::size_t debut;
        Voyelle v;
    };
    std::vector<Cible> cibles;
    Signal consonnes(n, 0.0f);
    double t = entre(h, 0, 2);
    const double fin = secondes(n);
    // Each turn is one phrase: a speaking rate, 2 to 13 syllables at that rate, then a pause of
    // 0.2 s plus a random wait averaging 0.8 s. A syllable lasts 0.7 to 1.3 times the inverse of
    // the rate, about 0.2 s at 5 a second.
    while (t < fin) {
        const double debit = entre(h, 3.5, 6.0);
        const int syllabes = 2 + static_cast<int>(h.unitaire() * 12);
        for (int s = 0; s < syllabes && t < fin; ++s) {
            const double duree = entre(h, 0.7, 1.3) / debit;
            const double force = entre(h, 0.5, 1.0);
            Signal bosse(enImages(duree));
            for (std::size_t i = 0; i < bosse.size(); ++i) {
                bosse[i] = static_cast<float>(
                    force * std::sin(pi * static_cast<double>(i) / static_cast<double>(bosse.size())));
            }
            // The syllable's level is a half-sine, so syllables placed end to end meet at zero.
            // The amplitude stays at 0 during pauses, as nothing is placed there.
            poser(amplitude, image(t), bosse, 1.0f);
            // Records where each vowel starts, for the formant tracks below. The modulo on the
            // vowel index keeps it in range even if the product were to round up to 7.
            cibles.push_back(
                {static_cast<std::size_t>(image(t)) % n, voyelles[static_cast<std::size_t>(h.unitaire() * 7) % 7]});
            if (pile(h, 0.35))
                poser(consonnes, image(t), salve(h, 0.05, 0.005, 0.02, entre(h, 3000, 6500), 1.5), 0.25f);
            t += duree;
        }
        t += 0.2 + expo(h, 0.8);
    }
    // Formant tracks: hold each syllable's vowel, then glide (one-pole, around the loop).
    if (cibles.empty()) cibles.push_back({0, voyelles[0]});
    // A syllable starting within half a frame of the end rounds to n and wraps to 0, so it is last
    // in the list but first in the loop. The spans below need ascending starts.
    std::sort(cibles.begin(), cibles.end(), [](const Cible& x, const Cible& y) { return x.debut < y.debut; });
    for (std::size_t k = 0; k < cibles.size(); ++k) {
        const std::size_t de = cibles[k].debut;
        // Each vowel holds until the next one starts, and the last holds past the end up to the
        // first. With n = 960000, a first start at 48000 and a last at 900000, the last span runs
        // to 1008000 and its indexes wrap into frames 0 to 47999. Every frame thus gets a formant,
        // pauses included.
        const std::size_t a = k + 1 < cibles.size() ? cibles[k + 1].debut : cibles[0].debut + n;
        for (std::size_t i = de; i < a; ++i) {
            c1[i % n] = static_cast<float>(cibles[k].v.f1 * echelle);
            c2[i % n] = static_cast<float>(cibles[k].v.f2 * echelle);
            c3[i % n] = static_cast<float>(cibles[k].v.f3 * echelle);
        }
    }
    // Steps between vowels would make the filters jump; smoothing at 12 Hz turns them into glides.
    // Each track gets a new smoother, so one formant's state does not leak into the next.
    for (Signal* c : {&c1, &c2, &c3}) {
        UnPole lisseur = UnPole::coupure(12);
        traiterEnBoucle(*c, [&lisseur](float x) { return static_cast<float>(lisseur.traiter(x)); });
    }

    // The glottal source, its pitch scaled so that a whole number of periods fits in the loop.
    double cycles = 0;
    for (std::size_t i = 0; i < n; ++i)
        cycles += f0 * intonation[i] / fe;
    // The first loop only counts the periods, so that this factor can make them a whole number:
    // 2400.4 periods are scaled by 2400 / 2400.4, far too little to hear. The floor of 1 avoids a
    // factor of zero in a very short loop.
    const double correction = std::max(1.0, std::round(cycles)) / cycles;
    Signal source(n, 0.0f);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        phase += f0 * intonation[i] * correction / fe;
        if (phase >= 1.0) {
            phase -= 1.0;
            source[i] = 1.0f;
        }
    }
    // Bare impulses are equally strong at all frequencies and would buzz harshly; this gentle
    // slope above 700 Hz brings them closer to a real voice.
    UnPole pente = UnPole::coupure(700);
    traiterEnBoucle(source, [&pente](float x) { return static_cast<float>(pente.traiter(x)); });

    FiltreVariable formant1;
    FiltreVariable formant2;
    FiltreVariable formant3;
    std::size_t i = 0;
    const auto pas = [&](float x) {
        // The three filters run in parallel on the same source and their band outputs are summed,
        // with higher formants weaker and narrower. They share one counter, so they are retuned
        // together from the same frame.
        if (i % 32 == 0) {
            formant1.regler(c1[i], 5);
            formant2.regler(c2[i], 9);
            formant3.regler(c3[i], 12);
        }
        double bas = 0;
        double haut = 0;
        const double y = formant1.traiter(x, bas, haut) + 0.5 * formant2.traiter(x, bas, haut) +
                         0.25 * formant3.traiter(x, bas, haut);
        if (++i == n) i = 0;
        return static_cast<float>(y);
    };
    // First pass for the filters' state only, as in the wind; the second pass then starts from the
    // state left at the loop's end.
    for (std::size_t j = 0; j < n; ++j)
        pas(source[j]);
    Signal sortie(n);
    for (std::size_t j = 0; j < n; ++j)
        sortie[j] = pas(source[j]);
    // The syllable envelope comes after the formants, so pauses are silent instead of holding the
    // filters' ringing. Consonants are added later still: they sit at the start of a syllable,
    // where the envelope is near zero and would erase them.
    sortie = unitaire(multiplie(std::move(sortie), amplitude));
    const Signal fricatives = unitaire(std::move(consonnes));
    for (std::size_t j = 0; j < n; ++j)
        sortie[j] += 0.3f * fricatives[j];
    return sortie;
}

/// Ceramic and metal: the partials of a cup, a saucer, a spoon, a glass.
std::vector<Partiel> tasse(Hasard& h)
{
    // The partials are not whole multiples of the first, which is what makes the sound ceramic
    // instead of musical. Each call draws another pitch, so two calls give two different pieces of
    // crockery.
    const double f = entre(h, 1900, 2500);
    return {{f, 1.0, 0.12}, {f * 1.43, 0.6, 0.09}, {f * 2.27, 0.5, 0.06}, {f * 3.1, 0.3, 0.04}};
}
std::vector<Partiel> cuillere(Hasard& h)
{
    const double f = entre(h, 3600, 4200);
    return {{f, 1.0, 0.05}, {f * 1.48, 0.7, 0.04}, {f * 2.12, 0.4, 0.03}};
}
std::vector<Partiel> verre(Hasard& h)
{
    // The last figure of each partial is far larger than for the cup or the spoon (0.9 against
    // 0.12 and 0.05), so the glass rings on where the others click.
    const double f = entre(h, 1600, 1900);
    return {{f, 1.0, 0.9}, {f * 2.6, 0.5, 0.5}, {f * 4.6, 0.3, 0.3}};
}

AmbianceGeneree cafe(Hasard& h)
{
    AmbianceGeneree a{"cafe", {}, {}};
    const std::size_t na = enImages(dureeA);
    Piste foule(na);
    const int personnes = 12;
    // Each speaker has a voice, a distance and a place of its own. The voices have an RMS of 1
    // before the distance is applied, so that factor alone decides who is near. Twelve unrelated
    // voices merge into a murmur.
    for (int k = 0; k < personnes; ++k) {
        const Signal v = voix(na, h);
        const float distance = static_cast<float>(entre(h, 0.3, 1.0));
        Piste p(na);
        poser(p, 0, v, distance, pan(h, 0.8));
        foule.ajouter(p);
    }
    for (Signal* canal : {&foule.g, &foule.d})
        filtrerEnBoucle(*canal, {passeBas(3800), passeHaut(90)});
    const Piste salle = bandeStereo(CouleurBruit::rose, na, h, {passeBas(1000)});
    Piste coucheA = mixer(na, {{unitaire(std::move(foule)), 0}, {salle, -16}});
    reverberer(coucheA, 1.1, 0.8, 0.3, true);
    a.couches.push_back(std::move(coucheA));

    // The room's clatter: cups and cutlery here and there, and the espresso machine's steam once a loop.
    const std::size_t nb = enImages(dureeB);
    Piste vaisselle(nb);
    semer(nb, 1.4, h, [&](std::int64_t t) {
        const std::vector<Partiel> p = pile(h, 0.6) ? tasse(h) : cuillere(h);
        poser(vaisselle, t, frappe(p, 0.4, h, 0.5), lourd(h, 0.2, 1.0, 2.0), pan(h, 0.9));
    });
    for (Signal* canal : {&vaisselle.g, &vaisselle.d})
        filtrerEnBoucle(*canal, {passeBas(7000)});
    Signal vapeur = bruitEnBoucle(CouleurBruit::blanc, enImages(3.0), h);
    filtrer(vapeur, {passeBande(2800, 1.2)});
    for (std::size_t i = 0; i < vapeur.size(); ++i) {
        vapeur[i] *= static_cast<float>(arc(static_cast<double>(i) / fe, 3.0, 0.3, 0.6) * 0.5);
    }
    // Starts between 2 and 9 s and lasts 3 s, so the steam ends by 12 s and does not cross the 13
    // s loop point. It is filtered on its own beforehand, as a sound with a beginning and an end.
    poser(vaisselle, image(entre(h, 2, dureeB - 4)), vapeur, 0.25f, 0.6f);
    const Piste rumeur = bandeStereo(CouleurBruit::rose, nb, h, {passeBande(400, 0.6)});
    Piste coucheB = mixer(nb, {{unitaire(std::move(vaisselle)), 0}, {rumeur, -4}});
    reverberer(coucheB, 1.1, 0.8, 0.35, true);
    a.couches.push_back(std::move(coucheB));

    // A cup put down on its saucer, rattling once.
    Piste soucoupe(enImages(1.0));
    poserLineaire(soucoupe, image(0.01), frappe(tasse(h), 0.5, h, 1.0), 1.0f, 0);
    poserLineaire(soucoupe, image(0.13), frappe(tasse(h), 0.4, h, 0.6), 0.35f, 0);
    reverberer(soucoupe, 1.0, 0.75, 0.25, false);
    a.ponctuels.push_back(std::move(soucoupe));

    // A spoon stirring, then two taps on the rim.
    Piste remuer(enImages(2.0));
    double t = 0.02;
    for (int k = 0; k < 7; ++k) {
        // Seven strokes at most 0.21 s apart end the stirring by 1.49 s; the taps are placed
        // relative to that time, louder than the strokes so that they close the gesture.
        poserLineaire(remuer, image(t), frappe(cuillere(h), 0.15, h, 0.3), lourd(h, 0.2, 0.5, 1.0), 0);
        t += entre(h, 0.15, 0.21);
    }
    poserLineaire(remuer, image(t + 0.1), frappe(cuillere(h), 0.3, h, 0.8), 1.0f, 0);
    poserLineaire(remuer, image(t + 0.3), frappe(cuillere(h), 0.3, h, 0.8), 0.8f, 0);
    reverberer(remuer, 1.0, 0.75, 0.25, false);
    a.ponctuels.push_back(std::move(remuer));

    // Two glasses touching.
    Piste sante(enImages(1.6));
    const std::vector<Partiel> v = verre(h);
    std::vector<Partiel> w = v;
    // The second glass is a copy tuned 1.2 % higher, so that the two beat against each other: at
    // 1700 Hz the copy rings at 1720.4 Hz, a shimmer of about 20 Hz. Drawing another glass with
    // verre would give an unrelated pitch instead.
    for (Partiel& p : w)
        p.frequence *= 1.012;
    poserLineaire(sante, image(0.01), frappe(v, 1.4, h, 0.4), 1.0f, -0.1f);
    poserLineaire(sante, image(0.012), frappe(w, 1.4, h, 0.4), 0.8f, 0.1f);
    reverberer(sante, 1.0, 0.75, 0.25, false);
    a.ponctuels.push_back(std::move(sante));
    return a;
}

AmbianceGeneree train(Hasard& h)
{
    AmbianceGeneree a{"train", {}, {}};
    const std::size_t na = enImages(dureeA);
    // One rail joint a second, met by the car's two bogies, each with two axles: "ta-dak ... ta-dak".
    Piste rail(na);
    // The partials are drawn again on each call, so no two knocks are identical, which matters for
    // a rhythm repeated eighty times in the layer.
    const auto claque = [&]() {
        return frappe({{entre(h, 160, 200), 1.0, 0.05},
                       {entre(h, 400, 450), 0.6, 0.03},
                       {entre(h, 1000, 1200), 0.5, 0.02},
                       {entre(h, 2400, 2800), 0.3, 0.012}},
                      0.15, h, 1.5);
    };
    const int joints = static_cast<int>(dureeA);
    for (int j = 0; j < joints; ++j) {
        // Twenty joints in 20 s, exactly one each second, so the rhythm carries on across the loop
        // point. The last knock falls at 19.78 s and lasts 0.15 s. The second pair is weaker and
        // on the other side, as the further bogie.
        const double t0 = j * dureeA / joints;
        const float force = static_cast<float>(entre(h, 0.8, 1.0));
        poser(rail, image(t0), claque(), force, -0.2f);
        poser(rail, image(t0 + 0.1), claque(), force * 0.9f, -0.2f);
        poser(rail, image(t0 + 0.68), claque(), force * 0.7f, 0.2f);
        poser(rail, image(t0 + 0.78), claque(), force * 0.65f, 0.2f);
    }
    const Piste roulement = bandeStereo(CouleurBruit::brun, na, h, {passeBas(150)});
    Piste roues = bandeStereo(CouleurBruit::rose, na, h, {passeBande(500, 0.6)});
    roues.moduler(courbe(na, 6, h, 0.8f, 1.0f));
    Piste coucheA = mixer(na, {{unitaire(std::move(rail)), 0}, {roulement, -1}, {unitaire(std::move(roues)), -6}});
    reverberer(coucheA, 0.5, 0.6, 0.15, true);
    a.couches.push_back(std::move(coucheA));

    // Inside the car: the traction motors' hum, the ventilation, loose fittings rattling.
    const std::size_t nb = enImages(dureeB);
    Signal moteur(nb, 0.0f);
    // A fundamental at 100 Hz with two harmonics, each half as strong as the one before. Since
    // they are exact multiples they fuse into a single hum.
    for (const auto& [f, niveau] : std::array<std::pair<double, float>, 3>{{{100, 1.0f}, {200, 0.5f}, {300, 0.25f}}}) {
        const Signal s = sinusEnBoucle(nb, f, f / 100);
        for (std::size_t i = 0; i < nb; ++i)
            moteur[i] += niveau * s[i];
    }
    const Piste ventilation = bandeStereo(CouleurBruit::rose, nb, h, {passeBas(3000)});
    Piste cliquetis(nb);
    semer(nb, 1.0, h, [&](std::int64_t t) {
        poser(cliquetis, t,
              frappe({{entre(h, 2000, 4000), 1.0, 0.01}, {entre(h, 4500, 6000), 0.5, 0.006}}, 0.05, h, 0.5),
              lourd(h, 0.2, 1.0, 2.0), pan(h, 0.7));
    });
    const Piste fondB = bandeStereo(CouleurBruit::brun, nb, h, {passeBas(180)});
    Piste coucheB =
        mixer(nb, {{unitaire(mono(moteur)), -10}, {ventilation, -6}, {unitaire(std::move(cliquetis)), -6}, {fondB, 0}});
    reverberer(coucheB, 0.5, 0.6, 0.15, true);
    a.couches.push_back(std::move(coucheB));
    return a;
}

/// A page turned: a soft lift, a crisp flutter of paper, a light settle.
Piste page(Hasard& h, double duree)
{
    const std::size_t n = enImages(duree + 0.3);
    Piste p(n);
    Signal papier = bruitEnBoucle(CouleurBruit::blanc, n, h);
    filtrer(papier, {passeHaut(1200), passeBas(9000)});
    // The moment the sheet goes over, 35 to 50 % of the way through; the flutter and the ticks are
    // both placed around it.
    const double flip = duree * entre(h, 0.35, 0.5);
    Signal enveloppe(n);
    const Signal agitation = courbe(n, static_cast<std::size_t>(secondes(n) * 40), h, 0.2f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / fe;
        const double glisse = arc(t, duree, duree * 0.3, duree * 0.3) * 0.35;
        // A bell curve around the flip: for a 1 s page the flutter has dropped to 37 % at 0.12 s
        // on either side. It is added to a soft glide that lasts the whole turn, and the fast
        // agitation curve breaks it up so that it crackles like paper.
        const double bruisse = std::exp(-std::pow((t - flip) / (duree * 0.12), 2.0)) * agitation[i];
        enveloppe[i] = static_cast<float>(glisse + bruisse);
    }
    p.ajouterMono(multiplie(std::move(papier), enveloppe));
    for (int k = 0; k < 40; ++k) {
        // Forty ticks within 12 % of the duration around the flip, where the flutter is strongest.
        // The earliest possible is at 0.35 - 0.12 = 0.23 of the duration, so none comes before the
        // page starts.
        poserLineaire(p, image(flip + entre(h, -0.12, 0.12) * duree),
                      salve(h, 0.004, 0.0001, 0.0006, logEntre(h, 2500, 8000), 1.0), lourd(h, 0.1, 0.6, 2.0),
                      pan(h, 0.2));
    }
    poserLineaire(p, image(duree * 0.85), salve(h, 0.06, 0.002, 0.015, 700, 0.8), 0.4f, 0);
    return p;
}

AmbianceGeneree bibliotheque(Hasard& h)
{
    AmbianceGeneree a{"bibliotheque", {}, {}};
    const std::size_t na = enImages(dureeA);
    // Room tone: still air, the ventilation's low hush, a faint mains hum.
    const Piste air = bandeStereo(CouleurBruit::rose, na, h, {passeHaut(40), passeBas(800)});
    const Piste ventilation = bandeStereo(CouleurBruit::rose, na, h, {passeBande(180, 0.8)});
    const Piste souffle = bandeStereo(CouleurBruit::blanc, na, h, {passeHaut(3000), passeBas(8000)});
    Signal secteur = sinusEnBoucle(na, 100);
    const Signal harmonique = sinusEnBoucle(na, 200);
    for (std::size_t i = 0; i < na; ++i)
        secteur[i] += 0.4f * harmonique[i];
    Piste coucheA = mixer(na, {{air, 0}, {ventilation, -4}, {souffle, -22}, {unitaire(mono(secteur)), -24}});
    reverberer(coucheA, 1.6, 0.8, 0.2, true);
    a.couches.push_back(std::move(coucheA));

    // Further off: footsteps crossing the reading room, a chair, hushed air.
    const std::size_t nb = enImages(dureeB);
    Piste pas(nb);
    const double debut = entre(h, 1, 4);
    const int nombrePas = 12;
    for (int k = 0; k < nombrePas; ++k) {
        const double t = debut + k * entre(h, 0.52, 0.58);
        // The walker passes by: the level rises to the middle of the crossing and falls again,
        // from 0.39 on the first step to 0.99 on the sixth, while the position slides steadily
        // from one side to the other.
        const double proximite = std::sin(pi * (k + 0.5) / nombrePas);
        poser(pas, image(t), salve(h, 0.08, 0.004, 0.02, entre(h, 180, 260), 0.9),
              static_cast<float>(0.3 + 0.7 * proximite), static_cast<float>(-0.8 + 1.6 * k / nombrePas));
    }
    // The chair comes after the steps, which end within about 6.4 s of the first. At the latest it
    // starts at 4 + 8.5 = 12.5 s and lasts 0.25 s, still inside the 13 s loop.
    poser(pas, image(debut + 8.5), salve(h, 0.25, 0.02, 0.06, 160, 1.5), 0.5f, 0.4f);
    for (Signal* canal : {&pas.g, &pas.d})
        filtrerEnBoucle(*canal, {passeBas(1500)});
    const Piste airB = bandeStereo(CouleurBruit::rose, nb, h, {passeHaut(40), passeBas(700)});
    Piste coucheB = mixer(nb, {{airB, 0}, {unitaire(std::move(pas)), -6}});
    reverberer(coucheB, 1.8, 0.82, 0.3, true);
    a.couches.push_back(std::move(coucheB));

    for (double duree : {0.7, 1.0}) {
        Piste p = page(h, duree);
        reverberer(p, 1.2, 0.7, 0.15, false);
        a.ponctuels.push_back(std::move(p));
    }
    // A book put down on a table.
    Piste livre(enImages(1.0));
    poserLineaire(livre, image(0.02), salve(h, 0.15, 0.003, 0.04, 220, 0.7), 1.0f, 0);
    poserLineaire(livre, image(0.02), frappe({{180, 0.7, 0.06}, {420, 0.5, 0.04}, {900, 0.3, 0.02}}, 0.3, h, 0.4), 0.6f,
                  0);
    reverberer(livre, 1.4, 0.75, 0.2, false);
    a.ponctuels.push_back(std::move(livre));
    return a;
}

AmbianceGeneree avion(Hasard& h)
{
    AmbianceGeneree a{"avion", {}, {}};
    const std::size_t na = enImages(dureeA);
    // The cabin drone is nearly the same in both ears: one roar, a little decorrelated air on top.
    const Signal grondement = bande(CouleurBruit::brun, na, h, {passeBas(300), cloche(150, 0.8, 6)});
    const Piste cabine = bandeStereo(CouleurBruit::rose, na, h, {passeBas(1200)});
    // Two engines a little apart in speed: their tones beat slowly.
    Signal moteurs(na, 0.0f);
    // The pairs differ by 1.6 Hz and, one octave up, by 3.2 Hz, so the drone pulses at those
    // rates. All four tones make a whole number of cycles in 20 s (93.0 gives 1860, 94.6 gives
    // 1892), so the beat itself also closes on the loop.
    for (const auto& [f, niveau] :
         std::array<std::pair<double, float>, 4>{{{93.0, 1.0f}, {94.6, 0.9f}, {186.0, 0.3f}, {189.2, 0.25f}}}) {
        const Signal s = sinusEnBoucle(na, f, f);
        for (std::size_t i = 0; i < na; ++i)
            moteurs[i] += niveau * s[i];
    }
    const Signal sifflement = sinusEnBoucle(na, 2300);
    Piste coucheA = mixer(na, {{unitaire(mono(grondement)), 0},
                               {cabine, -7},
                               {unitaire(mono(moteurs)), -14},
                               {unitaire(mono(sifflement)), -38}});
    // Applied to the finished mix, so the air and the engines breathe together by at most 10 %;
    // modulating the parts separately would sound like several unrelated sources.
    coucheA.moduler(courbe(na, 4, h, 0.9f, 1.0f));
    a.couches.push_back(std::move(coucheA));

    // The air vent over the seat.
    const std::size_t nb = enImages(dureeB);
    const Piste bouche = bandeStereo(CouleurBruit::blanc, nb, h, {passeHaut(2500), passeBas(10000)});
    const Piste air = bandeStereo(CouleurBruit::rose, nb, h, {passeBande(1500, 0.7)});
    const Piste fondB = bandeStereo(CouleurBruit::brun, nb, h, {passeBas(250)});
    a.couches.push_back(mixer(nb, {{bouche, -6}, {air, -4}, {fondB, 0}}));
    return a;
}

AmbianceGeneree ventilateur(Hasard& h)
{
    AmbianceGeneree a{"ventilateur", {}, {}};
    const std::size_t na = enImages(dureeA);
    Piste souffle = bandeStereo(CouleurBruit::rose, na, h, {passeHaut(200), passeBas(5000), cloche(900, 1.0, 3)});
    // Three blades at 800 rpm: the air pulses at 40 Hz, the rotor turns at 13.3 Hz; the motor hums at 100 Hz.
    const Signal pales = sinusEnBoucle(na, 40);
    const Signal rotor = sinusEnBoucle(na, 40.0 / 3.0);
    Signal modulation(na);
    // The two ripples add up to 0.2 at most, so the gain stays between 0.8 and 1.2 and never
    // changes sign. The rotor turns once for three blade passes, which gives each third pulse a
    // slightly different strength, like a fan a little out of balance.
    for (std::size_t i = 0; i < na; ++i)
        modulation[i] = 1.0f + 0.15f * pales[i] + 0.05f * rotor[i];
    souffle.moduler(modulation);
    const Signal bourdon = sinusEnBoucle(na, 100);
    const Piste bas = bandeStereo(CouleurBruit::brun, na, h, {passeBas(200)});
    Piste coucheA = mixer(na, {{unitaire(std::move(souffle)), 0}, {unitaire(mono(bourdon)), -30}, {bas, -12}});
    reverberer(coucheA, 0.8, 0.7, 0.1, true);
    a.couches.push_back(std::move(coucheA));
    return a;
}

} // namespace

// The caller seeds its generator from the id in this table but names the files from the id set
// inside the recipe, so the two must be the same. It also deletes old files beginning with the id
// and a hyphen: an id such as "pluie" would take those of "pluie-toit" with it. The table is built
// on the first call and lives until the program ends, so the reference stays valid.
const std::vector<Recette>& recettes()
{
    static const std::vector<Recette> liste{
        {"pluie-legere", "souffle rose, gouttes (tics et bulles) ; feuillage ; gouttières, flaque, rafale",
         pluieLegere},
        {"pluie-toit", "tapotis denses sur le toit, grondement ; gouttière et goutte d'avant-toit", pluieToit},
        {"orage", "forte pluie ; tonnerre lointain roulant ; coups de tonnerre (proche, lointain, moyen)", orage},
        {"ocean", "vagues (houle, déferlement, écume) ; ressac lointain ; goélands, déferlante", ocean},
        {"ruisseau", "bulles en bouillons et souffle d'eau ; gargouillis graves", ruisseau},
        {"cascade", "chute d'eau grondante ; éclaboussures et embruns", cascade},
        {"vent-arbres", "rafales de vent et bruissement des feuilles ; vent de fond", ventArbres},
        {"foret-jour", "brise, oiseaux lointains ; sous-bois et pic ; mésange, merle, fauvette, coucou", foretJour},
        {"nuit-ete", "grillons ; trille d'insecte, grillons lointains ; chouette, rainette", nuitEte},
        {"feu", "flammes et crépitements ; braises ; claquement, bûche, sève", feu},
        {"cafe", "murmure de douze voix ; vaisselle et vapeur ; soucoupe, cuillère, verres", cafe},
        {"train", "joints de rail (ta-dak) et roulement ; moteurs, ventilation, cliquetis", train},
        {"bibliotheque", "air calme, ventilation ; pas lointains ; pages tournées, livre posé", bibliotheque},
        {"avion", "bourdonnement de cabine et moteurs battants ; bouche d'aération", avion},
        {"ventilateur", "souffle régulier pulsé par les pales, bourdon du moteur", ventilateur},
    };
    return liste;
}

} // namespace Outils
