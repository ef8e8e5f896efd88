/*
 * Pins down, mostly by exact values, how the sound primitives behave: gain drift settings and the
 * state that plays them, a smoother, a fade and a lock. Drift settings come from a clamping
 * constructor or from JSON. The drift state then draws random targets from a seed, glides to each
 * one and yields a gain per frame. The tests read and write its fields directly, and follow each
 * change of settings with nouveauTrajet, which starts a glide from the current gain. Landing
 * points are compared exactly, intermediate gains mostly with a tolerance.
 */
#include "Fondation/Json.hpp"
#include "Sons/Derive.hpp"
#include "Sons/Enveloppe.hpp"
#include "Sons/EtatDerive.hpp"
#include "Sons/Lisseur.hpp"
#include "Sons/Sons.hpp"
#include "Sons/Verrou.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

using namespace Sons;
using Fondation::Json::ErreurJson;
using Fondation::Json::Valeur;

namespace {

/// Advances `etat` by `n` frames and returns the last gain.
float avancer(EtatDerive& etat, int n)
{
    // Starting from the current gain means that n = 0 returns it unchanged.
    float g = etat.valeur;
    for (int i = 0; i < n; ++i)
        g = etat.avancer();
    return g;
}

} // namespace

TEST(Constantes, FormatDuMoteur)
{
    EXPECT_EQ(Sons::frequence, 48000.0);
    EXPECT_EQ(Sons::sonieCible, -23.0);
    EXPECT_EQ(Sons::format, (FormatAudio{48000.0, 2, false}));
}

// -- Derive ----------------------------------------------------------------------------------------------------

TEST(Derive, LeConstructeurBorneEtOrdonne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Cas
    {
        float minimum, maximum;
        Derive::Periode periode;
        float minimumAttendu, maximumAttendu;
        Derive::Periode periodeAttendue;
    };
    // The first row is clamped before it is ordered: 1.2 and -0.5 become 1 and 0, then swap to
    // give 0 and 1. Periods have a floor of 0.5 s, and a NaN minimum falls back to 0.
    const Cas cas[] = {
        {1.2f, -0.5f, {0.1, 0.2}, 0.0f, 1.0f, {0.5, 0.5}},
        {0.9f, 0.2f, {8, 20}, 0.2f, 0.9f, {8, 20}},
        {0.4f, 0.4f, {0.5, 30}, 0.4f, 0.4f, {0.5, 30}},
        {nan, 0.5f, {-3, 1}, 0.0f, 0.5f, {0.5, 1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.minimum << " " << c.maximum);
        const Derive d(c.minimum, c.maximum, c.periode);
        EXPECT_EQ(d.minimum, c.minimumAttendu);
        EXPECT_EQ(d.maximum, c.maximumAttendu);
        EXPECT_EQ(d.periode, c.periodeAttendue);
    }
}

TEST(Derive, Prereglages)
{
    EXPECT_EQ(Derive::standard.minimum, 0.6f);
    EXPECT_EQ(Derive::standard.maximum, 1.0f);
    EXPECT_EQ(Derive::standard.periode, (Derive::Periode{8, 20}));
    EXPECT_EQ(Derive::ample.minimum, 0.3f);
    EXPECT_EQ(Derive::ample.maximum, 1.0f);
    EXPECT_EQ(Derive::ample.periode, (Derive::Periode{6, 15}));
}

TEST(Derive, JsonEcritLesFlottantsSousLeurFormeCourteEtRelitALIdentique)
{
    const Valeur v = Derive::standard.versJson();
    EXPECT_EQ(v, Fondation::Json::analyser(R"({"maximum": 1, "minimum": 0.6, "periode": [8, 20]})"));
    EXPECT_EQ(v["minimum"].get<double>(), 0.6); // not 0.6000000238418579
    // The short decimal must convert back to the very same float, so the round trip is compared
    // without tolerance.
    EXPECT_EQ(Derive::depuisJson(v), Derive::standard);
    EXPECT_EQ(Derive::depuisJson(Derive::ample.versJson()), Derive::ample);
}

TEST(Derive, JsonPrendLesValeursTellesQuelles)
{
    // Reading JSON bypasses the constructor's clamping: these values would otherwise become 0, 1
    // and {0.5, 0.5}. Gains may even arrive in reverse order, whereas a reversed period is
    // refused, as the next test shows.
    const Derive d =
        Derive::depuisJson(Fondation::Json::analyser(R"({"minimum": 1.5, "maximum": -1, "periode": [0.1, 0.2]})"));
    EXPECT_EQ(d.minimum, 1.5f);
    EXPECT_EQ(d.maximum, -1.0f);
    EXPECT_EQ(d.periode, (Derive::Periode{0.1, 0.2}));
}

TEST(Derive, JsonInvalide)
{
    // Each text is well-formed JSON, so the refusal concerns its content: a missing key, a wrong
    // type, a period that is not an ordered pair of numbers, a root that is not an object, or a
    // number too large for a float.
    const char* documents[] = {
        R"({"maximum": 1, "periode": [8, 20]})",
        R"({"minimum": "0.6", "maximum": 1, "periode": [8, 20]})",
        R"({"minimum": 0.6, "maximum": 1, "periode": [8, 20, 30]})",
        R"({"minimum": 0.6, "maximum": 1, "periode": [20, 8]})",
        R"({"minimum": 0.6, "maximum": 1, "periode": 8})",
        R"({"minimum": 0.6, "maximum": 1, "periode": [8, true]})",
        R"([0.6, 1, [8, 20]])",
        R"({"minimum": -1e300, "maximum": 1, "periode": [8, 20]})", // beyond any float
        R"({"minimum": 0.6, "maximum": 3.5e38, "periode": [8, 20]})",
    };
    for (const char* texte : documents) {
        SCOPED_TRACE(texte);
        EXPECT_THROW(Derive::depuisJson(Fondation::Json::analyser(texte)), ErreurJson);
    }
}

TEST(Derive, ZeroNegatifEgalEtMemeEmpreinte)
{
    // The two zeros compare equal but differ in their bits, so a hash taken over raw bits would
    // separate equal settings and break lookups in hashed containers. The constructor would raise
    // the zero period to 0.5, hence brut.
    const Derive a = Derive::brut(-0.0f, 1.0f, {8, -0.0});
    const Derive b = Derive::brut(0.0f, 1.0f, {8, 0.0});
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Derive>{}(a), std::hash<Derive>{}(b));
    EXPECT_NE(std::hash<Derive>{}(Derive::standard), std::hash<Derive>{}(Derive::ample));
}

