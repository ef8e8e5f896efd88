/*
 * Checks the audio measurements against signals whose results can be worked out by hand: first
 * levels, peak and counters, then correlation, spectrum and slope, and finally the text form,
 * channel extraction and file reading. Two helpers supply exact cosines and seeded noise, so
 * expected values are closed forms with a tolerance sized to the signal. The reading tests share a
 * fixture that creates a temporary folder before each test and removes it afterwards. Inputs are
 * written there by libsndfile or as raw bytes, then read back and compared sample by sample or by
 * the error raised.
 */
#include "Sons/AnalyseAudio.hpp"

#include "Sons/ErreurFichierAudio.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <sndfile.h>
#include <sys/stat.h>
#include <vector>

namespace {

namespace AnalyseAudio = Sons::AnalyseAudio;
namespace fs = std::filesystem;
using Sons::ErreurFichierAudio;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Each phase is computed from i in double and rounded to float at the end, so no error builds up
// along the signal. The callers rely on whole periods: at 1000 Hz and 48000 samples per second a
// period is 48 samples, and over whole periods the mean square is exactly amplitude² / 2.
std::vector<float> cosinus(double frequence, double amplitude, double frequenceEchantillonnage, std::size_t n)
{
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(amplitude * std::cos(2.0 * std::numbers::pi * frequence * static_cast<double>(i) /
                                                       frequenceEchantillonnage));
    return x;
}

// A given seed repeats the same samples within one standard library, but the standard leaves the
// algorithm of std::normal_distribution open, so another library may draw other values. Tests on
// this noise therefore need tolerances, not exact figures. With a standard deviation of 0.1, full
// scale lies ten deviations away.
std::vector<float> bruitGaussien(std::size_t n, unsigned graine)
{
    std::mt19937 generateur(graine);
    std::normal_distribution<float> loi(0.0f, 0.1f);
    std::vector<float> x(n);
    for (float& v : x)
        v = loi(generateur);
    return x;
}

TEST(AnalyseAudio, LeSilenceEtLeVideDonnentLesPlanchers)
{
    const std::vector<float> silence(48000, 0.0f);
    const std::vector<float> vide;
    // The list holds pointers so that the vectors are not copied. Silence and an empty channel
    // must reach the same floors, and the empty one would divide by zero if its mean were taken
    // directly.
    for (const std::vector<float>* canal : {&silence, &vide}) {
        SCOPED_TRACE(canal->size());
        const Sons::Mesures m = AnalyseAudio::mesurer(*canal, *canal, 48000);
        EXPECT_DOUBLE_EQ(m.rms, -240.0);
        EXPECT_DOUBLE_EQ(m.crete, -240.0);
        // The loudness floor is the −240 dB floor shifted by the −0.691 offset of the ITU-R
        // BS.1770 loudness formula.
        EXPECT_DOUBLE_EQ(m.sonie, -240.691);
        // With no energy the normalised correlation would be 0 / 0; the expected answer is an
        // exact 0, not NaN.
        EXPECT_EQ(m.correlation, 0.0);
        EXPECT_EQ(m.invalides, 0);
        EXPECT_EQ(m.ecretes, 0);
        EXPECT_DOUBLE_EQ(m.duree, static_cast<double>(canal->size()) / 48000.0);
        EXPECT_DOUBLE_EQ(AnalyseAudio::niveau(*canal), -240.0);
    }
    // Every band of silence sits on the −300 dB floor: a flat line. Nothing at all is too short for a spectrum.
    EXPECT_EQ(AnalyseAudio::mesurer(silence, silence, 48000).pente, 0.0);
    EXPECT_TRUE(std::isnan(AnalyseAudio::mesurer(vide, vide, 48000).pente));
}

TEST(AnalyseAudio, NiveauxEtCreteDUnSignalConnu)
{
    // A cosine of amplitude 0.5 on exact periods: mean square 0.125, peak 0.5.
    const std::vector<float> g = cosinus(1000.0, 0.5, 48000, 48000);
    const std::vector<float> d(48000, 0.25f);
    const Sons::Mesures m = AnalyseAudio::mesurer(g, d, 48000);
    EXPECT_DOUBLE_EQ(m.duree, 1.0);
    // The mean squares of the two channels are averaged before the logarithm: (0.125 + 0.0625) / 2
    // = 0.09375, about −10.28 dB. Averaging the two levels in decibels would give a different
    // figure.
    EXPECT_NEAR(m.rms, 10.0 * std::log10((0.125 + 0.0625) / 2.0), 1e-6);
    // The peak is the larger one of the two channels, 0.5 on the left against 0.25 on the right,
    // so about −6.02 dB.
    EXPECT_NEAR(m.crete, 20.0 * std::log10(0.5), 1e-6);
    EXPECT_NEAR(AnalyseAudio::niveau(g), 10.0 * std::log10(0.125), 1e-6);
    EXPECT_NEAR(AnalyseAudio::niveau(d), 10.0 * std::log10(0.0625), 1e-6);
    // The duration follows the left channel alone.
    EXPECT_DOUBLE_EQ(AnalyseAudio::mesurer(g, std::vector<float>(10, 0.0f), 48000).duree, 1.0);
}

TEST(AnalyseAudio, EchantillonsInvalidesEtEcretes)
{
    // 0.9999 is clipped (the threshold is the float nearest to it); 0.99989 is not. An infinity is both.
    const std::vector<float> g = {0.5f, nan, inf, 1.0f, 0.9999f, 0.99989f, -1.0f, -0.9999f};
    const std::vector<float> d = {-inf, 0.0f, 2.0f, -0.3f, 0.0f, 0.0f, 0.0f, 0.0f};
    const Sons::Mesures m = AnalyseAudio::mesurer(g, d, 48000);
    // Both counters add up the two channels. Invalid: NaN and +inf on the left, −inf on the right.
    // Clipped: inf, 1, 0.9999, −1 and −0.9999 on the left, −inf and 2 on the right, which makes 5
    // + 2 = 7. NaN is not counted as clipped.
    EXPECT_EQ(m.invalides, 3);
    EXPECT_EQ(m.ecretes, 7);
}

TEST(AnalyseAudio, Correlation)
{
    const std::vector<float> a = bruitGaussien(10000, 1);
    std::vector<float> oppose(a);
    for (float& x : oppose)
        x = -x;
    // A quarter period later (12 samples of a 1 kHz cosine at 48 kHz), over whole periods.
    std::vector<float> enQuadrature = cosinus(1000, 1, 48000, 48000 + 12);
    enQuadrature.erase(enQuadrature.begin(), enQuadrature.begin() + 12);
    struct Cas
    {
        const char* nom;
        std::vector<float> g;
        std::vector<float> d;
        double attendue;
    };
    // A single sample gives 0 although the plain formula would give 1 · 1 / √(1 · 1) = 1: one
    // point says nothing about how two channels move together.
    const Cas cas[] = {
        {"identiques", a, a, 1.0},
        {"opposés", a, oppose, -1.0},
        {"indépendants", a, bruitGaussien(10000, 2), 0.0},
        {"en quadrature", cosinus(1000, 1, 48000, 48000), enQuadrature, 0.0},
        // No mean is removed: two different constants correlate fully.
        {"constantes", std::vector<float>(100, 1.0f), std::vector<float>(100, 2.0f), 1.0},
        // Only the common length counts.
        {"longueurs différentes", {1.0f, -1.0f, 5.0f, 5.0f}, {1.0f, -1.0f}, 1.0},
        {"un seul échantillon", {1.0f}, {1.0f}, 0.0},
        {"silence", std::vector<float>(100, 0.0f), std::vector<float>(100, 0.0f), 0.0},
    };
    // The correlation of two independent noises of 10000 samples spreads by about 1 / √10000 =
    // 0.01, so 0.03 leaves three deviations. The seeds are fixed, so the outcome does not change
    // from run to run.
    for (const Cas& c : cas)
        EXPECT_NEAR(AnalyseAudio::correlation(c.g, c.d), c.attendue, 0.03) << c.nom;
}

TEST(AnalyseAudio, SpectreDUnCosinusSurUneRaieExacte)
{
    // A cosine of amplitude 0.5 on bin 100 under a periodic Hann window of 8192 points: the unscaled DFT puts
    // 0.5 × 8192 / 4 in bin 100, half of that in bins 99 and 101, and nothing further out.
    const std::vector<float> x = cosinus(100.0, 0.5, 8192.0, 8192 * 3);
    const std::vector<double> s = AnalyseAudio::spectre(x, 8192);
    // Half the window length: bins 0 to 4095, without the one at half the sampling rate.
    ASSERT_EQ(s.size(), 4096u);
    // The bin at 0 Hz must be an exact zero, not merely a small residue.
    EXPECT_EQ(s[0], 0.0);
    // The spectrum holds squared magnitudes: 0.5 × 8192 / 4 = 1024 becomes 1024² here, and the
    // neighbours at half the magnitude hold 512², a quarter of the power.
    EXPECT_NEAR(s[100], 1024.0 * 1024.0, 1024.0 * 1024.0 * 1e-4);
    EXPECT_NEAR(s[99], 512.0 * 512.0, 512.0 * 512.0 * 1e-4);
    EXPECT_NEAR(s[101], 512.0 * 512.0, 512.0 * 512.0 * 1e-4);
    EXPECT_LT(s[98], s[100] * 1e-8);
    EXPECT_LT(s[102], s[100] * 1e-8);
    EXPECT_LT(s[2000], s[100] * 1e-8);
}

TEST(AnalyseAudio, TailleDuSpectre)
{
    const std::vector<float> x = bruitGaussien(20000, 3);
    struct Cas
    {
        std::size_t taille;
        std::size_t echantillons;
        std::size_t elements;
    };
    // Nearest is meant on a logarithmic scale. By plain difference 6000 is closer to 4096 (1904
    // away) than to 8192 (2192 away), yet it goes up, because log2(6000) is about 12.55 and rounds
    // to 13. For 5000 the logarithm is about 12.29, which rounds to 12 and gives 4096 points.
    const Cas cas[] = {
        {8192, 8192, 4096}, {8192, 8191, 0}, // one frame needs the whole window
        {6000, 8192, 4096},                  // rounded to the nearest power of two, up...
        {5000, 4096, 2048},                  // ...or down
        {1, 20000, 0},      {0, 20000, 0},   // no transform of one point
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.taille << " sur " << c.echantillons);
        // The view must stay within the 20000 samples of x, since first() has undefined behaviour
        // beyond the end; a new case needs a count no larger than that.
        EXPECT_EQ(AnalyseAudio::spectre(std::span(x).first(c.echantillons), c.taille).size(), c.elements);
    }
}

