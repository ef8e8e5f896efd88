/*
 * Tests the path from a sound file on disk to a loop ready for playback. The first groups call
 * ChargeurAudio one step at a time: reading at 48 kHz, trimming silence, measuring and folding the
 * loop seam, fading edges. The later ones run CatalogueAmbiances::preparer or charger, which chain
 * those steps and set the loudness. Input is synthetic, written to temporary folders or held in
 * memory, so expected lengths, samples and levels can be worked out by hand. Failures are compared
 * as ErreurChargement values, that is, a kind plus the bare file name.
 */
#include "Sons/ChargeurAudio.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/AnalyseAudio.hpp"
#include "Sons/CatalogueAmbiances.hpp"
#include "Sons/ErreurChargement.hpp"
#include "Sons/support/AmbianceFichiers.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <sndfile.h>
#include <thread>

using namespace Sons;
using namespace AmbianceFichiers;

namespace {

// Serves as the target rate, and as the source rate of signals built directly in memory. It is a
// double because the loader and the loudness measure take rates as floating point.
constexpr double r48 = 48000.0;

// `hz` is the pitch and `frequence` the sampling rate. The phase is computed in double from the
// index rather than accumulated, so frame 96000 is as accurate as frame 1; only the result is
// narrowed to float.
std::vector<float> sinus(std::size_t n, double hz, double frequence, float amplitude = 0.5f)
{
    return signal(n, [=](std::size_t i) {
        return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / frequence));
    });
}

// Runs `f` and returns a copy of the ErreurChargement it throws, so a test can compare it as a
// value. An exception of another type is not caught here and fails the test through gtest. When
// nothing is thrown, ADD_FAILURE records the failure without stopping, and the last return merely
// gives the caller a value.
template <class Fonction> ErreurChargement erreurDe(Fonction f)
{
    try {
        f();
    } catch (const ErreurChargement& e) {
        return e;
    }
    ADD_FAILURE() << "aucune ErreurChargement";
    return ErreurChargement::illisible("");
}

// The rate is fixed at 48 kHz, so this holds only for buffers already converted to it; at another
// rate the result would be wrong without any error.
double sonieDe(const TamponStereo& t)
{
    return AnalyseAudio::sonie(t.gauche(), t.droite(), r48);
}

// -- Messages --------------------------------------------------------------------------------------------------

TEST(ErreurChargementTexte, MessagesFrancais)
{
    EXPECT_EQ(ErreurChargement::illisible("orage-a.mp3").description(),
              "Le fichier « orage-a.mp3 » ne peut pas être lu.");
    EXPECT_EQ(ErreurChargement::conversionImpossible("feu-b.wav").description(),
              "Le fichier « feu-b.wav » ne peut pas être converti à 48 kHz.");
    EXPECT_EQ(ErreurChargement::silencieux("x-ponctuel-1.flac").description(),
              "Le fichier « x-ponctuel-1.flac » ne contient que du silence.");
    // what() must carry the same text as description(), since generic handlers of std::exception
    // see nothing else.
    EXPECT_STREQ(ErreurChargement::silencieux("a").what(), "Le fichier « a » ne contient que du silence.");
}

// -- Decoding ----------------------------------------------------------------------------------------------------

TEST(ChargeurLecture, MonoDonneDeuxCanauxEgaux)
{
    DossierTemporaire dossier;
    // 70000 frames is more than one 65536-frame read, so the copy of mono into two channels is
    // also tested across a block boundary.
    const std::vector<float> mono = bruit(70000, 0.5f, 1);
    ecrireAudio(dossier / "mono-a.wav", mono, 1, 48000);

    const TamponPartage t = ChargeurAudio::lire(dossier / "mono-a.wav", r48);
    // Exact float equality: at equal rates the samples must not pass through any filter or gain.
    EXPECT_EQ(t->gauche(), mono);
    EXPECT_EQ(t->droite(), mono);
}

TEST(ChargeurLecture, UnFichierA48kHzEstLuBitPourBit)
{
    DossierTemporaire dossier;
    // More than two 65536-frame reads, and a third channel that must be ignored.
    const std::size_t n = 150001;
    // 150001 frames take two full reads (131072 frames) and a partial one of 18929. Different
    // seeds for left and right make swapped channels show up.
    const std::vector<float> g = bruit(n, 0.9f, 2);
    const std::vector<float> d = bruit(n, 0.9f, 3);
    std::vector<float> entrelace;
    // Frames are interleaved as left, right, 0.25. Mixing the constant third channel into either
    // of the others would shift every sample and break the exact comparison below.
    for (std::size_t i = 0; i < n; ++i)
        entrelace.insert(entrelace.end(), {g[i], d[i], 0.25f});
    ecrireAudio(dossier / "trois-a.wav", entrelace, 3, 48000);

    const TamponPartage t = ChargeurAudio::lire(dossier / "trois-a.wav", r48);
    EXPECT_EQ(t->gauche(), g);
    EXPECT_EQ(t->droite(), d);
}