// -- EtatDerive ------------------------------------------------------------------------------------------------

TEST(EtatDerive, SansReglageAuReposAUn)
{
    EtatDerive e(std::nullopt, 7, Sons::frequence);
    // A zero step with the position at 1 is the resting state: no glide is running and the gain
    // stays at exactly 1.
    EXPECT_EQ(e.pas, 0.0);
    EXPECT_EQ(e.position, 1.0);
    for (int i = 0; i < 48000; ++i)
        ASSERT_EQ(e.avancer(), 1.0f);
}

TEST(EtatDerive, PremierTrajetDansLesBornes)
{
    for (std::uint64_t graine = 0; graine < 50; ++graine) {
        SCOPED_TRACE(graine);
        const EtatDerive e(Derive::standard, graine, Sons::frequence);
        EXPECT_EQ(e.depart, 1.0f);
        EXPECT_EQ(e.valeur, 1.0f);
        EXPECT_GE(e.arrivee, 0.6f);
        EXPECT_LT(e.arrivee, 1.0f);
        // The step is the fraction of a glide covered in one frame, so the longest period gives
        // the smallest step: 20 s is 1/960000 and 8 s is 1/384000.
        EXPECT_GE(e.pas, 1.0 / (20 * 48000.0));
        EXPECT_LE(e.pas, 1.0 / (8 * 48000.0));
    }
}

TEST(EtatDerive, EtendueNulleGlisseVersLeMinimumEtYReste)
{
    // Glides of exactly 0.5 s (24000 frames) from 1.0 to 0.5, with the half-cosine ease.
    EtatDerive e(Derive(0.5f, 0.5f, {0.5, 0.5}), 3, Sons::frequence);
    EXPECT_EQ(e.arrivee, 0.5f);
    EXPECT_NEAR(avancer(e, 12000), 0.75f, 1e-4); // half-way in time is half-way in gain
    // 18000 of the 24000 frames are now done, so the position is 0.75 and the expected gain is
    // about 0.573.
    EXPECT_NEAR(avancer(e, 6000), 0.5f + 0.5f * (0.5f + 0.5f * std::cos(0.75f * 3.14159265f)), 1e-4);
    // The remaining 6000 frames plus one, in case the summed steps land just short of the end.
    avancer(e, 6001);
    // Long enough for about four more glides, each from 0.5 to 0.5, which must not disturb the
    // gain by even one rounding step.
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(e.avancer(), 0.5f);
}

