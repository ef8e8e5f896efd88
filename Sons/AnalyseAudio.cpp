/*
 * Reduces sample arrays to levels in dB, loudness in LUFS, a spectral slope and a channel
 * correlation. Levels follow one path: a mean square or peak, held above a floor, then a
 * logarithm. The slope takes a longer one: averaged spectra of overlapping frames, grouped into
 * third-octave bands, then a fitted line. `mesurer` runs these over the same two channels, while
 * `lire` and `canaux` supply such channels from a file or a buffer. Filters, transforms and work
 * arrays are local to each call, so no measure depends on an earlier one.
 */
#include "Sons/AnalyseAudio.hpp"

#include "Sons/DecodeurAudio.hpp"
#include "Sons/ErreurFichierAudio.hpp"
#include "Sons/PonderationK.hpp"

#include <algorithm>
#include <cmath>
#include <kissfft/kiss_fftr.h>
#include <limits>
#include <memory>
#include <new>
#include <numbers>

namespace Sons::AnalyseAudio {

namespace {

// Keeps the logarithms away from zero, and is also the smallest divisor `correlation` accepts.
constexpr double planchePuissance = 1e-24; // −240 dB
constexpr double plancheCrete = 1e-12;     // −240 dB as an amplitude
constexpr double decalageSonie = -0.691;
constexpr float seuilEcretage = 0.9999f; // the float 0.99989998
constexpr std::size_t tailleSpectre = 8192;
constexpr double penteDe = 100.0;
constexpr double penteA = 8000.0;

double moyenneDesCarres(std::span<const float> canal)
{
    if (canal.empty()) return 0.0;
    double somme = 0.0;
    for (float x : canal)
        somme += static_cast<double>(x) * static_cast<double>(x);
    return somme / static_cast<double>(canal.size());
}

double creteDe(std::span<const float> canal)
{
    float crete = 0.0f;
    for (float x : canal)
        crete = std::max(crete, std::fabs(x)); // a NaN loses every comparison: skipped
    return crete;
}

// Lets a `unique_ptr` own the transform's configuration, so it is released on every way out of
// `spectre`, including when a later allocation throws.
struct LiberateurFft
{
    void operator()(kiss_fftr_cfg cfg) const { kiss_fftr_free(cfg); }
};

} // namespace

double moyenneK(std::span<const float> canal, double frequence)
{
    if (canal.empty()) return 0.0;
    // A new filter for each call: no channel inherits the tail of another.
    PonderationK filtre(frequence);
    double somme = 0.0;
    for (float x : canal) {
        const double y = filtre.traiter(static_cast<double>(x));
        somme += y * y;
    }
    return somme / static_cast<double>(canal.size());
}

double sonie(std::span<const float> gauche, std::span<const float> droite, double frequence)
{
    // The channels' powers are added, not averaged: the same signal on both sides reads 10 ×
    // log10(2), about 3 dB, above that signal on one side alone.
    const double k = moyenneK(gauche, frequence) + moyenneK(droite, frequence);
    return decalageSonie + 10.0 * std::log10(std::max(k, planchePuissance));
}

double niveau(std::span<const float> echantillons)
{
    if (echantillons.empty()) return -240.0;
    return 10.0 * std::log10(std::max(moyenneDesCarres(echantillons), planchePuissance));
}

std::vector<double> spectre(std::span<const float> canal, std::size_t taille)
{
    if (taille == 0) return {};
    // The size is rounded to the nearest power of two on a logarithmic scale: 5000 gives 2^12 =
    // 4096, 6000 gives 2^13 = 8192.
    const double exposant = std::round(std::log2(static_cast<double>(taille)));
    // Must come before the shift, which is undefined once the exponent reaches the width of the
    // type.
    if (exposant >= 62) return {};
    const std::size_t n = std::size_t{1} << static_cast<int>(exposant);
    // kiss_fftr works on an even number of points only.
    if (n < 2 || canal.size() < n) return {};
    std::unique_ptr<std::remove_pointer_t<kiss_fftr_cfg>, LiberateurFft> fft(
        kiss_fftr_alloc(static_cast<int>(n), 0, nullptr, nullptr));
    if (!fft) return {};

    std::vector<float> fenetre(n);
    // Dividing by n rather than n − 1 makes windows half a frame apart add up to exactly 1, so
    // every sample away from the ends weighs the same overall.
    for (std::size_t i = 0; i < n; ++i)
        fenetre[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n)));
    std::vector<float> trame(n);
    std::vector<kiss_fft_cpx> sortie(n / 2 + 1);
    std::vector<double> cumul(n / 2, 0.0);
    std::size_t trames = 0;
    // Only full frames are taken: 16384 samples with n = 8192 give starts at 0, 4096 and 8192, and
    // a shorter tail is ignored. The length check above ensures at least one frame, so the later
    // division by `trames` is never by zero.
    for (std::size_t debut = 0; debut + n <= canal.size(); debut += n / 2) {
        for (std::size_t i = 0; i < n; ++i)
            trame[i] = canal[debut + i] * fenetre[i];
        kiss_fftr(fft.get(), trame.data(), sortie.data());
        // Bin 0 (DC) and the Nyquist bin are left out, as a packed real transform would hold them together.
        for (std::size_t k = 1; k < n / 2; ++k) {
            const float re = sortie[k].r;
            const float im = sortie[k].i;
            cumul[k] += static_cast<double>(re * re + im * im);
        }
        ++trames;
    }
    for (double& valeur : cumul)
        valeur /= static_cast<double>(trames);
    return cumul;
}