TEST(ChargeurLecture, AutresFrequencesConvertiesA48kHz)
{
    struct Cas
    {
        int frequence;
        std::size_t images;
    };
    // The lengths are chosen to include results that are not whole: 33333 frames at 22050 Hz
    // become 72561.6, and 96001 at 96 kHz become 48000.5. Hence the tolerance of one frame below.
    for (const Cas c : {Cas{44100, 44100}, Cas{22050, 33333}, Cas{96000, 96001}}) {
        SCOPED_TRACE(c.frequence);
        DossierTemporaire dossier;
        const std::vector<float> s = sinus(c.images, 1000.0, c.frequence);
        ecrireStereo(dossier / "s-a.wav", s, s, c.frequence);

        const TamponPartage t = ChargeurAudio::lire(dossier / "s-a.wav", r48);
        const double attendu = static_cast<double>(c.images) * 48000.0 / c.frequence;
        EXPECT_NEAR(static_cast<double>(t->longueur()), attendu, 1.0);

        // Away from the edges the converted signal is the same 1 kHz sine, sampled at 48 kHz, in time.
        const std::vector<float> reference = sinus(t->longueur(), 1000.0, r48);
        float ecartMax = 0;
        // The converter has no signal before the first frame or after the last, so 2000 frames are
        // skipped at each end. Writing the bound as `i + 2000 < longueur` avoids the unsigned wrap
        // that `longueur - 2000` would give on a short buffer.
        for (std::size_t i = 2000; i + 2000 < t->longueur(); ++i) {
            ecartMax = std::max(ecartMax, std::abs(t->gauche()[i] - reference[i]));
        }
        // This also catches a delay left by the converter: on a 1 kHz sine of amplitude 0.5, a
        // shift of one frame at 48 kHz gives differences up to about 0.065, far above 0.001.
        EXPECT_LT(ecartMax, 1e-3f);
        EXPECT_EQ(t->gauche(), t->droite());
    }
}

TEST(ChargeurLecture, EchantillonsNonFinisLusCommeSilence)
{
    DossierTemporaire dossier;
    std::vector<float> g = bruit(4800, 0.5f, 30);
    std::vector<float> d = g;
    // The bad values sit at different frames and in different channels, which shows that the
    // replacement is made sample by sample and not on whole frames or blocks.
    g[10] = NAN;
    d[20] = INFINITY;
    g[30] = -INFINITY;
    ecrireStereo(dossier / "abime-a.wav", g, d);

    const TamponPartage t = ChargeurAudio::lire(dossier / "abime-a.wav", r48);
    EXPECT_EQ(t->gauche()[10], 0.0f);
    EXPECT_EQ(t->droite()[20], 0.0f);
    EXPECT_EQ(t->gauche()[30], 0.0f);
    // The neighbour of a replaced sample keeps its exact value.
    EXPECT_EQ(t->gauche()[11], g[11]);

    // The same file then goes through the whole preparation. A single NaN left in the buffer would
    // spread into the energy sums, and the loudness would no longer compare to -23.
    const AmbianceChargee a = CatalogueAmbiances::preparer(
        DescriptionAmbiance("abime", {{dossier / "abime-a.wav", 1.0f}}, {}, std::nullopt, 0.4));
    EXPECT_NEAR(sonieDe(*a.couches[0]), -23.0, 0.05);
}

