#include "Sons/AnalyseAudio.hpp"
#include "Sons/PonderationK.hpp"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using Sons::PonderationK;
using Sons::AnalyseAudio::moyenneK;
using Sons::AnalyseAudio::sonie;

// The expected K-weighting gain |H|² at a frequency, worked out from the two analog prototypes through the
// bilinear transform's frequency warping (s = j tan(w/2) / tan(w0/2)), never from the digital coefficients.
double gainKAttendu(double f, double fs)
{
    using std::numbers::pi;
    const std::complex<double> j(0.0, 1.0);

    // High shelf, A (A s² + (√A/Q) s + 1) / (s² + (√A/Q) s + A): 1 at DC, A² at the top.
    const double A = std::pow(10.0, PonderationK::gainPlateau / 40.0);
    const std::complex<double> s1 = j * std::tan(pi * f / fs) / std::tan(pi * PonderationK::frequencePlateau / fs);
    const double rA = std::sqrt(A);
    const double Q1 = PonderationK::qPlateau;
    const std::complex<double> plateau = A * (A * s1 * s1 + rA / Q1 * s1 + 1.0) / (s1 * s1 + rA / Q1 * s1 + A);

    // High pass s² / (s² + s/Q + 1), with a numerator of (1, −2, 1) instead of the normalised
    // (1 + cos w0) / (2 (1 + α)) × (1, −2, 1): its gain is raised by 2 (1 + α) / (1 + cos w0).
    const double w0 = 2.0 * pi * PonderationK::frequencePasseHaut / fs;
    const double Q2 = PonderationK::qPasseHaut;
    const double alpha = std::sin(w0) / (2.0 * Q2);
    const std::complex<double> s2 = j * std::tan(pi * f / fs) / std::tan(w0 / 2.0);
    const std::complex<double> passeHaut =
        s2 * s2 / (s2 * s2 + s2 / Q2 + 1.0) * (2.0 * (1.0 + alpha) / (1.0 + std::cos(w0)));

    return std::norm(plateau * passeHaut);
}

// The same gain from the filter's coefficients, in the z domain.
double gainKDesCoefficients(const PonderationK& k, double f, double fs)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f / fs);
    auto h = [&](const Sons::Biquad& s) {
        return (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
    };
    return std::norm(h(k.plateau) * h(k.passeHaut));
}

std::vector<float> sinus(double frequence, double amplitude, double frequenceEchantillonnage, double secondes)
{
    std::vector<float> x(static_cast<std::size_t>(secondes * frequenceEchantillonnage));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequence * static_cast<double>(i) /
                                                       frequenceEchantillonnage));
    return x;
}

TEST(Sonie, LePasseHautA48kHzEstCeluiDeLaNormeDeSonie)
{
    // The high-pass section published with the broadcast loudness standard for 48 kHz. (The shelf is the
    // cookbook design, which is not the published one: it reads about 0.2 dB lower at 1 kHz.)
    const PonderationK k(48000.0);
    EXPECT_EQ(k.passeHaut.b0, 1.0);
    EXPECT_EQ(k.passeHaut.b1, -2.0);
    EXPECT_EQ(k.passeHaut.b2, 1.0);
    EXPECT_NEAR(k.passeHaut.a1, -1.99004745483398, 1e-9);
    EXPECT_NEAR(k.passeHaut.a2, 0.99007225036621, 1e-9);
}

TEST(Sonie, UnSinusPleineEchelleSuitLaReponseDuFiltre)
{
    struct Cas
    {
        double frequence;
        double frequenceEchantillonnage;
        bool deuxCanaux;
    };
    const Cas cas[] = {
        {997, 48000, false}, {997, 44100, false}, {997, 96000, false},   {997, 48000, true},
        {40, 48000, false},  {20, 44100, false},  {10000, 48000, false}, {15000, 44100, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.frequence << " Hz à " << c.frequenceEchantillonnage << " Hz, deux canaux "
                                        << c.deuxCanaux);
        const double gain = gainKAttendu(c.frequence, c.frequenceEchantillonnage);
        EXPECT_NEAR(
            gainKDesCoefficients(PonderationK(c.frequenceEchantillonnage), c.frequence, c.frequenceEchantillonnage),
            gain, gain * 1e-9);
        // A unit sine has a mean square of 1/2; each channel adds its own.
        const double attendue = -0.691 + 10.0 * std::log10(0.5 * gain * (c.deuxCanaux ? 2.0 : 1.0));

        const std::vector<float> plein = sinus(c.frequence, 1.0, c.frequenceEchantillonnage, 10.0);
        const std::vector<float> silence(plein.size(), 0.0f);
        EXPECT_NEAR(sonie(plein, c.deuxCanaux ? plein : silence, c.frequenceEchantillonnage), attendue, 0.005);
    }
    // The figure the levels of the whole engine rest on: a full-scale 997 Hz sine in one channel at 48 kHz.
    const std::vector<float> reference = sinus(997.0, 1.0, 48000, 10.0);
    EXPECT_NEAR(sonie(reference, std::vector<float>(reference.size(), 0.0f), 48000), -3.225, 0.002);
}

TEST(Sonie, LeContinuEstCoupe)
{
    const double reference = moyenneK(sinus(997.0, 0.5, 48000, 5.0), 48000);
    const std::vector<float> continu(5 * 48000, 0.5f);
    EXPECT_LT(moyenneK(continu, 48000), reference * 1e-3);
}

TEST(Sonie, LeSilenceDonneLesPlanchers)
{
    const std::vector<float> silence(48000, 0.0f);
    const std::vector<float> vide;
    EXPECT_EQ(moyenneK(silence, 48000), 0.0);
    EXPECT_EQ(moyenneK(vide, 48000), 0.0);
    EXPECT_DOUBLE_EQ(sonie(silence, silence, 48000), -240.691);
    EXPECT_DOUBLE_EQ(sonie(vide, vide, 48000), -240.691);
}

} // namespace