double pente(std::span<const float> canal, double frequence, double de, double a)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> s = spectre(canal, tailleSpectre);
    if (s.empty()) return nan;
    const double df = frequence / static_cast<double>(tailleSpectre);
    // A band needs a positive centre and bins of a positive width; anything else would loop for ever below.
    if (!(df > 0) || !std::isfinite(df) || !(de > 0) || !std::isfinite(de)) return nan;

    const double tiersOctave = std::pow(2.0, 1.0 / 3.0);
    const double demiTiers = std::pow(2.0, 1.0 / 6.0);
    // The highest usable bin, 4095 for a spectrum of 8192 points.
    const double dernier = static_cast<double>(s.size() - 1);
    std::vector<double> xs;
    std::vector<double> ys;
    for (double f = de; f <= a; f *= tiersOctave) {
        // A band spans a sixth of an octave each side of its centre. At 48 kHz bins are about 5.86
        // Hz apart, so the 100 Hz band (89.1 to 112.2 Hz) takes bins 16 to 19. The minimum of 1
        // keeps out bin 0, which holds no measurement.
        const double basse = std::max(std::ceil(f / demiTiers / df), 1.0);
        // Bands only move up: once one starts past the last bin, none of the following can hold any.
        if (basse > dernier) break;
        const double haute = std::min(dernier, std::floor(f * demiTiers / df));
        // A low band can fall between two bins: at 48 kHz, one centred on 20 Hz would start at bin
        // 4 and end at bin 3. It is left out of the fit.
        if (haute < basse) continue;
        const auto lo = static_cast<std::size_t>(basse);
        const auto hi = static_cast<std::size_t>(haute);
        double somme = 0.0;
        for (std::size_t k = lo; k <= hi; ++k)
            somme += s[k];
        const double m = somme / static_cast<double>(hi - lo + 1);
        // The horizontal axis is in octaves, which makes the fitted slope come out in dB per
        // octave.
        xs.push_back(std::log2(f));
        ys.push_back(m <= 1e-30 ? -300.0 : 10.0 * std::log10(m));
    }
    if (xs.empty()) return nan;

    double xMoyen = 0.0;
    double yMoyen = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xMoyen += xs[i];
        yMoyen += ys[i];
    }
    xMoyen /= static_cast<double>(xs.size());
    yMoyen /= static_cast<double>(ys.size());
    double covariance = 0.0;
    double variance = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        covariance += (xs[i] - xMoyen) * (ys[i] - yMoyen);
        variance += (xs[i] - xMoyen) * (xs[i] - xMoyen);
    }
    // With a single band both sums are 0, and 0/0 gives not a number as well.
    return covariance / variance;
}

double correlation(std::span<const float> gauche, std::span<const float> droite)
{
    const std::size_t n = std::min(gauche.size(), droite.size());
    if (n < 2) return 0.0;
    double produits = 0.0;
    double carresG = 0.0;
    double carresD = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float g = gauche[i];
        const float d = droite[i];
        produits += static_cast<double>(g * d);
        carresG += static_cast<double>(g * g);
        carresD += static_cast<double>(d * d);
    }
    // Identical channels give 1, opposite ones −1. For silence the floor replaces a zero divisor,
    // so the result is 0.
    return produits / std::max(std::sqrt(carresG * carresD), planchePuissance);
}

Mesures mesurer(std::span<const float> gauche, std::span<const float> droite, double frequence)
{
    Mesures m;
    m.duree = static_cast<double>(gauche.size()) / frequence;
    // Here the two powers are averaged, unlike in `sonie`: identical channels read the same as one
    // of them.
    m.rms = 10.0 * std::log10(std::max((moyenneDesCarres(gauche) + moyenneDesCarres(droite)) * 0.5, planchePuissance));
    m.crete = 20.0 * std::log10(std::max(std::max(creteDe(gauche), creteDe(droite)), plancheCrete));
    m.sonie = sonie(gauche, droite, frequence);
    m.pente = pente(gauche, frequence, penteDe, penteA);
    for (std::span<const float> canal : {gauche, droite}) {
        for (float x : canal) {
            // The two counts are independent: an infinite sample enters both, a NaN only this one,
            // since it fails the comparison below.
            if (!std::isfinite(x)) ++m.invalides;
            if (std::fabs(x) >= seuilEcretage) ++m.ecretes;
        }
    }
    m.correlation = correlation(gauche, droite);
    return m;
}

Canaux canaux(const TamponPCM& tampon)
{
    Canaux resultat;
    if (tampon.canaux.empty()) return resultat;
    auto copier = [&](const std::vector<float>& canal) {
        // The stated length is capped by what the channel really holds: 1000 frames announced over
        // 800 samples copies 800.
        const std::size_t n = std::min(tampon.longueur, canal.size());
        return std::vector<float>(canal.begin(), canal.begin() + static_cast<std::ptrdiff_t>(n));
    };
    resultat.gauche = copier(tampon.canaux[0]);
    resultat.droite = copier(tampon.canaux.size() > 1 ? tampon.canaux[1] : tampon.canaux[0]);
    return resultat;
}

Lecture lire(const std::filesystem::path& chemin)
{
    DecodeurAudio::Decodage decodage = DecodeurAudio::decoder(chemin);
    // Measures are only worth taking on a whole file.
    if (decodage.interruption)
        throw ErreurFichierAudio(ErreurFichierAudio::Cas::lecture, chemin.filename().string(), *decodage.interruption);
    return {std::move(decodage.gauche), std::move(decodage.droite), decodage.frequence};
}

} // namespace Sons::AnalyseAudio