TEST(ChargeurLecture, FichierTronqueDonneCeQuiAEteLu)
{
    DossierTemporaire dossier;
    const std::vector<float> s = bruit(48000, 0.5f, 4);
    ecrireStereo(dossier / "entier-a.wav", s, s);
    std::ifstream entree(dossier / "entier-a.wav", std::ios::binary);
    std::string octets((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
    // Cut in the middle of the data, inside a frame.
    ecrireOctets(dossier / "coupe-a.wav", octets.substr(0, octets.size() / 2 + 3));

    const TamponPartage t = ChargeurAudio::lire(dossier / "coupe-a.wav", r48);
    // The cut file holds half the bytes, header included, so slightly under 24000 of the 48000
    // frames survive. Both bounds are ASSERTs because the comparison below walks `s` for the
    // length of the result and must stay inside it.
    ASSERT_GT(t->longueur(), 20000u);
    ASSERT_LT(t->longueur(), 24001u);
    EXPECT_TRUE(std::equal(t->gauche().begin(), t->gauche().end(), s.begin()));
}

TEST(ChargeurLecture, FichiersInutilisables)
{
    DossierTemporaire dossier;
    const std::vector<float> s = bruit(4800, 0.5f, 5);
    ecrireStereo(dossier / "modele.wav", s, s);
    std::ifstream entree(dossier / "modele.wav", std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());

    struct Cas
    {
        std::string nom;
        std::function<void(const std::filesystem::path&)> fabriquer;
        ErreurChargement::Cas attendu;
    };
    // In each entry the function creates the file, or leaves it absent, at the path it is given.
    // The last entry is a well-formed WAV with no frames: it can be opened, so it is reported as
    // silent and not as unreadable.
    const Cas cas[] = {
        {"absent-a.wav", [](const auto&) {}, ErreurChargement::Cas::illisible},
        {"dossier-a.wav", [](const auto& p) { std::filesystem::create_directory(p); },
         ErreurChargement::Cas::illisible},
        {"vide-a.wav", [](const auto& p) { ecrireOctets(p, ""); }, ErreurChargement::Cas::illisible},
        {"texte-a.mp3", [](const auto& p) { ecrireOctets(p, "Ceci n'est pas un son.\n"); },
         ErreurChargement::Cas::illisible},
        {"entete-a.wav", [&](const auto& p) { ecrireOctets(p, wav.substr(0, 20)); }, ErreurChargement::Cas::illisible},
        {"aleatoire-a.flac",
         [](const auto& p) {
             // A FLAC marker followed by noise: recognising the format from the first bytes must
             // not be enough for the read to succeed.
             std::string octets;
             for (float x : bruit(4096, 127.0f, 6))
                 octets += static_cast<char>(x);
             ecrireOctets(p, "fLaC" + octets);
         },
         ErreurChargement::Cas::illisible},
        {"piste-a.m4a",
         [](const auto& p) {
             // The explicit length 36 is required because the literal contains zero bytes, at
             // which a plain conversion to std::string would stop. The literal is split before
             // "ftyp" and "free" because `f` is a hexadecimal digit and would otherwise be
             // absorbed into the escape before it.
             ecrireOctets(p, std::string("\0\0\0\x20"
                                         "ftypM4A \0\0\0\0M4A mp42isom\0\0\0\x08"
                                         "free",
                                         36) +
                                 std::string(2000, '\x55'));
         },
         ErreurChargement::Cas::illisible},
        {"piste-a.aac",
         [](const auto& p) {
             std::string trame("\xFF\xF1\x50\x80\x02\x1F\xFC", 7);
             ecrireOctets(p, trame + std::string(2000, '\x21'));
         },
         ErreurChargement::Cas::illisible},
        {"sans-images-a.wav", [](const auto& p) { ecrireStereo(p, {}, {}); }, ErreurChargement::Cas::silencieux},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::filesystem::path chemin = dossier / c.nom;
        c.fabriquer(chemin);
        // The expected error holds `c.nom`, not the full path: messages shown to the user must not
        // contain the folder.
        EXPECT_EQ(erreurDe([&] { ChargeurAudio::lire(chemin, r48); }), ErreurChargement(c.attendu, c.nom));
    }
}

TEST(ChargeurLecture, ConversionImpossible)
{
    const std::vector<float> s(100, 0.1f);
    // The third argument is the source rate and the fourth the target. With a source rate of 0 the
    // ratio 48000 / 0 is not finite, so no output length can be computed.
    EXPECT_EQ(erreurDe([&] { ChargeurAudio::reechantillonner(s, s, 0.0, r48, "x-a.wav"); }),
              ErreurChargement::conversionImpossible("x-a.wav"));
    // NaN needs its own case because every ordering comparison with it is false: a check such as
    // `rate <= 0` would let it through.
    EXPECT_EQ(erreurDe([&] { ChargeurAudio::reechantillonner(s, s, NAN, r48, "x-a.wav"); }),
              ErreurChargement::conversionImpossible("x-a.wav"));
}

// -- Silence -----------------------------------------------------------------------------------------------------

TEST(ChargeurSilence, Seuil)
{
    struct Cas
    {
        float amplitude;
        float seuil;
    };
    // Constant signals: the RMS is the amplitude; the threshold is 0.3 x RMS, within [1e-5, 0.001].
    for (const Cas c : {Cas{0.5f, 0.001f}, Cas{1e-4f, 3e-5f}, Cas{1e-6f, 1e-5f}, Cas{0.0f, 1e-5f}}) {
        SCOPED_TRACE(c.amplitude);
        const std::vector<float> s(1000, c.amplitude);
        // For 0.5 the raw value 0.15 is capped at 0.001; for 1e-4 it is 3e-5 and kept; for 1e-6 it
        // is 3e-7 and raised to 1e-5. Pure silence also gets the lower bound, so the threshold is
        // never zero.
        EXPECT_FLOAT_EQ(ChargeurAudio::seuilSilence(TamponStereo(s, s)), c.seuil);
    }
    // An empty buffer has no RMS to compute and must fall back to the lower bound instead of
    // dividing by zero frames.
    EXPECT_EQ(ChargeurAudio::seuilSilence(TamponStereo({}, {})), 1e-5f);
}

TEST(ChargeurSilence, RogneLesBords)
{
    // Loud middle: threshold 0.001; 0.0008 at the edges is silence, 0.002 is not, and a right-only sample counts.
    std::vector<float> g(1000, 0.5f);
    std::vector<float> d(1000, 0.5f);
    // The alternating sign checks that the magnitude is compared with the threshold: negative
    // samples of -0.0008 are silence too.
    for (std::size_t i = 0; i < 100; ++i)
        g[i] = d[i] = (i % 2 ? 0.0008f : -0.0008f);
    for (std::size_t i = 900; i < 1000; ++i)
        g[i] = d[i] = 0.0f;
    g[950] = 0.002f;
    d[960] = -0.002f;
    const TamponPartage t = tampon(g, d);

    const std::optional<TamponPartage> r = ChargeurAudio::rognerSilence(t);
    ASSERT_TRUE(r);
    // Frames 100 to 960 inclusive are kept, hence 861. Frame 960 is the last one although its left
    // channel is zero, and the zeros between 900 and 949 stay because trimming works from the ends
    // only.
    ASSERT_EQ((*r)->longueur(), 861u);
    EXPECT_EQ((*r)->gauche().front(), 0.5f);
    EXPECT_EQ((*r)->droite().back(), -0.002f);

    const TamponPartage plein = tampon(std::vector<float>(50, 0.3f), std::vector<float>(50, -0.3f));
    const std::optional<TamponPartage> intact = ChargeurAudio::rognerSilence(plein);
    ASSERT_TRUE(intact);
    // With nothing to trim, the same shared buffer comes back, not a copy.
    EXPECT_EQ(intact->get(), plein.get());

    // No frame above the threshold, or no frame at all, gives an empty optional. It is up to the
    // caller to turn that into an error, as the next test shows.
    EXPECT_FALSE(ChargeurAudio::rognerSilence(tampon(std::vector<float>(4800, 0.0f), std::vector<float>(4800, 0.0f))));
    EXPECT_FALSE(ChargeurAudio::rognerSilence(tampon({}, {})));
}

TEST(ChargeurSilence, UnFichierMuetEstSignaleParSonNom)
{
    DossierTemporaire dossier;
    const std::vector<float> zero(48000, 0.0f);
    ecrireStereo(dossier / "muet-a.wav", zero, zero);
    ecrireStereo(dossier / "ok-a.wav", bruit(48000, 0.3f, 7), bruit(48000, 0.3f, 8));

    const DescriptionAmbiance couche("muet", {{dossier / "muet-a.wav", 1.0f}}, {}, std::nullopt, 0.4);
    const ErreurChargement e = erreurDe([&] { CatalogueAmbiances::preparer(couche); });
    EXPECT_EQ(e, ErreurChargement::silencieux("muet-a.wav"));
    EXPECT_EQ(e.description(), "Le fichier « muet-a.wav » ne contient que du silence.");

    // The layer is valid here, so the error can only come from the one-shot: silence is refused in
    // both roles.
    const DescriptionAmbiance ponctuel("ok", {{dossier / "ok-a.wav", 1.0f}}, {dossier / "muet-a.wav"}, std::nullopt,
                                       0.4);
    EXPECT_EQ(erreurDe([&] { CatalogueAmbiances::preparer(ponctuel); }), ErreurChargement::silencieux("muet-a.wav"));
}

// -- Loop seam -----------------------------------------------------------------------------------------------------

TEST(ChargeurRaccord, UnRaccordPropreEstGarde)
{
    // 440 Hz over exactly 2 s: a whole number of periods, the end flows into the start.
    const std::vector<float> s = sinus(96000, 440.0, r48);
    const TamponPartage t = tampon(s, s);
    const ChargeurAudio::MesureRaccord m = ChargeurAudio::mesurerRaccord(*t, r48);
    // `saut` is the step from the last frame back to the first, divided by the usual (RMS) step
    // near the ends. This sine wraps at a zero crossing, where its step is largest, about 1.41
    // times its RMS step, well under the limit of 4.
    EXPECT_LT(m.saut, 4.0f);
    // Each 100 ms window holds exactly 44 periods of 440 Hz, so the two levels match. The 2 ms
    // windows behind `creux` hold only 0.88 of a period, and their level depends on the phase,
    // hence the much looser bound on the next check.
    EXPECT_NEAR(m.ecart, 0.0, 0.1);
    EXPECT_LT(m.creux, 6.0);

    const ChargeurAudio::Raccord r = ChargeurAudio::raccorder(t, 0.4, r48);
    EXPECT_FALSE(r.raccorde);
    // A clean loop is returned as the same shared buffer, with its full length and no copy.
    EXPECT_EQ(r.tampon.get(), t.get());
}

TEST(ChargeurRaccord, MesuresSurDesSignauxConnus)
{
    // One second at 48 kHz: the level windows are 4800 frames (100 ms) at each end and 96 frames (2 ms) at the
    // very edges.
    const std::size_t n = 48000;
    struct Cas
    {
        const char* nom;
        std::function<float(std::size_t)> f;
        float saut;
        // An empty optional means that the case does not check this measure, as with the ramp,
        // where only the jump is of interest.
        std::optional<double> ecart;
        std::optional<double> creux;
    };
    // `ecart` is the end level over the start level in dB, negative when the end is quieter:
    // 10·log10(0.0625 / 0.25) is about -6.02. In "entree" the start window averages 0.24505, so
    // `ecart` is about 0.09 dB and `creux` 10·log10(0.24505 / 0.0025), about 19.9 dB. That fade
    // exists at the start alone, so `creux` reports the worse of the two edges.
    const Cas cas[] = {
        // Steady 0.5 over the first 100 ms, 0.25 over the last: a 6 dB drop, no fade at the edges, and a jump
        // with no step at all near the ends, against which it counts as 0.25 / 1e-7.
        {"paliers", [](std::size_t i) { return i < 4800 ? 0.5f : (i >= n - 4800 ? 0.25f : 0.1f); }, 2.5e6f,
         10 * std::log10(0.25), 0.0},
        // The first 2 ms at 0.05 under a steady 0.5: a fade-in at the start. Its one step of 0.45 falls inside
        // the 20 ms (960 frames) looked at near the ends, so the usual step is sqrt(0.45² / (2 x 960 - 2)).
        {"entree", [](std::size_t i) { return i < 96 ? 0.05f : 0.5f; },
         static_cast<float>(0.45 / std::sqrt(0.45 * 0.45 / 1918)),
         10 * std::log10(0.25 / ((96 * 0.0025 + 4704 * 0.25) / 4800)),
         10 * std::log10((96 * 0.0025 + 4704 * 0.25) / 4800 / 0.0025)},
        // A ramp: every step is 1e-4, the jump from the last frame back to the first 47999 of them.
        {"rampe", [](std::size_t i) { return 1e-4f * static_cast<float>(i); }, 47999.0f, std::nullopt, std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<float> x = signal(n, c.f);
        const ChargeurAudio::MesureRaccord m = ChargeurAudio::mesurerRaccord(*tampon(x, x), r48);
        // The tolerance is relative because the expected jumps run from about 43.8 to 2.5 million.
        EXPECT_NEAR(m.saut, c.saut, 0.01f * c.saut);
        if (c.ecart) {
            EXPECT_NEAR(m.ecart, *c.ecart, 0.01);
        }
        if (c.creux) {
            EXPECT_NEAR(m.creux, *c.creux, 0.01);
        }
    }

    // The energy of a range is its mean power per frame, both channels summed; an empty range counts one frame.
    const TamponStereo t({1, 2, 3}, {0, 0, 1});
    // (1 + 0) + (4 + 0) + (9 + 1) is 15, over 3 frames.
    EXPECT_DOUBLE_EQ(t.energie(0, 3), 5.0);
    EXPECT_DOUBLE_EQ(t.energie(2, 3), 10.0);
    // The tiny nonzero value keeps ratios and logarithms of energies finite when a range is empty
    // or silent.
    EXPECT_DOUBLE_EQ(t.energie(1, 1), 1e-20);
}

TEST(ChargeurRaccord, UnRaccordSaleEstReplie)
{
    // A const with a constant initialiser can be read by the lambdas below without a capture. If
    // it became a runtime value, they would have to capture it.
    const std::size_t n = 96000;
    struct Cas
    {
        const char* nom;
        std::vector<float> canal;
    };
    // Each signal is meant to fail one measure. At 441.3 Hz the buffer holds 882.6 periods, so the
    // wrap jumps by about 0.27 against a usual step of 0.02, roughly 13 times. The second drops
    // from 0.5 to 0.1, about 14 dB.
    const Cas cas[] = {
        // The phase does not come back: a jump at the seam.
        {"saut", sinus(n, 441.3, r48)},
        // Loud start, quiet end, joined without a jump: a level step at the seam.
        {"ecart", signal(n,
                         [](std::size_t i) {
                             const float s = static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / 48000.0));
                             return s * (i < n / 2 ? 0.5f : 0.1f);
                         })},
        // Fades out at its end: a hole at the seam.
        {"creux", signal(n,
                         [](std::size_t i) {
                             const float s = static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / 48000.0));
                             // The gain falls in a straight line over the last 4800 frames, down
                             // to 1/4800 on the last one. In the final 96 frames it is at most
                             // 0.02, so the edge is far quieter than the 100 ms window that
                             // contains it.
                             return i + 4800 > n ? s * static_cast<float>(n - i) / 4800.0f : s;
                         })},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const TamponPartage t = tampon(c.canal, c.canal);
        const ChargeurAudio::Raccord r = ChargeurAudio::raccorder(t, 0.4, r48);
        ASSERT_TRUE(r.raccorde);
        // 0.4 s at 48 kHz. This is below a quarter of the buffer (24000 frames), so the cap tested
        // in PetitsTampons does not apply here.
        const std::size_t f = 19200;
        ASSERT_EQ(r.tampon->longueur(), n - f);
        const std::vector<float>& x = c.canal;
        const std::vector<float>& y = r.tampon->gauche();
        // The folded end comes first, the start rises over it, and the rest is untouched.
        EXPECT_EQ(y[0], x[n - f]);
        // Halfway through the fold both gains are about 0.707. The sine and cosine keep the sum of
        // their squares at 1, so power stays steady while two unrelated passages cross. With these
        // sizes, frame 9600 mixes x[9600] with x[86400].
        EXPECT_NEAR(y[f / 2],
                    x[f / 2] * std::sin(std::numbers::pi / 4) + x[n - f + f / 2] * std::cos(std::numbers::pi / 4),
                    1e-6);
        // The comparison is exact: from frame 19200 on, samples are copied without any gain.
        EXPECT_TRUE(std::equal(y.begin() + f, y.end(), x.begin() + f));
        // Looping the result: its last frame is followed by its first, which continues the original.
        EXPECT_EQ(y.back(), x[n - f - 1]);
    }
    // The jump is gone once joined.
    const std::vector<float> s = sinus(n, 441.3, r48);
    // Measured before and after with the same limit of 4 as the clean loop above, so the folded
    // result would itself count as a clean seam.
    EXPECT_GT(ChargeurAudio::mesurerRaccord(*tampon(s, s), r48).saut, 4.0f);
    const ChargeurAudio::Raccord r = ChargeurAudio::raccorder(tampon(s, s), 0.4, r48);
    EXPECT_LT(ChargeurAudio::mesurerRaccord(*r.tampon, r48).saut, 4.0f);
}

