/*
 * Checks the noise colours and the generators that produce them, from names and gains up to the
 * sound itself. A helper pulls samples from a source in chunks, and the resulting stereo signal is
 * compared with another rendering, with generators run by hand, or with the analysis functions.
 * Seeds are fixed throughout, so statistical tolerances give the same verdict on each run. The
 * brown filter is checked separately, from its coefficients, without rendering anything.
 */
#include "Fondation/Json.hpp"
#include "Sons/AnalyseAudio.hpp"
#include "Sons/CouleurBruit.hpp"
#include "Sons/GenerateurBruit.hpp"
#include "Sons/SourceBruit.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using Sons::CouleurBruit;
using Sons::SourceBruit;

constexpr double frequence = 48000.0;

struct Stereo
{
    std::vector<float> gauche;
    std::vector<float> droite;
};

// Renders a source the way the render engine asks for it: in chunks of at most 1024 frames.
Stereo rendre(Sons::SourceAudio& source, std::size_t images)
{
    Stereo s{std::vector<float>(images), std::vector<float>(images)};
    // The last chunk may be shorter: 10000 frames are asked for as nine chunks of 1024 and one of
    // 784. The source must carry its state from one call to the next.
    for (std::size_t debut = 0; debut < images; debut += 1024)
        source.remplir(s.gauche.data() + debut, s.droite.data() + debut, std::min<std::size_t>(1024, images - debut));
    return s;
}

TEST(CouleurBruit, ValeursLibellesEtGains)
{
    struct Cas
    {
        CouleurBruit couleur;
        const char* valeur;
        const char* libelle;
        float gain;
    };
    const Cas cas[] = {
        {CouleurBruit::blanc, "blanc", "Bruit blanc", 0.06058f},
        {CouleurBruit::rose, "rose", "Bruit rose", 0.02988f},
        {CouleurBruit::brun, "brun", "Bruit brun", 0.01329f},
    };
    // Fatal on purpose: the loop below indexes both arrays with the same i. It also pins the order
    // of the colours, not just their presence.
    ASSERT_EQ(Sons::couleursBruit.size(), std::size(cas));
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(c.valeur);
        EXPECT_EQ(Sons::couleursBruit[i], c.couleur);
        EXPECT_EQ(Sons::valeur(c.couleur), c.valeur);
        EXPECT_EQ(Sons::libelle(c.couleur), c.libelle);
        EXPECT_EQ(Sons::gain(c.couleur), c.gain);
        EXPECT_EQ(Sons::couleurBruit(c.valeur), c.couleur);
        EXPECT_EQ(Sons::versJson(c.couleur), Fondation::Json::Valeur(c.valeur));
        EXPECT_EQ(Sons::couleurBruitDepuisJson(Fondation::Json::Valeur(c.valeur), "couleur"), c.couleur);
    }
    // Names match exactly: a different case, a leading space or an empty string is no colour.
    for (const char* autre : {"vert", "Rose", "", " blanc"})
        EXPECT_FALSE(Sons::couleurBruit(autre)) << autre;
}

TEST(CouleurBruit, UnJsonQuiNeNommeAucuneCouleurEstRefuse)
{
    using Fondation::Json::ErreurJson;
    using Fondation::Json::Valeur;
    // An unknown name and a value of the wrong type raise the same exception type.
    EXPECT_THROW(Sons::couleurBruitDepuisJson(Valeur("vert"), "couleur"), ErreurJson);
    EXPECT_THROW(Sons::couleurBruitDepuisJson(Valeur(1), "couleur"), ErreurJson);
    // Looks at the message, which must quote the refused value. Nothing fails here if no exception
    // comes, since the first EXPECT_THROW already covers that.
    try {
        Sons::couleurBruitDepuisJson(Valeur("vert"), "couleur");
    } catch (const ErreurJson& e) {
        EXPECT_NE(e.description().find("vert"), std::string::npos) << e.description();
    }
}

TEST(SourceBruit, LaMemeGraineDonneLesMemesEchantillonsEtLesCanauxDifferent)
{
    for (CouleurBruit c : Sons::couleursBruit) {
        SCOPED_TRACE(Sons::valeur(c));
        SourceBruit a(c, 1234);
        SourceBruit b(c, 1234);
        // A neighbouring seed must be enough to change the signal.
        SourceBruit autre(c, 1235);
        const Stereo sa = rendre(a, 10000);
        const Stereo sb = rendre(b, 10000);
        const Stereo sAutre = rendre(autre, 10000);
        EXPECT_EQ(sa.gauche, sb.gauche);
        EXPECT_EQ(sa.droite, sb.droite);
        EXPECT_NE(sa.gauche, sAutre.gauche);
        EXPECT_NE(sa.gauche[0], sa.droite[0]);
        EXPECT_NE(sa.gauche[1], sa.droite[1]);
    }
}