TEST(AnalyseAudio, PenteDeSignauxConnus)
{
    // White noise has equal power per hertz, so a slope of 0 means that power density is measured,
    // not energy per octave. Ten seconds give enough frames to average for the 0.15 tolerance.
    const std::vector<float> blanc = bruitGaussien(10 * 48000, 4);
    EXPECT_NEAR(AnalyseAudio::pente(blanc, 48000, 100, 8000), 0.0, 0.15);

    // The first difference rises by 6 dB per octave (a little less near the top, where 2 sin(w/2) bends
    // away from w).
    std::vector<float> difference(blanc.size());
    // Starts at 1 because sample 0 has no predecessor; difference[0] keeps its initial zero.
    for (std::size_t i = 1; i < blanc.size(); ++i)
        difference[i] = blanc[i] - blanc[i - 1];
    const double p = AnalyseAudio::pente(difference, 48000, 100, 8000);
    // Doubling a low frequency doubles the gain 2 sin(w/2), which is 6.02 dB. At 8000 Hz, w is
    // about 1.047 while the gain is 1.0, some 0.4 dB short, so the fitted slope may fall a little
    // below 6 but hardly above it.
    EXPECT_GT(p, 5.7);
    EXPECT_LT(p, 6.05);
}

TEST(AnalyseAudio, PenteImpossibleSansBandeEtSansBoucleSansFin)
{
    const std::vector<float> blanc = bruitGaussien(20000, 5);
    // 8191 samples are one short of a full analysis window. The next three calls have enough
    // samples but no usable band: reversed bounds, a lower bound of 0, which has no logarithm, and
    // a sampling rate of 0.
    EXPECT_TRUE(std::isnan(AnalyseAudio::pente(std::span(blanc).first(8191), 48000, 100, 8000)));
    EXPECT_TRUE(std::isnan(AnalyseAudio::pente(blanc, 48000, 8000, 100)));
    EXPECT_TRUE(std::isnan(AnalyseAudio::pente(blanc, 48000, 0, 8000)));
    EXPECT_TRUE(std::isnan(AnalyseAudio::pente(blanc, 0, 100, 8000)));
    // An open upper bound stops at the last bin.
    EXPECT_NEAR(AnalyseAudio::pente(blanc, 48000, 100, std::numeric_limits<double>::infinity()), 0.0, 0.3);
}