TEST(ChargeurRaccord, PetitsTampons)
{
    // Fewer than 17 frames: never joined, however bad the seam.
    const std::vector<float> court{1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 0.9f, 0.0f};
    // 16 frames, one below the limit, ending on 0.0 before a first sample of 1.0. The buffer is
    // left alone because of its size and not because the seam is good.
    const TamponPartage t = tampon(court, court);
    EXPECT_FALSE(ChargeurAudio::raccorder(t, 0.4, r48).raccorde);

    // A short buffer folds at most a quarter of itself.
    const std::vector<float> rampe = signal(40, [](std::size_t i) { return static_cast<float>(i) / 40.0f; });
    const ChargeurAudio::Raccord r = ChargeurAudio::raccorder(tampon(rampe, rampe), 0.4, r48);
    EXPECT_TRUE(r.raccorde);
    // 0.4 s would ask for 19200 frames; the cap brings it down to 40 / 4 = 10, leaving 30. The
    // ramp wraps from 39/40 to 0, a jump of 39 ordinary steps, so the fold does take place.
    EXPECT_EQ(r.tampon->longueur(), 30u);
}

// -- One-shot edges --------------------------------------------------------------------------------------------------

TEST(ChargeurBords, FonduDeQuatreMillisecondes)
{
    const std::vector<float> un(48000, 1.0f);
    // 0.004 s is 192 frames. On a constant signal of 1 the output is the gain curve itself, which
    // the checks below read directly.
    const TamponPartage t = ChargeurAudio::adoucirBords(tampon(un, un), 0.004, r48);
    const std::vector<float>& g = t->gauche();
    EXPECT_EQ(g.front(), 0.0f);
    EXPECT_EQ(g.back(), 0.0f);
    EXPECT_NEAR(g[96], 0.5f, 1e-6f);
    // Counted from the last frame, this is the mirror of index 96: the fade-out is the fade-in
    // reversed.
    EXPECT_NEAR(g[48000 - 1 - 96], 0.5f, 1e-6f);
    EXPECT_LT(g[191], 1.0f);
    EXPECT_TRUE(std::all_of(g.begin() + 192, g.end() - 192, [](float x) { return x == 1.0f; }));
    EXPECT_EQ(t->droite(), g);

    // Shorter than 384 frames: half its length at each end.
    const std::vector<float> court(100, 1.0f);
    const TamponPartage c = ChargeurAudio::adoucirBords(tampon(court, court), 0.004, r48);
    EXPECT_EQ(c->gauche()[0], 0.0f);
    EXPECT_NEAR(c->gauche()[25], 0.5f, 1e-6f);
    EXPECT_NEAR(c->gauche()[49], c->gauche()[50], 1e-7f);
    // A straight ramp would give 49/50 = 0.98 here, so this check requires a rounded curve. A
    // half-cosine gives about 0.999, and also 0.5 at the middle, as checked above.
    EXPECT_GT(c->gauche()[49], 0.99f);

    const TamponPartage seul = tampon({0.5f}, {0.5f});
    // Half of one frame is zero frames of fade, so there is nothing to change and the same buffer
    // comes back. Fading it would have silenced its only sample.
    EXPECT_EQ(ChargeurAudio::adoucirBords(seul, 0.004, r48).get(), seul.get());
}