TEST(SourceBruit, ChaqueCanalTireSaGraineDuGenerateurMaitreDansLOrdre)
{
    // The mixer's determinism rests on this order: the left channel takes the master's first 64-bit output.
    for (CouleurBruit c : Sons::couleursBruit) {
        SCOPED_TRACE(Sons::valeur(c));
        Sons::Hasard maitre(99);
        // The two draws stand in separate statements, which fixes their order; as arguments of a
        // single call their order would be unspecified.
        Sons::GenerateurBruit gauche(c, Sons::Hasard(maitre.next()));
        Sons::GenerateurBruit droite(c, Sons::Hasard(maitre.next()));
        SourceBruit source(c, 99);
        const Stereo s = rendre(source, 3000);
        for (std::size_t i = 0; i < s.gauche.size(); ++i) {
            // Equality is exact because both sides do the same arithmetic. The 3000 frames arrive
            // in chunks of 1024, 1024 and 952, so this also shows that a chunk boundary does not
            // restart a generator.
            ASSERT_EQ(s.gauche[i], gauche.echantillon()) << i;
            ASSERT_EQ(s.droite[i], droite.echantillon()) << i;
        }
    }
}

TEST(GenerateurBruit, LesSectionsDuBrunFormentUnButterworthA20Hz)
{
    // A fourth-order Butterworth high pass: |H|² = 1 / (1 + (fc / f)^8), −3 dB at the corner.
    auto gainDb = [](double f) {
        // z1 is a delay of one sample at frequency f, e^(−jw) with w = 2πf / 48000. The transfer
        // function is evaluated directly on the unit circle, so the result is exact and needs no
        // test signal.
        const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f / frequence);
        auto h = [&](const Sons::Biquad& s) {
            return (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
        };
        // The sections run in series, so their responses multiply. std::norm is already the
        // squared magnitude, hence the factor 10 and not 20.
        return 10.0 * std::log10(std::norm(h(Sons::GenerateurBruit::coupeInfrabassesA) *
                                           h(Sons::GenerateurBruit::coupeInfrabassesB)));
    };
    for (double f : {5.0, 10.0, 20.0, 40.0, 200.0, 2000.0}) {
        SCOPED_TRACE(f);
        // At 20 Hz the ratio is 1 and the gain −3.01 dB; at 10 Hz it is 2^8 = 256, about −24.1 dB;
        // at 200 Hz the loss is negligible.
        EXPECT_NEAR(gainDb(f), -10.0 * std::log10(1.0 + std::pow(20.0 / f, 8.0)), 0.05);
    }
}

// Twenty seconds of each colour, measured as a listener would: loudness and spectral slope.
TEST(SourceBruit, ChaqueCouleurSonneAMoins23LufsAvecSaPente)
{
    struct Cas
    {
        CouleurBruit couleur;
        double pente;
    };
    // Slopes are in decibels per octave of power density: flat for white, 1/f for pink, 1/f² for
    // brown.
    for (const Cas& c : {Cas{CouleurBruit::blanc, 0.0}, Cas{CouleurBruit::rose, -3.0}, Cas{CouleurBruit::brun, -6.0}}) {
        for (std::uint64_t graine : {1u, 42u}) {
            SCOPED_TRACE(testing::Message() << Sons::valeur(c.couleur) << ", graine " << graine);
            SourceBruit source(c.couleur, graine);
            const Stereo s = rendre(source, 20 * 48000);
            const Sons::Mesures m = Sons::AnalyseAudio::mesurer(s.gauche, s.droite, frequence);
            EXPECT_NEAR(m.sonie, -23.0, 0.1);
            EXPECT_NEAR(m.pente, c.pente, 0.2);
            // Measures the right channel by itself, so a defect in one generator cannot hide
            // behind the other.
            EXPECT_NEAR(Sons::AnalyseAudio::pente(s.droite, frequence, 100, 8000), c.pente, 0.2);
            EXPECT_NEAR(m.correlation, 0.0, 0.05);
            EXPECT_EQ(m.invalides, 0);
            EXPECT_EQ(m.ecretes, 0);
        }
    }
}

TEST(SourceBruit, LeBruitResteBorneEtSansDerive)
{
    for (CouleurBruit c : Sons::couleursBruit) {
        SCOPED_TRACE(Sons::valeur(c));
        SourceBruit source(c, 7);
        const Stereo s = rendre(source, 20 * 48000);
        float crete = 0;
        for (float x : s.gauche)
            crete = std::max(crete, std::fabs(x));
        if (c == CouleurBruit::blanc) {
            // For white noise the gain is itself the peak limit; the other colours have just the
            // wider bound below.
            EXPECT_LE(crete, Sons::gain(c));
        }
        // Far below the render engine's soft clipping at 0.8, even for the brown integrator.
        EXPECT_LT(crete, 0.5f);

        // No drift in the brown noise: the integrator leaks and the high pass removes what lies below 20 Hz,
        // so every second has a mean close to zero compared with the signal's own level.
        if (c != CouleurBruit::brun) continue;
        // Turns the level back into a linear value, where −20 dB is 0.1, so it can be compared
        // with a mean of samples.
        const double rms = std::pow(10.0, Sons::AnalyseAudio::niveau(s.gauche) / 20.0);
        for (std::size_t seconde = 0; seconde < 20; ++seconde) {
            // The sum is kept in double, because adding 48000 floats in single precision could
            // hide a small mean under rounding error.
            double somme = 0;
            for (std::size_t i = seconde * 48000; i < (seconde + 1) * 48000; ++i)
                somme += s.gauche[i];
            EXPECT_LT(std::fabs(somme / 48000.0), 0.05 * rms) << "seconde " << seconde;
        }
    }
}

} // namespace