TEST(Mesures, FormeTexte)
{
    Sons::Mesures m;
    m.duree = 12.0;
    m.rms = -29.14;
    // 8.25 is exact in binary, so rounding to one decimal meets a tie and goes to the even digit:
    // −8.2, not −8.3.
    m.crete = -8.25;
    m.sonie = -23.04;
    m.pente = -3.014;
    m.correlation = 0.0021;
    m.invalides = 2;
    m.ecretes = 31;
    EXPECT_EQ(m.description(), "12.00 s · RMS -29.1 dBFS · crête -8.2 dBFS · sonie -23.0 LUFS · pente -3.01 dB/oct · "
                               "corrélation G/D 0.002 · invalides 2 · écrêtés 31");
    // A positive slope carries an explicit plus sign, so rising and falling spectra read alike.
    m.pente = 0.5;
    EXPECT_NE(m.description().find("pente +0.50 dB/oct"), std::string::npos) << m.description();
}

TEST(AnalyseAudio, CanauxDUnTampon)
{
    auto tampon = Sons::TamponPCM::creer(48000, 2, 8);
    ASSERT_TRUE(tampon);
    tampon->canaux[0] = {1, 2, 3, 4, 5, 6, 7, 8};
    tampon->canaux[1] = {-1, -2, -3, -4, -5, -6, -7, -8};
    // The buffer has room for 8 frames but declares 3 as filled; the samples after them must not
    // reach the result.
    tampon->longueur = 3;
    AnalyseAudio::Canaux c = AnalyseAudio::canaux(*tampon);
    EXPECT_EQ(c.gauche, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(c.droite, (std::vector<float>{-1, -2, -3}));

    // A length beyond what a channel holds never reads past its end.
    tampon->canaux[1].resize(2);
    // Each channel is cut to its own size: min(8, 8) = 8 on the left and min(8, 2) = 2 on the
    // right. The two results may therefore differ in length.
    tampon->longueur = 8;
    c = AnalyseAudio::canaux(*tampon);
    EXPECT_EQ(c.gauche.size(), 8u);
    EXPECT_EQ(c.droite, (std::vector<float>{-1, -2}));

    // A mono buffer is returned as two equal channels, so the stereo measurements apply to it
    // unchanged.
    auto mono = Sons::TamponPCM::creer(48000, 1, 4);
    ASSERT_TRUE(mono);
    mono->canaux[0] = {0.1f, 0.2f, 0.3f, 0.4f};
    mono->longueur = 4;
    c = AnalyseAudio::canaux(*mono);
    EXPECT_EQ(c.gauche, mono->canaux[0]);
    EXPECT_EQ(c.droite, mono->canaux[0]);

    // With no channel at all, the declared length of 10 must not lead to any access.
    Sons::TamponPCM sansCanal;
    sansCanal.longueur = 10;
    c = AnalyseAudio::canaux(sansCanal);
    EXPECT_TRUE(c.gauche.empty());
    EXPECT_TRUE(c.droite.empty());
}

class LectureAudio : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so it needs a writable string, and the folder name
        // is read back from that same string afterwards.
        std::string modele = (fs::temp_directory_path() / "analyse-audio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier = modele;
    }
    void TearDown() override { fs::remove_all(dossier); }

    // Writes a file with libsndfile directly, so that reading is checked against an independent writer.
    fs::path ecrireAvecSndfile(const std::string& nom, int format, int canaux, int frequence,
                               const std::vector<float>& entrelaces)
    {
        const fs::path chemin = dossier / nom;
        SF_INFO info{};
        info.channels = canaux;
        info.samplerate = frequence;
        info.format = format;
        SNDFILE* f = sf_open(chemin.c_str(), SFM_WRITE, &info);
        // EXPECT rather than ASSERT: the fatal form returns without a value and does not compile
        // in a function returning a path. The early return below keeps a null handle from the
        // write.
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        if (f == nullptr) return chemin;
        // The count is in frames, not samples: 6 values over 3 channels make 2 frames, and an
        // incomplete last frame would be dropped.
        sf_writef_float(f, entrelaces.data(), static_cast<sf_count_t>(entrelaces.size() / canaux));
        sf_close(f);
        return chemin;
    }

    fs::path ecrireTexte(const std::string& nom, const std::string& contenu)
    {
        const fs::path chemin = dossier / nom;
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // return. Binary mode and the string's own length keep NUL bytes and line ends as given.
        std::ofstream(chemin, std::ios::binary) << contenu;
        return chemin;
    }

    fs::path dossier;
};