// -- Whole ambiences -----------------------------------------------------------------------------------------------

struct Ambiance : ::testing::Test
{
    // gtest builds a new fixture for each test, so tests may reuse names such as x-a.wav without
    // seeing one another's files.
    DossierTemporaire dossier;

    // Writes a stereo noise file and returns its path, ready to place in a description. The right
    // channel uses `graine + 100` so that the two channels differ; keep seeds less than 100 apart,
    // or one file's right channel could repeat another's left. The default length is 2 s.
    std::filesystem::path couche(const std::string& nom, unsigned graine, float amplitude = 0.2f, std::size_t n = 96000)
    {
        ecrireStereo(dossier / nom, bruit(n, amplitude, graine), bruit(n, amplitude, graine + 100));
        return dossier / nom;
    }
};

TEST_F(Ambiance, UneCoucheEstAMoins23Lufs)
{
    const DescriptionAmbiance d("x", {{couche("x-a.wav", 10, 0.05f), 1.0f}}, {}, std::nullopt, 0.4);
    const AmbianceChargee a = CatalogueAmbiances::preparer(d);
    ASSERT_EQ(a.couches.size(), 1u);
    EXPECT_NEAR(sonieDe(*a.couches[0]), -23.0, 0.05);
    // The description travels with the result, so a receiver can tell which request it answers.
    EXPECT_EQ(a.description, d);
}

