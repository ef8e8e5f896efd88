/*
 * Checks that an ambience's sound follows entirely from its seed: looping layers summed with
 * one-shots started at drawn times, gains and positions. Small buffers built in memory go through
 * `ambiance` into a `SourceAmbiance`, which `rendre` drives block by block. The tests then compare
 * the samples, the journal of starts and the scheduler's state with values worked out by hand or
 * drawn from a second generator with the same seed. The journal has to be switched on before
 * rendering for the starts to be recorded. The global allocation operators are replaced for the
 * whole program, so that one test can prove rendering allocates nothing.
 */
#include "Sons/SourceAmbiance.hpp"

#include "Sons/TirageDesPonctuels.hpp"
#include "Sons/support/AmbianceFichiers.hpp"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <set>

// Counts every allocation of this test program, to check that rendering makes none.
namespace {
// Atomic because any thread of the program may allocate. It is initialised at compile time, so
// allocations made by other static objects before `main` are counted correctly.
std::atomic<long> allocations{0};
}

// The replacements below pair malloc with free on purpose; the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
    // Vectors and strings with the standard allocator come through here, and so does the default
    // array form, which calls this one.
    ++allocations;
    // `malloc(0)` may return null, which would pass for a lack of memory, so at least one byte is
    // asked for.
    if (void* p = std::malloc(n > 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The compiler may call this form when it knows the size. `free` needs only the pointer.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace Sons;
using AmbianceFichiers::bruit;
using AmbianceFichiers::signal;
using AmbianceFichiers::tampon;

namespace {

// The wait reported by a source without one-shots: no number of frames rendered can reach it.
constexpr std::int64_t jamais = std::numeric_limits<std::int64_t>::max();

/// Settings as they stand (no adjustment), with a fixed wait of `images` frames (+0.5 so that the frame count
/// does not depend on rounding).
ReglagesPonctuels attenteFixe(double images, double variation = 0, float largeur = 0)
{
    // Equal bounds leave the draw no spread. For 48 frames the wait is 48.5 / 48000 s, which gives
    // 48 once multiplied by 48000 and truncated.
    const double secondes = (images + 0.5) / 48000.0;
    return ReglagesPonctuels::brut({secondes, secondes}, 0, variation, largeur);
}

AmbianceChargee ambiance(std::vector<TamponPartage> couches, std::vector<TamponPartage> ponctuels,
                         ReglagesPonctuels reglages)
{
    return {DescriptionAmbiance("essai", {}, {}, reglages, 0.4), std::move(couches), std::move(ponctuels), {}};
}

// One sample at 1 followed by zeros: the output shows exactly where a start fell, and the length
// sets how long it keeps a reader busy. `longueur` must be at least 1, since the first sample is
// written without a check.
TamponPartage impulsion(std::size_t longueur)
{
    std::vector<float> s(longueur, 0.0f);
    s[0] = 1.0f;
    return tampon(s, s);
}

struct Rendu
{
    std::vector<float> gauche;
    std::vector<float> droite;
};

Rendu rendre(SourceAmbiance& source, std::size_t nombre, std::size_t bloc = 1024)
{
    // Filled with 99, a value the tests never expect, so a frame that `remplir` leaves unwritten
    // is noticed.
    Rendu r{std::vector<float>(nombre, 99.0f), std::vector<float>(nombre, 99.0f)};
    // The last block is cut to what remains: 48000 frames by 333 make 144 full blocks and one of
    // 48.
    for (std::size_t fait = 0; fait < nombre; fait += bloc) {
        source.remplir(r.gauche.data() + fait, r.droite.data() + fait, std::min(bloc, nombre - fait));
    }
    return r;
}

// Layers of different lengths, so that they loop out of step, and waits of 0.005 to 0.03 s, that
// is 240 to 1440 frames at 48 kHz. With one-shots of up to 900 frames, some overlap but never more
// than four.
AmbianceChargee ambianceRiche()
{
    return ambiance(
        {tampon(bruit(3000, 0.3f, 1), bruit(3000, 0.3f, 2)), tampon(bruit(1777, 0.3f, 3), bruit(1777, 0.3f, 4)),
         tampon(bruit(901, 0.3f, 5), bruit(901, 0.3f, 6))},
        {tampon(bruit(500, 0.5f, 7), bruit(500, 0.5f, 8)), tampon(bruit(900, 0.5f, 9), bruit(900, 0.5f, 10)),
         tampon(bruit(40, 0.5f, 11), bruit(40, 0.5f, 12))},
        ReglagesPonctuels::brut({0.005, 0.03}, 0, 6, 0.8f));
}

TEST(SourceAmbianceRendu, MemeGraineMemeSignal)
{
    const AmbianceChargee a = ambianceRiche();
    SourceAmbiance s1(a, 42);
    SourceAmbiance s2(a, 42);
    SourceAmbiance s3(a, 43);
    s1.activerJournal();
    s2.activerJournal();
    s3.activerJournal();
    const Rendu r1 = rendre(s1, 48000, 512);
    // Another block size with the same seed: samples and journal must still be equal bit for bit,
    // so the cutting into calls cannot influence the result.
    const Rendu r2 = rendre(s2, 48000, 333);
    const Rendu r3 = rendre(s3, 48000, 512);
    EXPECT_EQ(r1.gauche, r2.gauche);
    EXPECT_EQ(r1.droite, r2.droite);
    EXPECT_EQ(*s1.journal(), *s2.journal());
    // Waits are at most 1440 frames, so one second holds at least 33 starts; the comparison is not
    // made on empty journals.
    EXPECT_GT(s1.journal()->size(), 20u);

    EXPECT_NE(s1.positions(), s3.positions());
    EXPECT_NE(*s1.journal(), *s3.journal());
    EXPECT_NE(r1.gauche, r3.gauche);
}

TEST(SourceAmbianceConstruction, OrdreDesTiragesDeLaGraine)
{
    // From the seed: one output per layer after the first (an empty one draws nothing), then the scheduler's
    // own seed as a 64-bit value, and the scheduler's first draw is the first start.
    const ReglagesPonctuels reglages = ReglagesPonctuels::brut({0.5, 2.0}, 0, 6, 0.5f);
    const AmbianceChargee a =
        ambiance({tampon(bruit(100, 0.1f, 1), bruit(100, 0.1f, 2)), tampon({}, {}),
                  tampon(bruit(1777, 0.1f, 3), bruit(1777, 0.1f, 4)), tampon(bruit(901, 0.1f, 5), bruit(901, 0.1f, 6))},
                 {impulsion(5), impulsion(7)}, reglages);
    // Both ends of the 64-bit range and an ordinary seed.
    for (const std::uint64_t graine : {0ULL, 1234ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        SCOPED_TRACE(graine);
        const SourceAmbiance source(a, graine);

        // The witness repeats the constructor's draws in the same order. One draw more or less,
        // for the empty layer for instance, would shift the offsets after it and the scheduler's
        // seed.
        Hasard temoin(graine);
        const std::uint32_t r2 = temoin.suivant32();
        const std::uint32_t r3 = temoin.suivant32();
        EXPECT_EQ(source.positions(), (std::vector<std::int64_t>{0, 0, r2 % 1777, r3 % 901}));

        TirageDesPonctuels tirage(2, reglages, Hasard(temoin.next()));
        const TirageDesPonctuels::Tirage premier = tirage.tirer();
        ASSERT_TRUE(source.prochain());
        EXPECT_EQ(*source.prochain(), premier);
        // Seconds become frames by truncation, so these settings give waits from 24000 to 96000
        // frames. The first draw is made on construction, before anything is rendered.
        EXPECT_EQ(source.attente(), static_cast<std::int64_t>(premier.attente * 48000));
        EXPECT_EQ(source.nombreLectures(), 0);
        EXPECT_EQ(source.horloge(), 0);
        EXPECT_FALSE(source.journal());
    }
}

TEST(SourceAmbianceRendu, CouchesEnBoucleDepuisLeurDecalage)
{
    // Layer 0 counts 1, 2, 3...; layer 1 counts in thousands, so the sum says where each one is.
    const std::size_t n0 = 100;
    const std::size_t n1 = 37;
    const TamponPartage c0 = tampon(signal(n0, [](std::size_t i) { return static_cast<float>(i + 1); }),
                                    signal(n0, [](std::size_t i) { return -static_cast<float>(i + 1); }));
    const TamponPartage c1 = tampon(signal(n1, [](std::size_t i) { return 1000.0f * static_cast<float>(i); }),
                                    signal(n1, [](std::size_t i) { return 1000.0f * static_cast<float>(i); }));
    const TamponPartage vide = tampon({}, {});

    std::set<std::int64_t> decalages;
    for (std::uint64_t graine = 0; graine < 8; ++graine) {
        SCOPED_TRACE(graine);
        // The wait passed here has no effect, as there are no one-shots.
        SourceAmbiance source(ambiance({c0, vide, c1}, {}, attenteFixe(10)), graine);
        ASSERT_EQ(source.positions().size(), 3u);
        EXPECT_EQ(source.positions()[0], 0);
        EXPECT_EQ(source.positions()[1], 0);
        const std::int64_t p = source.positions()[2];
        ASSERT_GE(p, 0);
        ASSERT_LT(p, static_cast<std::int64_t>(n1));
        decalages.insert(p);

        // One call longer than both layers: each wraps within it, more than once.
        const Rendu r = rendre(source, 250, 250);
        for (std::size_t i = 0; i < 250; ++i) {
            // With p = 5, frame 40 expects 41 from layer 0 and 1000 × (45 % 37) = 8000 from layer
            // 1, so 8041. The sums are whole numbers below 2^24, which a float holds exactly,
            // hence the strict comparison.
            const float attendu = static_cast<float>(i % n0 + 1) + 1000.0f * static_cast<float>((p + i) % n1);
            ASSERT_EQ(r.gauche[i], attendu) << "image " << i;
        }
        // 250 frames over a layer of 100 end at position 50.
        EXPECT_EQ(source.positions()[0], 50);
        EXPECT_EQ(source.positions()[2], static_cast<std::int64_t>((p + 250) % n1));
        // Without one-shots the scheduler never moves.
        EXPECT_EQ(source.attente(), jamais);
        EXPECT_EQ(source.horloge(), 0);
        EXPECT_FALSE(source.prochain());
    }
    // At least four different offsets over eight seeds, which rules out a layer that starts in the
    // same place whatever the seed.
    EXPECT_GT(decalages.size(), 3u);
}

TEST(SourceAmbianceRendu, UnAppelDeZeroImageNeChangeRien)
{
    SourceAmbiance source(ambianceRiche(), 7);
    // Rendering first puts the source in mid-course, with positions and a clock that are no longer
    // at their starting values.
    rendre(source, 1000);
    const auto positions = source.positions();
    const std::int64_t attente = source.attente();
    const std::int64_t horloge = source.horloge();
    float g = 5.0f;
    float d = 5.0f;
    source.remplir(&g, &d, 0);
    EXPECT_EQ(source.positions(), positions);
    EXPECT_EQ(source.attente(), attente);
    EXPECT_EQ(source.horloge(), horloge);
    EXPECT_EQ(g, 5.0f);
}

TEST(SourceAmbiancePonctuels, DemarrentSurLeurImageExacte)
{
    // First start after 1324 frames: frame 300 of the second 1024-frame request.
    SourceAmbiance source(ambiance({}, {impulsion(10)}, attenteFixe(1324)), 1);
    source.activerJournal();
    EXPECT_EQ(source.attente(), 1324);

    const Rendu premier = rendre(source, 1024);
    EXPECT_TRUE(std::all_of(premier.gauche.begin(), premier.gauche.end(), [](float x) { return x == 0.0f; }));
    const Rendu second = rendre(source, 1024);
    for (std::size_t i = 0; i < 1024; ++i) {
        ASSERT_EQ(second.gauche[i], i == 300 ? 1.0f : 0.0f) << "image " << i;
        ASSERT_EQ(second.droite[i], i == 300 ? 1.0f : 0.0f) << "image " << i;
    }
    ASSERT_EQ(source.journal()->size(), 1u);
    EXPECT_EQ(source.journal()->front(), (Declenchement{1324, 0, 1.0f, 0.0f}));
    EXPECT_EQ(source.horloge(), 2048);
    // The next wait was drawn at the start itself: 724 of its 1324 frames have gone by, so 600
    // remain.
    EXPECT_EQ(source.attente(), 1324 - (2048 - 1324));
}

// A wait of 0 is raised to one frame, so ten frames hold ten starts, at 1 to 10.
TEST(SourceAmbiancePonctuels, UneAttenteDeMoinsDUneImageAttendUneImage)
{
    SourceAmbiance source(ambiance({}, {impulsion(1)}, ReglagesPonctuels::brut({0.0, 0.0}, 0, 0, 0)), 3);
    source.activerJournal();
    const Rendu r = rendre(source, 10);
    ASSERT_EQ(source.journal()->size(), 10u);
    for (std::int64_t i = 0; i < 10; ++i)
        EXPECT_EQ((*source.journal())[static_cast<std::size_t>(i)].echantillon, i + 1);
    // Each impulse sounds on the frame after its start: frames 1 to 9 (the start at 10 sounds next call).
    EXPECT_EQ(r.gauche[0], 0.0f);
    EXPECT_TRUE(std::all_of(r.gauche.begin() + 1, r.gauche.end(), [](float x) { return x == 1.0f; }));
}

TEST(SourceAmbiancePonctuels, SeptiemeDepartAbandonneEtTiragesAlternes)
{
    // A start every 48 frames, each one-shot lasting 1000 frames: at most six overlap.
    const std::size_t longueur = 1000;
    SourceAmbiance source(ambiance({},
                                   {tampon(std::vector<float>(longueur, 0.01f), std::vector<float>(longueur, 0.01f)),
                                    tampon(std::vector<float>(longueur, 0.02f), std::vector<float>(longueur, 0.02f))},
                                   attenteFixe(48)),
                          5);
    source.activerJournal();

    // Exactly seven waits in a single call. Starts 48 to 288 take the six readers, and the first
    // is busy until frame 1048, so the start at 336 finds none free.
    rendre(source, 48 * 7, 48 * 7);
    EXPECT_EQ(source.nombreLectures(), 6);
    ASSERT_EQ(source.journal()->size(), 6u);
    // The seventh start (frame 336) was dropped, and the next wait drawn as usual.
    EXPECT_EQ(source.journal()->back().echantillon, 288);
    EXPECT_EQ(source.attente(), 48);
    ASSERT_TRUE(source.prochain());

    rendre(source, 48000);
    EXPECT_LE(source.nombreLectures(), 6);
    const auto& journal = *source.journal();
    ASSERT_GT(journal.size(), 30u);
    // Every 48 frames one draw, sounding or dropped: with two one-shots they alternate strictly, so the index
    // follows from the start's rank.
    const std::int64_t premier = journal.front().index;
    std::int64_t abandonnes = 0;
    std::int64_t rangPrecedent = 0;
    for (const Declenchement& d : journal) {
        ASSERT_EQ(d.echantillon % 48, 0);
        const std::int64_t rang = d.echantillon / 48;
        // Counts the ranks missing between two recorded starts. After rank 6 (frame 288), the
        // first reader is free at 1048 and the next recorded start is at 1056, rank 22: 22 − 6 − 1
        // = 15 dropped.
        abandonnes += rang - rangPrecedent - 1;
        rangPrecedent = rang;
        // Holds across the gaps only because a dropped start still draws its one-shot and so still
        // takes its turn in the alternation.
        EXPECT_EQ(d.index, (premier + rang - 1) % 2) << "départ " << rang;
    }
    EXPECT_GT(abandonnes, 0);
    // Sounding one-shots: the output is the sum of what sounds.
    float g = 0;
    float dr = 0;
    source.remplir(&g, &dr, 1);
    EXPECT_GT(g, 0.0f);
}

TEST(SourceAmbiancePonctuels, GainsEtPositionsTires)
{
    struct Cas
    {
        double variation;
        float largeur;
    };
    for (const Cas c : {Cas{0, 0}, Cas{6, 0.8f}, Cas{12, 1.0f}}) {
        SCOPED_TRACE(c.variation);
        SourceAmbiance source(
            ambiance({}, {impulsion(3), impulsion(5), impulsion(7)}, attenteFixe(10, c.variation, c.largeur)), 9);
        source.activerJournal();
        rendre(source, 3000);
        // The variation is the largest attenuation in decibels: 6 gives gains from about 0.501 to
        // 1, and 12 from about 0.251.
        const float gainMin = static_cast<float>(std::pow(10.0, -c.variation / 20.0));
        float panMin = 1;
        float panMax = -1;
        for (const Declenchement& d : *source.journal()) {
            EXPECT_LE(d.gain, 1.0f);
            EXPECT_GE(d.gain, gainMin);
            EXPECT_GE(d.panoramique, -c.largeur);
            // The upper bound is excluded. With a width of 0 the position is exactly 0, and `0 <
            // 0` would fail, so a tiny bound stands in.
            EXPECT_LT(d.panoramique, c.largeur == 0 ? 1e-30f : c.largeur);
            panMin = std::min(panMin, d.panoramique);
            panMax = std::max(panMax, d.panoramique);
            if (c.variation == 0) {
                EXPECT_EQ(d.gain, 1.0f);
            }
            if (c.largeur == 0) {
                EXPECT_EQ(d.panoramique, 0.0f);
            }
        }
        // The one-shots are shorter than the wait of 10 frames, so no start is dropped and 300
        // positions are drawn: enough to pass half the width on both sides.
        if (c.largeur > 0) {
            EXPECT_LT(panMin, -0.5f * c.largeur);
            EXPECT_GT(panMax, 0.5f * c.largeur);
        }
    }
}

TEST(SourceAmbiancePonctuels, LoiDePanoramique)
{
    struct Cas
    {
        float panoramique;
        float gauche;
        float droite;
    };
    const float r2 = std::sqrt(2.0f);
    // Gains relative to the centre, where each side is 1. At the edges one side gets √2 and the
    // other nothing. At 0.5 the angle is 3π/8: √2 cos gives 0.541 and √2 sin gives 1.307.
    for (const Cas c :
         {Cas{-1.0f, r2, 0.0f}, Cas{0.0f, 1.0f, 1.0f}, Cas{1.0f, 0.0f, r2}, Cas{0.5f, 0.5411961f, 1.3065630f}}) {
        SCOPED_TRACE(c.panoramique);
        const auto [g, d] = SourceAmbiance::gainsPanoramique(0.8f, c.panoramique);
        EXPECT_NEAR(g, 0.8f * c.gauche, 1e-6f);
        EXPECT_NEAR(d, 0.8f * c.droite, 1e-6f);
        // Constant power: gG² + gD² = 2 gain².
        EXPECT_NEAR(g * g + d * d, 2 * 0.64f, 1e-5f);
    }
    // The sounding one-shot carries those gains.
    SourceAmbiance source(ambiance({}, {impulsion(100)}, attenteFixe(2)), 11);
    // The start falls at frame 2, and the one-shot lasts 100 frames, so it is still being read
    // after three.
    rendre(source, 3);
    ASSERT_EQ(source.nombreLectures(), 1);
    EXPECT_EQ(source.lecture(0).gainGauche, 1.0f);
    EXPECT_EQ(source.lecture(0).gainDroite, 1.0f);
}

TEST(SourceAmbianceRendu, AucuneAllocationEnRendu)
{
    const AmbianceChargee a = ambianceRiche();
    SourceAmbiance source(a, 12);
    std::vector<float> g(1024);
    std::vector<float> d(1024);
    // Read once the source and the buffers exist, so that their own allocations are left out. The
    // journal stays off, as it is not part of what is checked here.
    const long avant = allocations.load();
    // 204800 frames with waits of at most 1440: over 140 starts, so the one-shots' path is covered
    // as well as the layers'.
    for (int i = 0; i < 200; ++i)
        source.remplir(g.data(), d.data(), 1024);
    EXPECT_EQ(allocations.load(), avant);
    EXPECT_GT(source.horloge(), 0);
}

TEST(TirageDesPonctuelsChoix, JamaisDeuxFoisLeMeme)
{
    TirageDesPonctuels trois(3, ReglagesPonctuels::parDefaut("orage"), Hasard(5));
    // −1 is no valid index, so the first draw passes the comparison whatever it is.
    std::int64_t precedent = -1;
    std::array<int, 3> comptes{};
    for (int i = 0; i < 3000; ++i) {
        const TirageDesPonctuels::Tirage t = trois.tirer();
        ASSERT_NE(t.index, precedent);
        ASSERT_GE(t.index, 0);
        ASSERT_LT(t.index, 3);
        ++comptes[static_cast<std::size_t>(t.index)];
        EXPECT_EQ(trois.dernier, t.index);
        EXPECT_GE(t.attente, 25.0);
        EXPECT_LE(t.attente, 70.0);
        precedent = t.index;
    }
    // An even share would be 1000 each; the margin leaves room for chance but catches a one-shot
    // that is neglected.
    for (int c : comptes)
        EXPECT_GT(c, 800);

    // With a single one-shot, repeating it is unavoidable: index 0 comes back each time.
    TirageDesPonctuels un(1, ReglagesPonctuels::parDefaut("orage"), Hasard(5));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(un.tirer().index, 0);
}

TEST(TirageDesPonctuelsChoix, OrdreDesTirages)
{
    // With one one-shot nothing is drawn for the choice: the wait, the attenuation and the position take the
    // generator's first three fractions, in that order.
    const ReglagesPonctuels r = ReglagesPonctuels::brut({10, 20}, 0, 6, 0.5f);
    TirageDesPonctuels un(1, r, Hasard(77));
    Hasard temoin(77);
    const double f1 = temoin.unitaire();
    const double f2 = temoin.unitaire();
    const float f3 = temoin.unitaire();
    const TirageDesPonctuels::Tirage t = un.tirer();
    EXPECT_DOUBLE_EQ(t.attente, 10 + 10 * f1);
    // A fraction of 0.5 takes 3 dB off, a gain of about 0.708. On the next line, a fraction of
    // 0.75 gives a position of 0.25.
    EXPECT_FLOAT_EQ(t.gain, static_cast<float>(std::pow(10.0, -6 * f2 / 20)));
    EXPECT_FLOAT_EQ(t.panoramique, (2 * f3 - 1) * 0.5f);
    // Equal generators prove that nothing more was drawn than the three fractions.
    EXPECT_EQ(un.hasard, temoin);

    // With two or more, the choice comes first: one more output is used.
    TirageDesPonctuels deux(2, r, Hasard(77));
    Hasard temoin2(77);
    const std::uint32_t choix = temoin2.suivant32();
    const double g1 = temoin2.unitaire();
    const TirageDesPonctuels::Tirage t2 = deux.tirer();
    // The first choice is a plain remainder over all the one-shots, since there is no previous one
    // to avoid yet.
    EXPECT_EQ(t2.index, static_cast<std::int64_t>(choix % 2));
    EXPECT_DOUBLE_EQ(t2.attente, 10 + 10 * g1);
}

} // namespace
