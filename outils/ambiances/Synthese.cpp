/*
 * Builds looped and one-shot sounds from noise, sines and short grains, then brings them to their
 * final form. Generators return mono signals, which are added into a stereo track either wrapping
 * round its end, for loops, or cut off there, for sounds that do not repeat. Filters and
 * reverberation likewise have a circular and a straight form, and using the straight one on a loop
 * can leave a break at its seam. Random values come from the generator the caller passes, so the
 * order of calls shapes the result. Levelling measures the track as it stands, so it belongs after
 * whatever else changes the sound.
 */
#include "Synthese.hpp"

#include "Sons/ChargeurAudio.hpp"
#include "Sons/GenerateurBruit.hpp"
#include "Sons/SourceAmbiance.hpp"
#include "Sons/TamponStereo.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Outils {

namespace {

constexpr double pi = std::numbers::pi;

// Dividing by a0 lets the filter run with an implied leading coefficient of 1. The values are
// passed in the order b0, b1, b2, a1, a2, which Biquad's fields must follow.
Sons::Biquad normaliser(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return Sons::Biquad{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// An empty signal gives 0, so the levelling functions treat it as silence and return early.
double moyenneCarree(const Signal& s)
{
    double somme = 0;
    for (const float x : s)
        somme += static_cast<double>(x) * x;
    return s.empty() ? 0.0 : somme / static_cast<double>(s.size());
}

// In C++ the remainder takes the sign of the dividend, hence the second step: for position -3 and
// n 10, -3 + 10 gives 7. n must not be 0.
std::size_t indiceCirculaire(std::int64_t position, std::size_t n)
{
    const auto m = static_cast<std::int64_t>(n);
    return static_cast<std::size_t>(((position % m) + m) % m);
}

} // namespace

// Only the common length is mixed; nothing wraps, and the rest of this track stays as it was.
void Piste::ajouter(const Piste& autre, float gain)
{
    const std::size_t n = std::min(taille(), autre.taille());
    for (std::size_t i = 0; i < n; ++i) {
        g[i] += gain * autre.g[i];
        d[i] += gain * autre.d[i];
    }
}

void Piste::ajouterMono(const Signal& s, float gain)
{
    const std::size_t n = std::min(taille(), s.size());
    for (std::size_t i = 0; i < n; ++i) {
        g[i] += gain * s[i];
        d[i] += gain * s[i];
    }
}

// Frames past the end of the curve keep their level instead of being muted.
void Piste::moduler(const Signal& c)
{
    const std::size_t n = std::min(taille(), c.size());
    for (std::size_t i = 0; i < n; ++i) {
        g[i] *= c[i];
        d[i] *= c[i];
    }
}

// Negative durations give 0, since converting a negative value to an unsigned size would be
// undefined.
std::size_t enImages(double secondes)
{
    return static_cast<std::size_t>(std::max(0.0, std::round(secondes * fe)));
}

// Unity gain at 0 Hz. For these filter designs f must lie between 0 and half the sample rate, and
// q must be positive.
Sons::Biquad passeBas(double f, double q)
{
    const double w = 2 * pi * f / fe;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2 * q);
    return normaliser((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The numerator sums to zero, so any constant offset is removed; the gain reaches 1 at half the
// sample rate.
Sons::Biquad passeHaut(double f, double q)
{
    const double w = 2 * pi * f / fe;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2 * q);
    return normaliser((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The gain peaks at 1 on f whatever q is, so a higher q lets less noise through and sounds
// quieter.
Sons::Biquad passeBande(double f, double q)
{
    const double w = 2 * pi * f / fe;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2 * q);
    return normaliser(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// The gain at f is a squared, hence the division by 40: for 6 dB, a is about 1.41 and the peak
// about 2. At 0 dB the numerator equals the denominator and the signal passes unchanged.
Sons::Biquad cloche(double f, double q, double gainDb)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2 * pi * f / fe;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2 * q);
    return normaliser(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

UnPole UnPole::coupure(double f)
{
    return UnPole{1.0 - std::exp(-2 * pi * f / fe), 0.0};
}

// The tangent grows without bound near half the sample rate, so f is held under 0.45 of it. The
// state in ic1 and ic2 is left alone, which allows retuning in the middle of a sound.
void FiltreVariable::regler(double f, double q)
{
    g = std::tan(pi * std::clamp(f, 10.0, 0.45 * fe) / fe);
    k = 1.0 / q;
}

// One step of a state-variable filter with trapezoidal integration. It returns the band-pass,
// scaled to a peak of 1, and the three outputs add up to x. The coefficients are derived from g
// and k on each call, so a change made by regler applies from the next sample.
double FiltreVariable::traiter(double x, double& bas, double& haut)
{
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    bas = v2;
    haut = x - k * v1 - v2;
    return k * v1;
}

// The chain is a private copy, so the caller's filters keep their state. The lambda refers to that
// copy, so the memory of each filter carries over from one sample to the next; values are rounded
// to float only after the last filter.
void filtrerEnBoucle(Signal& x, std::vector<Sons::Biquad> chaine)
{
    traiterEnBoucle(x, [&chaine](float v) {
        double y = v;
        for (Sons::Biquad& b : chaine)
            y = b.traiter(y);
        return static_cast<float>(y);
    });
}

// A single pass from first to last sample: whatever the filters would still ring out after the end
// is lost.
void filtrer(Signal& x, std::vector<Sons::Biquad> chaine)
{
    for (float& v : x) {
        double y = v;
        for (Sons::Biquad& b : chaine)
            y = b.traiter(y);
        v = static_cast<float>(y);
    }
}

// The result has an RMS of 1, so its peaks go well above 1 until a later gain brings them down.
// The caller's generator is called just once, for a seed, so the length asked for does not shift
// its later draws.
Signal bruitEnBoucle(Sons::CouleurBruit couleur, std::size_t n, Sons::Hasard& hasard)
{
    const std::size_t fondu = std::min(n / 4, enImages(1.0));
    Sons::GenerateurBruit generateur(couleur, Sons::Hasard(hasard.next()));
    // Let the brown integrator and its high pass settle before keeping anything.
    for (std::size_t i = 0; i < enImages(0.5); ++i)
        generateur.echantillon();
    Signal brut(n + fondu);
    for (float& x : brut)
        x = generateur.echantillon();

    // The same fold as the loader's seam: the extra frames are crossfaded (equal power, since they are
    // uncorrelated with the start) onto the first ones, so the last frame leads straight into the first.
    Signal s(brut.begin(), brut.begin() + static_cast<std::ptrdiff_t>(n));
    // At i = 0 the sine is 0 and the cosine 1, so the first frame is brut[n], the one generated
    // right after the last frame kept.
    for (std::size_t i = 0; i < fondu; ++i) {
        const double t = static_cast<double>(i) * (pi / 2) / static_cast<double>(fondu);
        s[i] = static_cast<float>(brut[i] * std::sin(t) + brut[n + i] * std::cos(t));
    }
    const double rms = std::sqrt(moyenneCarree(s));
    if (rms > 0) {
        for (float& x : s)
            x = static_cast<float>(x / rms);
    }
    return s;
}

// A smooth random curve through evenly spaced points, using a Catmull-Rom spline whose indices
// wrap so that the end joins the start. With n = 48000 and 4 points, i = 18000 gives u = 1.5:
// halfway between p[1] and p[2], shaped by p[0] and p[3]. bas must not exceed haut.
Signal courbe(std::size_t n, std::size_t points, Sons::Hasard& hasard, float bas, float haut)
{
    points = std::max<std::size_t>(points, 2);
    std::vector<double> p(points);
    for (double& v : p)
        v = hasard.uniforme(bas, haut);
    Signal s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) * static_cast<double>(points) / static_cast<double>(n);
        const auto k = static_cast<std::size_t>(u);
        const double t = u - static_cast<double>(k);
        // Adding points before subtracting 1 avoids going below zero in unsigned arithmetic when k
        // is 0.
        const double p0 = p[(k + points - 1) % points];
        const double p1 = p[k % points];
        const double p2 = p[(k + 1) % points];
        const double p3 = p[(k + 2) % points];
        const double v = 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                                (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
        // The spline can overshoot its points, so the clamp is what keeps the curve within bas and
        // haut.
        s[i] = static_cast<float>(std::clamp(v, static_cast<double>(bas), static_cast<double>(haut)));
    }
    return s;
}

// The frequency is rounded to fit a whole number of periods, at least one, so that the loop
// closes. Over 10 s, 100.04 Hz would make 1000.4 periods; it becomes 1000, that is 100 Hz.
Signal sinusEnBoucle(std::size_t n, double hz, double phase)
{
    const auto periodes = static_cast<std::uint64_t>(std::max(1.0, std::round(hz * static_cast<double>(n) / fe)));
    Signal s(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Reducing in integers keeps the sine's argument within one turn, so precision does not
        // fade along a long loop.
        const std::uint64_t tour = (periodes * i) % n;
        s[i] = static_cast<float>(std::sin(2 * pi * static_cast<double>(tour) / static_cast<double>(n) + phase));
    }
    return s;
}

Signal bulle(double f0, double montee, double amplitude)
{
    // Damping of a bubble resonating at f0 (viscous, thermal and radiation losses together).
    const double amortissement = 0.043 * f0 + 0.0014 * std::pow(f0, 1.5);
    // Tying the rise to the damping makes it independent of pitch: the grain lasts 5 /
    // amortissement, so its frequency ends near f0 * (1 + 5 * montee). With montee at 0.1, that is
    // 1.5 times f0. f0 must be positive.
    const double pente = montee * amortissement;
    const std::size_t n = std::max<std::size_t>(enImages(5.0 / amortissement), 16);
    Signal s(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / fe;
        // The phase is accumulated because the frequency changes at each sample.
        phase += 2 * pi * f0 * (1 + pente * t) / fe;
        // A straight fade over the last tenth removes the step left by the exponential, still at
        // about 0.7 % when the grain is cut.
        const double fin = std::min(1.0, static_cast<double>(n - i) / (0.1 * static_cast<double>(n)));
        s[i] = static_cast<float>(amplitude * std::exp(-amortissement * t) * std::sin(phase) * fin);
    }
    return s;
}

Signal frappe(const std::vector<Partiel>& partiels, double duree, Sons::Hasard& hasard, double bruitFrappe)
{
    const std::size_t n = std::max<std::size_t>(enImages(duree), 32);
    Signal s(n, 0.0f);
    for (const Partiel& p : partiels) {
        // Partials too close to half the sample rate are dropped before their phase is drawn, so
        // they consume no random value.
        if (p.frequence >= 0.45 * fe) continue;
        const double phase = hasard.uniforme(0, 2 * pi);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / fe;
            s[i] +=
                static_cast<float>(p.amplitude * std::exp(-t / p.declin) * std::sin(2 * pi * p.frequence * t + phase));
        }
    }
    if (bruitFrappe > 0) {
        Sons::Biquad haut = passeHaut(2000);
        // The noise of the impact decays in 1.2 ms, so after 6 ms it is under 1 % and can stop.
        for (std::size_t i = 0; i < std::min(n, enImages(0.006)); ++i) {
            const double t = static_cast<double>(i) / fe;
            const double x = (2.0 * hasard.unitaire() - 1.0) * bruitFrappe * std::exp(-t / 0.0012);
            s[i] += static_cast<float>(haut.traiter(x));
        }
    }
    // A 0.5 ms rise and a 5 ms release keep the edges from clicking.
    const std::size_t montee = std::min(n / 4, enImages(0.0005));
    const std::size_t descente = std::min(n / 4, enImages(0.005));
    for (std::size_t i = 0; i < montee; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(montee);
    for (std::size_t i = 0; i < descente; ++i)
        s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(descente);
    return s;
}

// A burst of band-passed noise with a raised-cosine attack and an exponential decay. An attaque of
// 0 goes straight to the decay without dividing by it; declin must be positive. The last 5 ms, or
// the whole burst if shorter, also fade in a straight line.
Signal salve(Sons::Hasard& hasard, double duree, double attaque, double declin, double centre, double q)
{
    const std::size_t n = std::max<std::size_t>(enImages(duree), 16);
    Sons::Biquad bande = passeBande(centre, q);
    Signal s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / fe;
        const double enveloppe =
            t < attaque ? 0.5 - 0.5 * std::cos(pi * t / attaque) : std::exp(-(t - attaque) / declin);
        const double fin =
            std::min(1.0, static_cast<double>(n - i) / static_cast<double>(std::min(n, enImages(0.005))));
        s[i] = static_cast<float>(bande.traiter(2.0 * hasard.unitaire() - 1.0) * enveloppe * fin);
    }
    return s;
}

// Writes circularly: a grain crossing the end continues at the start, and one longer than the
// track piles up on itself. Negative positions count back from the end.
void poser(Signal& piste, std::int64_t position, const Signal& grain, float gain)
{
    const std::size_t n = piste.size();
    if (n == 0) return;
    std::size_t i = indiceCirculaire(position, n);
    for (const float x : grain) {
        piste[i] += gain * x;
        if (++i == n) i = 0;
    }
}

void poser(Piste& piste, std::int64_t position, const Signal& grain, float gain, float panoramique)
{
    const auto [gg, gd] = Sons::SourceAmbiance::gainsPanoramique(gain, std::clamp(panoramique, -1.0f, 1.0f));
    poser(piste.g, position, grain, gg);
    poser(piste.d, position, grain, gd);
}

// Unlike poser, frames outside the track are dropped. At position -10 the first ten samples are
// lost and the eleventh lands on frame 0.
void poserLineaire(Piste& piste, std::int64_t position, const Signal& grain, float gain, float panoramique)
{
    const auto [gg, gd] = Sons::SourceAmbiance::gainsPanoramique(gain, std::clamp(panoramique, -1.0f, 1.0f));
    for (std::size_t j = 0; j < grain.size(); ++j) {
        const std::int64_t i = position + static_cast<std::int64_t>(j);
        if (i < 0 || i >= static_cast<std::int64_t>(piste.taille())) continue;
        piste.g[static_cast<std::size_t>(i)] += gg * grain[j];
        piste.d[static_cast<std::size_t>(i)] += gd * grain[j];
    }
}

namespace {

/// One channel of the room: eight damped feedback combs in parallel, then four all-passes in series.
class Salle
{
public:
    Salle(double taille, double retour, std::size_t ecart)
    {
        static constexpr std::array<std::size_t, 8> peignes{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<std::size_t, 4> passeTout{556, 441, 341, 225};
        // The delay lengths are meant for 44100 Hz and are rescaled to fe, then by the room size.
        // At 48000 Hz and size 1, 1116 becomes 1214. A length is never under 1, since traiter
        // reads the buffer before checking the index.
        const double echelle = fe / 44100.0 * taille;
        for (std::size_t i = 0; i < peignes.size(); ++i) {
            peignes_[i].tampon.assign(
                std::max<std::size_t>(static_cast<std::size_t>(static_cast<double>(peignes[i] + ecart) * echelle), 1),
                0.0f);
            peignes_[i].retour = static_cast<float>(retour);
        }
        for (std::size_t i = 0; i < passeTout.size(); ++i) {
            passeTout_[i].tampon.assign(
                std::max<std::size_t>(static_cast<std::size_t>(static_cast<double>(passeTout[i] + ecart) * echelle), 1),
                0.0f);
        }
    }

    float traiter(float x)
    {
        constexpr float amorti = 0.3f;
        const float entree = x * 0.015f;
        float sortie = 0;
        for (Peigne& p : peignes_) {
            const float y = p.tampon[p.indice];
            // A one-pole low-pass inside the feedback makes high frequencies die faster. Its gain
            // at 0 Hz is 1, so retour must stay under 1 in magnitude for the tail to decay.
            p.filtre = y * (1 - amorti) + p.filtre * amorti;
            p.tampon[p.indice] = entree + p.filtre * p.retour;
            if (++p.indice == p.tampon.size()) p.indice = 0;
            sortie += y;
        }
        for (PasseTout& a : passeTout_) {
            const float y = a.tampon[a.indice];
            const float v = -sortie + y;
            a.tampon[a.indice] = sortie + y * 0.5f;
            if (++a.indice == a.tampon.size()) a.indice = 0;
            sortie = v;
        }
        return sortie * 3.0f;
    }

private:
    struct Peigne
    {
        std::vector<float> tampon;
        std::size_t indice = 0;
        float filtre = 0;
        float retour = 0.8f;
    };
    struct PasseTout
    {
        std::vector<float> tampon;
        std::size_t indice = 0;
    };
    std::array<Peigne, 8> peignes_;
    std::array<PasseTout, 4> passeTout_;
};

} // namespace

// Each channel has its own room, the right one with delays longer by 23 before scaling, so that
// the two tails differ and sound wide. Outside a loop the tail stops at the end of the track, so
// the caller must leave enough silence there.
void reverberer(Piste& piste, double taille, double retour, double melange, bool enBoucle)
{
    Salle gauche(taille, retour, 0);
    Salle droite(taille, retour, 23);
    const auto sec = static_cast<float>(1.0 - melange);
    const auto humide = static_cast<float>(melange);
    const auto traiter = [&](Signal& canal, Salle& salle) {
        const auto t = [&](float x) { return sec * x + humide * salle.traiter(x); };
        if (enBoucle) {
            traiterEnBoucle(canal, t);
        } else {
            for (float& x : canal)
                x = t(x);
        }
    };
    traiter(piste.g, gauche);
    traiter(piste.d, droite);
}

void limiterCretes(Piste& piste, double margeDb)
{
    const double rms = std::sqrt(std::max(moyenneCarree(piste.g), moyenneCarree(piste.d)));
    if (rms <= 0) return;
    const double seuil = rms * std::pow(10.0, margeDb / 20.0);
    for (Signal* canal : {&piste.g, &piste.d}) {
        for (float& x : *canal)
            x = static_cast<float>(seuil * std::tanh(x / seuil));
    }
}

// Both channels share one gain, which preserves the stereo balance. The peak limit wins over the
// requested level: with an RMS of 0.05, a peak of 0.6 and a target of -20 dBFS, the gain would be
// 2, but is cut to 0.95 / 0.6, about 1.58. Limiting peaks beforehand helps reach the target.
void niveler(Piste& piste, double dbfs)
{
    const double rms = std::sqrt(std::max(moyenneCarree(piste.g), moyenneCarree(piste.d)));
    if (rms <= 0) return;
    double gain = std::pow(10.0, dbfs / 20.0) / rms;
    float crete = 0;
    for (const float x : piste.g)
        crete = std::max(crete, std::abs(x));
    for (const float x : piste.d)
        crete = std::max(crete, std::abs(x));
    if (crete * gain > 0.95) gain = 0.95 / crete;
    for (float& x : piste.g)
        x = static_cast<float>(x * gain);
    for (float& x : piste.d)
        x = static_cast<float>(x * gain);
}

// Rotating a loop changes only where the file starts, not what is heard once it repeats, so the
// seam can be moved to the least noticeable spot. Loops shorter than 0.8 s are left as they are.
void tournerPourRaccord(Piste& piste)
{
    const std::size_t n = piste.taille();
    const std::size_t bord = enImages(0.2);
    if (n < 4 * bord) return;
    // Measured once on the whole loop, so that all rotations are judged against the same
    // threshold.
    const float seuil = Sons::ChargeurAudio::seuilSilence(Sons::TamponStereo(piste.g, piste.d));

    // The seam measures look at most 100 ms into each end, so the two ends of a rotation, side by side, measure
    // like the whole rotated loop.
    const auto note = [&](std::size_t debut) {
        std::vector<float> g(2 * bord);
        std::vector<float> d(2 * bord);
        for (std::size_t i = 0; i < bord; ++i) {
            g[i] = piste.g[(debut + i) % n];
            d[i] = piste.d[(debut + i) % n];
            g[bord + i] = piste.g[(debut + n - bord + i) % n];
            d[bord + i] = piste.d[(debut + n - bord + i) % n];
        }
        // Twice the threshold, so that rounding to the file's 16 bits cannot bring an end frame under it.
        const auto fort = [&](float x) { return std::abs(x) > 2 * seuil; };
        // Must come before the measure, which moves g and d away.
        const bool audible = (fort(g.front()) || fort(d.front())) && (fort(g.back()) || fort(d.back()));
        const Sons::ChargeurAudio::MesureRaccord m =
            Sons::ChargeurAudio::mesurerRaccord(Sons::TamponStereo(std::move(g), std::move(d)), fe);
        // Margins under the loader's limits (4, 3 dB, 6 dB).
        double exces = std::max(0.0, m.saut / 2.5 - 1) + std::max(0.0, std::abs(m.ecart) / 1.5 - 1) +
                       std::max(0.0, m.creux / 3.0 - 1);
        if (!audible) exces += 10;
        return exces;
    };

    std::size_t meilleur = 0;
    double meilleureNote = note(0);
    const std::size_t pas = enImages(0.01);
    // Tries a start every 10 ms and stops at the first faultless one; on equal scores the earliest
    // is kept.
    for (std::size_t debut = pas; debut < n && meilleureNote > 0; debut += pas) {
        const double v = note(debut);
        if (v < meilleureNote) {
            meilleureNote = v;
            meilleur = debut;
        }
    }
    std::rotate(piste.g.begin(), piste.g.begin() + static_cast<std::ptrdiff_t>(meilleur), piste.g.end());
    std::rotate(piste.d.begin(), piste.d.begin() + static_cast<std::ptrdiff_t>(meilleur), piste.d.end());
}

// Cuts the end once both channels stay 60 dB or more below the peak, then fades both edges. The
// cut comes first so that the fade-out falls on audible sound. A silent track ends up empty, and
// the fades then do nothing.
void finirPonctuel(Piste& piste, double entree, double sortie)
{
    float crete = 0;
    for (std::size_t i = 0; i < piste.taille(); ++i)
        crete = std::max({crete, std::abs(piste.g[i]), std::abs(piste.d[i])});
    std::size_t fin = piste.taille();
    while (fin > 0 && std::abs(piste.g[fin - 1]) <= crete * 1e-3f && std::abs(piste.d[fin - 1]) <= crete * 1e-3f)
        --fin;
    piste.g.resize(fin);
    piste.d.resize(fin);
    const std::size_t n = fin;
    // Each fade is limited to half the length, so the two do not overlap on a short sound.
    const std::size_t a = std::min(n / 2, enImages(entree));
    const std::size_t b = std::min(n / 2, enImages(sortie));
    for (std::size_t i = 0; i < a; ++i) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(pi * static_cast<double>(i) / static_cast<double>(a)));
        piste.g[i] *= g;
        piste.d[i] *= g;
    }
    for (std::size_t i = 0; i < b; ++i) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(pi * static_cast<double>(i) / static_cast<double>(b)));
        piste.g[n - 1 - i] *= g;
        piste.d[n - 1 - i] *= g;
    }
}

} // namespace Outils