TEST_F(Ambiance, LesPoidsGardentLaPuissanceCible)
{
    // The files differ widely in level (0.3 against 0.01) to show that the weights act on
    // normalised layers and not on the raw recordings.
    const DescriptionAmbiance d("x",
                                {{couche("x-a.wav", 11, 0.3f), 1.0f},
                                 {couche("x-b.wav", 12, 0.01f), 0.7f},
                                 {couche("x-c.wav", 13), 0.0f},
                                 {couche("x-d.wav", 14), -1.0f},
                                 {couche("x-e.wav", 22), NAN},
                                 {couche("x-f.wav", 23), INFINITY}},
                                {}, std::nullopt, 0.4);
    const AmbianceChargee a = CatalogueAmbiances::preparer(d);
    ASSERT_EQ(a.couches.size(), 6u);
    const double l1 = sonieDe(*a.couches[0]);
    const double l2 = sonieDe(*a.couches[1]);
    // 1.49 is 1² + 0.7², the sum of squares over the usable weights. The layers land at about
    // -24.73 and -27.83 LUFS; the zero, negative and non-finite weights add nothing to that sum.
    EXPECT_NEAR(l1, -23.0 + 20 * std::log10(1.0 / std::sqrt(1.49)), 0.05);
    EXPECT_NEAR(l2, -23.0 + 20 * std::log10(0.7 / std::sqrt(1.49)), 0.05);
    // Levels are added as powers, since independent noises do not add up sample by sample.
    EXPECT_NEAR(10 * std::log10(std::pow(10, l1 / 10) + std::pow(10, l2 / 10)), -23.0, 0.05);
    // Weight 0 (or below, or not a finite number): loaded, silent.
    for (std::size_t i : {2u, 3u, 4u, 5u}) {
        // A silenced layer keeps its place and its frames, so the index of a layer still matches
        // its entry in the description.
        EXPECT_GT(a.couches[i]->longueur(), 0u);
        EXPECT_TRUE(std::all_of(a.couches[i]->gauche().begin(), a.couches[i]->gauche().end(),
                                [](float x) { return x == 0.0f; }));
    }
}

TEST_F(Ambiance, SansAucunPoidsToutEstMuet)
{
    const DescriptionAmbiance d("x", {{couche("x-a.wav", 15), 0.0f}, {couche("x-b.wav", 16), 0.0f}}, {}, std::nullopt,
                                0.4);
    const AmbianceChargee a = CatalogueAmbiances::preparer(d);
    // Here the sum of squared weights is zero. Dividing by its root would give NaN, which is not
    // equal to 0 and would fail this check.
    for (const TamponPartage& c : a.couches) {
        EXPECT_TRUE(std::all_of(c->droite().begin(), c->droite().end(), [](float x) { return x == 0.0f; }));
    }
}