TEST_F(LectureAudio, UnFichierMonoDonneDeuxCanauxIdentiques)
{
    const std::vector<float> x = {0.0f, 0.25f, -0.5f, 0.75f, -1.0f};
    // Float samples go through a float WAV unchanged, which allows the exact comparisons below.
    const fs::path chemin = ecrireAvecSndfile("mono.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050, x);
    const AnalyseAudio::Lecture l = AnalyseAudio::lire(chemin);
    EXPECT_EQ(l.frequence, 22050.0);
    EXPECT_EQ(l.gauche, x);
    EXPECT_EQ(l.droite, x);
}

TEST_F(LectureAudio, UnFichierStereoGardeSesCanauxEtUnTroisiemeEstIgnore)
{
    const std::vector<float> entrelaces = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    const fs::path stereo = ecrireAvecSndfile("stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 48000, entrelaces);
    const AnalyseAudio::Lecture l = AnalyseAudio::lire(stereo);
    ASSERT_EQ(l.gauche.size(), 3u);
    ASSERT_EQ(l.droite.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // A 24-bit step is 2^-23, about 1.2e-7, so the rounding of the FLAC file stays well under
        // the tolerance.
        EXPECT_NEAR(l.gauche[i], entrelaces[2 * i], 1e-6);
        EXPECT_NEAR(l.droite[i], entrelaces[2 * i + 1], 1e-6);
    }
    // The same six values now form two frames, (0.1, 0.2, 0.3) and (0.4, 0.5, 0.6); 0.3 and 0.6
    // belong to the third channel and disappear.
    const fs::path trois = ecrireAvecSndfile("trois.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 3, 48000, entrelaces);
    const AnalyseAudio::Lecture l3 = AnalyseAudio::lire(trois);
    EXPECT_EQ(l3.gauche, (std::vector<float>{0.1f, 0.4f}));
    EXPECT_EQ(l3.droite, (std::vector<float>{0.2f, 0.5f}));
}

TEST_F(LectureAudio, UnFichierTronqueEstLuJusquALaCoupure)
{
    std::vector<float> x(2000);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(i % 100) / 200.0f;
    const fs::path chemin = ecrireAvecSndfile("coupe.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, x);
    // The 2000 values are 1000 stereo frames of 8 bytes. Removing 4000 bytes cuts about 500 of
    // them while the header still announces 1000. The bounds below leave some room for what the
    // writer may put after the samples.
    fs::resize_file(chemin, fs::file_size(chemin) - 4000);
    const AnalyseAudio::Lecture l = AnalyseAudio::lire(chemin);
    ASSERT_EQ(l.gauche.size(), l.droite.size());
    EXPECT_LT(l.gauche.size(), 1000u);
    EXPECT_GT(l.gauche.size(), 400u);
    for (std::size_t i = 0; i < l.gauche.size(); ++i)
        ASSERT_EQ(l.gauche[i], x[2 * i]) << i;
}

TEST_F(LectureAudio, LesFichiersIllisiblesDonnentUneErreurEnFrancais)
{
    fs::create_directory(dossier / "dossier.wav");
    // Opening a named pipe must not wait for a writer.
    ASSERT_EQ(::mkfifo((dossier / "tube.wav").c_str(), 0600), 0);
    struct Cas
    {
        fs::path chemin;
        const char* detail;
    };
    // A null detail leaves that text unchecked; the case and the start of the message are checked
    // for every entry. The last entry passes its length, 16, because the NUL bytes in the header
    // would otherwise end the string early.
    const Cas cas[] = {
        {dossier / "absent.wav", "Aucun fichier ou dossier de ce nom"},
        {dossier / "dossier.wav", "Le chemin désigne un dossier"},
        {dossier / "tube.wav", "ce n'est pas un fichier ordinaire"},
        {ecrireTexte("texte.wav", "Ceci n'est pas un son, seulement du texte assez long pour un en-tête."), nullptr},
        {ecrireTexte("vide.flac", ""), nullptr},
        {ecrireTexte("entete.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)), nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin.filename().string());
        try {
            AnalyseAudio::lire(c.chemin);
            // Reached when no exception was thrown; without it a successful read would pass
            // unnoticed.
            ADD_FAILURE() << "aucune erreur";
        } catch (const ErreurFichierAudio& e) {
            EXPECT_EQ(e.cas(), ErreurFichierAudio::Cas::lecture);
            EXPECT_EQ(e.nom(), c.chemin.filename().string());
            // rfind with position 0 can match at the very start alone, so this is a prefix test
            // that does not search the rest of the message.
            EXPECT_EQ(
                e.description().rfind("Le fichier « " + c.chemin.filename().string() + " » ne peut pas être lu : ", 0),
                0u)
                << e.description();
            if (c.detail != nullptr) {
                EXPECT_EQ(e.detail(), c.detail);
            }
        }
    }
}

} // namespace