TEST(EtatDerive, LesCiblesSEloignentDuDepartDUnQuartDeLEtendue)
{
    // Without the redraws about half of the glides would be shorter than a quarter of the range.
    EtatDerive e(Derive(0.2f, 1.0f, {0.5, 0.5}), 11, Sons::frequence);
    int trajets = 0;
    int amples = 0;
    for (int t = 0; t < 400; ++t) {
        ++trajets;
        // The range is 0.8 wide, so a glide counts as ample from a distance of 0.2.
        if (std::fabs(e.arrivee - e.depart) >= 0.25f * 0.8f) ++amples;
        const float arrivee = e.arrivee;
        // Both conditions are needed: position 0 alone already holds at the start of the current
        // glide and would end the loop at once. The target is saved beforehand because the next
        // glide overwrites it.
        while (e.position != 0.0 || e.depart != arrivee)
            e.avancer(); // to the start of the next glide
        ASSERT_GE(e.arrivee, 0.2f);
        ASSERT_LT(e.arrivee, 1.0f);
    }
    // For 400 glides the threshold is 388, which tolerates 12 short ones.
    EXPECT_GE(amples, trajets * 97 / 100);
}

TEST(EtatDerive, MemeGraineMemeDerive)
{
    EtatDerive a(Derive::ample, 42, Sons::frequence);
    EtatDerive b(Derive::ample, 42, Sons::frequence);
    EtatDerive c(Derive::ample, 43, Sons::frequence);
    bool differe = false;
    // 20 s exceeds the longest ample period of 15 s, so the comparison also covers at least one
    // target drawn after the first.
    for (int i = 0; i < 48000 * 20; ++i) {
        const float ga = a.avancer();
        ASSERT_EQ(ga, b.avancer());
        differe = differe || ga != c.avancer();
    }
    EXPECT_TRUE(differe);
}

TEST(EtatDerive, LAvanceParBlocSuitLAvanceParTrame)
{
    // Glides of 0.5 s, so that many end inside blocks; the last block clears the settings (3 s glide back).
    EtatDerive parTrame(Derive(0.1f, 0.9f, {0.5, 0.6}), 21, Sons::frequence);
    // The copy must carry the random state too, or the two would draw different targets after the
    // first glide.
    EtatDerive parBloc = parTrame;
    // One pass over these sizes is 6461 frames, so 300 turns make 323050. Each half of the test
    // gets 161525, more than the 144000 frames of the 3 s return to rest. The largest size must
    // fit in the gains buffer.
    const std::size_t blocs[] = {1, 7, 1024, 333, 1000, 4096};
    std::vector<float> gains(4096);
    std::size_t trames = 0;
    std::size_t identiques = 0;
    for (int tour = 0; tour < 300; ++tour) {
        if (tour == 150) {
            parTrame.reglage.reset();
            parTrame.nouveauTrajet();
            parBloc.reglage.reset();
            parBloc.nouveauTrajet();
        }
        const std::size_t n = blocs[static_cast<std::size_t>(tour) % std::size(blocs)];
        parBloc.avancer(gains.data(), n);
        for (std::size_t i = 0; i < n; ++i, ++trames) {
            const float attendu = parTrame.avancer();
            ASSERT_NEAR(gains[i], attendu, 1e-6f) << "trame " << trames;
            identiques += gains[i] == attendu;
        }
        // Gains may differ by a rounding error, but the glide bookkeeping may not: any gap here
        // would grow from block to block.
        ASSERT_EQ(parBloc.arrivee, parTrame.arrivee);
        ASSERT_EQ(parBloc.position, parTrame.position);
        ASSERT_EQ(parBloc.pas, parTrame.pas);
    }
    EXPECT_GT(trames, 200000u);
    EXPECT_GE(identiques, trames * 999 / 1000);
    EXPECT_EQ(parBloc.valeur, 1.0f); // back at rest
}

TEST(EtatDerive, SansReglageRevientAUnEnTroisSecondes)
{
    EtatDerive e(Derive::standard, 5, Sons::frequence);
    // Moves the gain away from 1 so that there is a distance to glide back; nouveauTrajet takes
    // its departure from this field.
    e.valeur = 0.7f;
    e.reglage.reset();
    e.nouveauTrajet();
    EXPECT_EQ(e.depart, 0.7f);
    EXPECT_EQ(e.arrivee, 1.0f);
    // Stops 2000 frames early, where the gain is still about 0.00014 below 1. The ease is so flat
    // at its end that the last few frames can already round to 1.
    EXPECT_LT(avancer(e, 3 * 48000 - 2000), 1.0f);
    EXPECT_NE(e.pas, 0.0);
    EXPECT_EQ(avancer(e, 2002), 1.0f);
    EXPECT_EQ(e.pas, 0.0); // then at rest
    EXPECT_EQ(avancer(e, 48000), 1.0f);
}

TEST(EtatDerive, SansReglageDejaAUnResteAuRepos)
{
    EtatDerive e(Derive::standard, 5, Sons::frequence);
    e.reglage.reset();
    e.nouveauTrajet(); // valeur is still exactly 1.0
    EXPECT_EQ(e.pas, 0.0);
    EXPECT_EQ(e.position, 1.0);
}