TEST_F(Ambiance, PonctuelsAuNiveauDeLeursReglagesEtRaccordsNotes)
{
    // A cosine with whole periods loops cleanly (and starts away from 0, so nothing is trimmed); one whose
    // phase does not come back jumps at the seam.
    const auto cosinus = [](double hz) {
        return signal(96000, [hz](std::size_t i) {
            return 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * hz * static_cast<double>(i) / 48000.0));
        });
    };
    ecrireStereo(dossier / "x-a.wav", cosinus(440.0), cosinus(440.0));
    const std::filesystem::path b = dossier / "x-b.wav";
    ecrireStereo(b, cosinus(441.3), cosinus(441.3));
    // These last 200 ms and about 4 ms, both shorter than the 400 ms block of the standard LUFS
    // measure, yet a level must still be found for them.
    const std::filesystem::path p1 = couche("x-ponctuel-1.wav", 18, 0.5f, 9600);
    const std::filesystem::path p2 = couche("x-ponctuel-2.wav", 19, 0.01f, 200);
    // The -4 is the level in dB relative to -23 LUFS, which gives the -27 expected below.
    const DescriptionAmbiance d("x", {{dossier / "x-a.wav", 1.0f}, {b, 0.7f}}, {p1, p2},
                                ReglagesPonctuels({4, 14}, -4, 6, 0.3f), 0.4);
    const AmbianceChargee a = CatalogueAmbiances::preparer(d);

    // Holds the source paths of the layers that were folded; the clean cosine is absent from it.
    EXPECT_EQ(a.couchesRaccordees, std::vector<std::filesystem::path>{b});
    ASSERT_EQ(a.couches.size(), 2u);
    EXPECT_EQ(a.couches[0]->longueur(), 96000u);
    EXPECT_EQ(a.couches[1]->longueur(), 96000u - 19200u);
    // Durations are those of the prepared buffers, after the fold: 76800 / 48000 is 1.6 s, not the
    // 2 s of the file.
    EXPECT_EQ(a.durees(), (std::vector<double>{2.0, 1.6}));

    ASSERT_EQ(a.ponctuels.size(), 2u);
    for (const TamponPartage& p : a.ponctuels) {
        // The level is measured with the fades included. The 200-frame sound is faded over its
        // whole length, which would lower a steady sound by about 4 dB with half-cosine fades, so
        // the gain has to be computed after the fades.
        EXPECT_NEAR(sonieDe(*p), -27.0, 0.05);
        EXPECT_EQ(p->gauche().front(), 0.0f);
        EXPECT_EQ(p->gauche().back(), 0.0f);
    }
    // The length is checked only for the loud, longer sound.
    EXPECT_EQ(a.ponctuels[0]->longueur(), 9600u);
}

TEST_F(Ambiance, LePremierFichierEnEchecArreteLeChargement)
{
    ecrireOctets(dossier / "x-b.wav", "rien d'audible");
    const DescriptionAmbiance d("x", {{couche("x-a.wav", 20), 1.0f}, {dossier / "x-b.wav", 0.7f}},
                                {dossier / "absent.wav"}, std::nullopt, 0.4);
    // Two files are bad, x-b.wav and the missing one-shot. The error must name the first in order,
    // layers before one-shots, so the message stays the same from one run to the next.
    EXPECT_EQ(erreurDe([&] { CatalogueAmbiances::preparer(d); }), ErreurChargement::illisible("x-b.wav"));
}

TEST_F(Ambiance, ChargementEnArrierePlan)
{
    Fondation::PlanificateurManuel planificateur;
    const DescriptionAmbiance bonne("x", {{couche("x-a.wav", 21), 1.0f}}, {}, std::nullopt, 0.4);
    const DescriptionAmbiance mauvaise("y", {{dossier / "y-a.wav", 1.0f}}, {}, std::nullopt, 0.4);

    std::vector<CatalogueAmbiances::ResultatChargement> resultats;
    std::vector<std::thread::id> fils;
    // Captures both vectors by reference without a lock. That holds because results are delivered
    // inside attendreTour, on the thread that calls it, as the thread ids checked below confirm;
    // the vectors must also outlive the deliveries.
    const auto recevoir = [&](CatalogueAmbiances::ResultatChargement r) {
        resultats.push_back(std::move(r));
        fils.push_back(std::this_thread::get_id());
    };
    // Both loads are started before any turn is taken. The second description names a file that
    // was never written, so one success and one failure are in flight together.
    CatalogueAmbiances::charger(bonne, planificateur, recevoir);
    CatalogueAmbiances::charger(mauvaise, planificateur, recevoir);
    // Nothing is delivered before the main thread takes its turn.
    EXPECT_TRUE(resultats.empty());

    // A generous bound: the wait ends with the first turn, and a loaded CI machine may be slow to start threads.
    for (int essai = 0; essai < 2 && resultats.size() < 2; ++essai)
        ASSERT_TRUE(planificateur.attendreTour(60.0));
    // The two results may arrive in one turn or in two, which is why the loop above allows two
    // turns but stops as soon as both are there.
    ASSERT_EQ(resultats.size(), 2u);
    for (std::thread::id id : fils)
        EXPECT_EQ(id, std::this_thread::get_id());

    bool bonneVue = false;
    bool mauvaiseVue = false;
    // The order of arrival is not fixed, so each result is recognised by its type, and the two
    // flags make sure that both kinds were seen.
    for (const auto& r : resultats) {
        if (const auto* a = std::get_if<AmbianceChargee>(&r)) {
            bonneVue = true;
            EXPECT_EQ(a->description, bonne);
            ASSERT_EQ(a->couches.size(), 1u);
            EXPECT_NEAR(sonieDe(*a->couches[0]), -23.0, 0.05);
        } else {
            mauvaiseVue = true;
            EXPECT_EQ(std::get<ErreurChargement>(r), ErreurChargement::illisible("y-a.wav"));
        }
    }
    EXPECT_TRUE(bonneVue);
    EXPECT_TRUE(mauvaiseVue);
}

} // namespace

// -- Hostile files ---------------------------------------------------------------------------------------------

TEST(ChargeurBornes, CeQueLeChargeurRefuseAvantDAllouer)
{
    // Small files whose header asks for gigabytes: refused from the header, with the loader's errors.
    DossierTemporaire dossier;
    struct Cas
    {
        std::string nom;
        std::function<void(const std::filesystem::path&)> fabriquer;
        ErreurChargement::Cas attendu;
    };
    // At 1 Hz, 10000 frames would become 480 million at 48 kHz, about 1.9 GB of floats per
    // channel. 7999 Hz sits just under the lowest accepted rate. A rate out of range counts as an
    // impossible conversion, while too many channels or too long a duration (601 s) make the file
    // unreadable. The long file uses 8-bit samples to stay near 4.8 MB.
    const Cas cas[] = {
        {"un-hertz-a.wav",
         [](const auto& p) { ecrireAudio(p, bruit(10000, 0.5f, 1), 1, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16); },
         ErreurChargement::Cas::conversionImpossible},
        {"sept-mille-hertz-a.wav",
         [](const auto& p) { ecrireAudio(p, bruit(10000, 0.5f, 2), 1, 7999, SF_FORMAT_WAV | SF_FORMAT_PCM_16); },
         ErreurChargement::Cas::conversionImpossible},
        {"mille-canaux-a.wav",
         [](const auto& p) { ecrireAudio(p, bruit(1024 * 2, 0.5f, 3), 1024, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16); },
         ErreurChargement::Cas::illisible},
        {"trop-long-a.wav",
         [](const auto& p) { ecrireAudio(p, bruit(8000 * 601, 0.5f, 4), 1, 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_U8); },
         ErreurChargement::Cas::illisible},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::filesystem::path chemin = dossier / c.nom;
        c.fabriquer(chemin);
        EXPECT_EQ(erreurDe([&] { ChargeurAudio::lire(chemin, r48); }), ErreurChargement(c.attendu, c.nom));
    }

    // The bounds themselves are accepted: 8 kHz and 384 kHz, 8 channels.
    ecrireAudio(dossier / "bas-a.wav", bruit(800, 0.5f, 5), 1, 8000);
    // 800 frames × 48000 / 8000 = 4800.
    EXPECT_EQ(ChargeurAudio::lire(dossier / "bas-a.wav", r48)->longueur(), 4800u);
    ecrireAudio(dossier / "haut-a.wav", bruit(3840, 0.5f, 6), 1, 384000);
    // 3840 frames × 48000 / 384000 = 480.
    EXPECT_EQ(ChargeurAudio::lire(dossier / "haut-a.wav", r48)->longueur(), 480u);
    const std::vector<float> huit = bruit(8 * 100, 0.5f, 7);
    ecrireAudio(dossier / "huit-a.wav", huit, 8, 48000);
    const TamponPartage t = ChargeurAudio::lire(dossier / "huit-a.wav", r48);
    ASSERT_EQ(t->longueur(), 100u);
    // With eight interleaved channels, frame 1 starts at index 8: left is huit[8], right is
    // huit[9], and the other six are skipped.
    EXPECT_EQ(t->gauche()[1], huit[8]);
    EXPECT_EQ(t->droite()[1], huit[9]);
}

TEST(ChargeurBornes, DesEchantillonsEnormesNeRendentRienInfiniNiIndefini)
{
    // Finite floats near the top of their range pass a NaN filter, but overflow in any sum of two: here the
    // loop's seam, which jumps from one to the other and gets cross-faded.
    DossierTemporaire dossier;
    std::vector<float> g(48000);
    std::vector<float> d(g.size());
    for (std::size_t i = 0; i < g.size(); ++i) {
        // Both values are below the float maximum of about 3.403e38. In the middle of an
        // equal-power fold, 0.707 × (3.4e38 + 3.3e38) is about 4.7e38, which overflows to infinity
        // unless the samples are brought down first.
        g[i] = i < g.size() / 2 ? 3.4e38f : 3.3e38f;
        d[i] = -g[i];
    }
    ecrireStereo(dossier / "enorme-a.wav", g, d);
    ecrireStereo(dossier / "enorme-ponctuel-1.wav", d, g);
    const AmbianceChargee a = CatalogueAmbiances::preparer(DescriptionAmbiance(
        "enorme", {{dossier / "enorme-a.wav", 1.0f}}, {dossier / "enorme-ponctuel-1.wav"}, std::nullopt, 0.4));
    // Both roles are checked because they take different paths: the layer goes through the seam
    // fold, the one-shot through the edge fades.
    for (const TamponPartage& t : {a.couches.at(0), a.ponctuels.at(0)}) {
        for (const std::vector<float>* canal : {&t->gauche(), &t->droite()})
            EXPECT_TRUE(std::all_of(canal->begin(), canal->end(), [](float x) { return std::isfinite(x); }));
        EXPECT_TRUE(std::isfinite(sonieDe(*t)));
    }
    EXPECT_NEAR(sonieDe(*a.couches[0]), -23.0, 0.1);
}

TEST(ChargeurBornes, UneConversionSansAucuneImageEstUneErreur)
{
    const std::vector<float> une{0.5f};
    // One frame at 384 kHz is 0.125 of a frame at 48 kHz. The empty result is reported as an error
    // instead of being passed on as a buffer without frames.
    EXPECT_EQ(erreurDe([&] { ChargeurAudio::reechantillonner(une, une, 384000.0, r48, "x-a.wav"); }),
              ErreurChargement::conversionImpossible("x-a.wav"));
}