TEST(EtatDerive, NouveauReglageRepartDuGainCourantSansSaut)
{
    EtatDerive e(Derive::standard, 9, Sons::frequence);
    // The shortest glide lasts 384000 frames, so this interrupts the first one midway.
    const float courant = avancer(e, 100000);
    e.reglage = Derive::ample;
    e.nouveauTrajet();
    EXPECT_EQ(e.depart, courant);
    EXPECT_GE(e.arrivee, 0.3f);
    EXPECT_NEAR(e.avancer(), courant, 1e-6);
}

// -- Lisseur and Enveloppe -------------------------------------------------------------------------------------

TEST(Lisseur, CoefficientDeTrenteMillisecondes)
{
    const double exact = 1.0 - std::exp(-1.0 / (0.030 * 48000.0));
    const float c = Lisseur::coefficientCommun;
    // No neighbouring float on either side is closer to the exact value, so the constant is the
    // best float available. The differences are computed in double.
    EXPECT_LE(std::fabs(c - exact), std::fabs(std::nextafter(c, 1.0f) - exact));
    EXPECT_LE(std::fabs(c - exact), std::fabs(std::nextafter(c, 0.0f) - exact));
}

TEST(Lisseur, AtteintSaCibleExactement)
{
    Lisseur l = Lisseur::auRepos(1.0f);
    l.cible = 0.0f;
    int trames = 0;
    // The frame limit keeps the test from hanging if the value never lands on its target.
    while (l.valeur != l.cible && trames < 100000) {
        l.avancer();
        ++trames;
    }
    EXPECT_EQ(l.valeur, 0.0f);
    // About ln(1e-6) / ln(1 - c) frames: 20 time constants.
    EXPECT_GT(trames, 15000);
    EXPECT_LT(trames, 25000);

    // The gap of 5e-7 is small enough to be closed in a single step. A proportional step would be
    // about 3.5e-10, far below float spacing near 0.5, and the value would stall.
    Lisseur presque{0.5f, 0.5000005f, Lisseur::coefficientCommun};
    presque.avancer();
    EXPECT_EQ(presque.valeur, 0.5000005f);
}

TEST(Enveloppe, GainAdouci)
{
    // The gain is the square of the smoothstep 3p² - 2p³: at 0.25 that is 0.15625, squared to
    // 0.0244140625.
    const std::pair<double, float> cas[] = {{0.0, 0.0f}, {0.5, 0.25f}, {1.0, 1.0f}, {0.25, 0.0244140625f}};
    for (const auto& [position, gain] : cas) {
        SCOPED_TRACE(position);
        EXPECT_FLOAT_EQ((Enveloppe{position, position, 0}.gain()), gain);
    }
}

TEST(Enveloppe, UnFonduNulDureVingtMillisecondes)
{
    for (const double duree : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(duree);
        // Zero, negative and NaN durations all fall back to 20 ms, which is 960 frames at 48 kHz.
        Enveloppe e{0, 1, Enveloppe::pasPour(duree, Sons::frequence)};
        int trames = 0;
        while (e.position < 1.0 && trames < 100000) {
            e.avancer();
            ++trames;
        }
        EXPECT_NEAR(trames, 960, 1);
        EXPECT_EQ(e.position, 1.0);
    }
}

TEST(Enveloppe, NeDepassePasSaCible)
{
    // From 0.8 towards 0.3 in steps of 0.2: 0.6, 0.4, then 0.3, because the third step would
    // overshoot to 0.2 and is cut at the target.
    Enveloppe e{0.8, 0.3, 0.2};
    e.avancer();
    EXPECT_DOUBLE_EQ(e.position, 0.6);
    e.avancer();
    e.avancer();
    EXPECT_EQ(e.position, 0.3);
    e.avancer();
    EXPECT_EQ(e.position, 0.3);
}

// -- Verrou ----------------------------------------------------------------------------------------------------

TEST(Verrou, EssayerNAttendJamais)
{
    Verrou v;
    EXPECT_TRUE(v.essayer());
    EXPECT_FALSE(v.essayer());
    v.deverrouiller();
    // The lock must be free at this point, since waiting for it on the thread that holds it would
    // never end.
    v.verrouiller();
    EXPECT_FALSE(v.essayer());
    v.deverrouiller();
    EXPECT_TRUE(v.essayer());
    v.deverrouiller();
}

TEST(Verrou, VerrouillerAttendLaLiberation)
{
    Verrou v;
    ASSERT_TRUE(v.essayer()); // held, as by the render thread
    std::atomic<bool> acquis{false};
    std::thread principal([&] {
        v.verrouiller();
        acquis = true;
        v.deverrouiller();
    });
    // Gives the other thread time to reach the lock. If it starts late, the flag is still false,
    // so timing cannot make the check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(acquis.load());
    // Must come before join, which would otherwise wait forever for a thread blocked on this lock.
    v.deverrouiller();
    principal.join();
    EXPECT_TRUE(acquis.load());
}
