/*
 * Each test posts commands to an engine, renders, and reads back samples, the voice count, the
 * clock or the list of finished voices. Commands take effect at the next render on a usable
 * buffer, and a voice that ends or is refused in one render is handed over by the following one,
 * hence the short extra renders before `prendreTerminees`. Constant sources make the output equal
 * to the gain under test. The last two tests feed the same commands and equally seeded sources to
 * the engine and to a plain frame-by-frame mix, then compare the samples bit for bit.
 */
#include "Sons/MoteurDeRendu.hpp"

#include "Sons/Bornes.hpp"
#include "Sons/Hasard.hpp"
#include "support/RenduSources.hpp"

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <thread>
#include <vector>

using namespace Sons;
using Sons::Essai::SourceConstante;
using Sons::Essai::SourceEnregistreuse;

namespace {

constexpr float pasUnNombre = std::numeric_limits<float>::quiet_NaN();
constexpr float infini = std::numeric_limits<float>::infinity();

// The volume smoother starts at rest on `volume`, so a test that sets no other volume sees no ramp
// from it. The id also goes into the drift state, which lets the reference mix rebuild the same
// drift from the same id.
std::shared_ptr<Voix> voix(std::uint64_t id, std::unique_ptr<SourceAudio> source, float volume = 1.0f,
                           std::optional<Derive> derive = std::nullopt)
{
    return std::make_shared<Voix>(IdentifiantSon{id}, std::move(source), Lisseur::auRepos(volume),
                                  EtatDerive(derive, id, Sons::frequence));
}

std::shared_ptr<Voix> voixConstante(std::uint64_t id, float valeur, float volume = 1.0f)
{
    return voix(id, std::make_unique<SourceConstante>(valeur), volume);
}

struct Stereo
{
    std::vector<float> gauche;
    std::vector<float> droite;
};

// Both buffers start at 9.0, a level the clipper cannot produce, so a frame the engine failed to
// write would show up in the checks on the samples.
Stereo rendre(MoteurDeRendu& m, std::uint32_t n)
{
    Stereo s{std::vector<float>(n, 9.0f), std::vector<float>(n, 9.0f)};
    EXPECT_EQ(m.rendre(s.gauche.data(), s.droite.data(), n), 0);
    return s;
}

/// An engine whose session is open at once (fades of 0 s last 960 frames).
struct MoteurOuvert : MoteurDeRendu
{
    // The command waits in the mailbox until the first render, ahead of the voices the test adds
    // afterwards. Tests that read a settled level therefore render past frame 960 first.
    MoteurOuvert() { poster(Commande::seance(1.0, 0)); }
};

} // namespace

// 2500 frames reach the source as 1024 + 1024 + 452. The session is not opened here, so this also
// shows that sources are pulled while the output is silent.
TEST(MoteurDeRendu, MelangeParMorceauxDe1024)
{
    MoteurDeRendu m;
    auto source = std::make_unique<SourceEnregistreuse>();
    // The raw pointer stays valid after the move because the engine still holds the voice, and no
    // removal is posted.
    auto* espion = source.get();
    m.poster(Commande::ajouter(voix(1, std::move(source)), 0));
    rendre(m, 2500);
    EXPECT_EQ(espion->appels, (std::vector<std::size_t>{1024, 1024, 452}));
    EXPECT_EQ(m.horloge(), 2500);
}

// The mailbox is emptied even when no frame is asked for: the voice is counted, while the clock
// stays at 0.
TEST(MoteurDeRendu, UnRenduDeZeroTrameAppliqueLesCommandes)
{
    MoteurDeRendu m;
    m.poster(Commande::ajouter(voixConstante(1, 0.5f), 0));
    float rien = 0;
    EXPECT_EQ(m.rendre(&rien, &rien, 0), 0);
    EXPECT_EQ(m.nombreDeVoix(), 1u);
    EXPECT_EQ(m.horloge(), 0);
}

// A render of 256 frames needs two channels of 256 × 4 = 1024 bytes. When the list cannot provide
// them, whatever buffers it does have are zeroed, and neither the mailbox, the sources nor the
// clock moves.
TEST(MoteurDeRendu, UneListeInutilisableDonneDuSilenceEtLaisseLesCommandes)
{
    std::vector<float> a(256, 7.0f);
    std::vector<float> b(256, 7.0f);
    std::vector<float> court(100, 7.0f);
    struct Cas
    {
        const char* nom;
        std::vector<TamponAudio> liste;
    };
    // Sizes are in bytes, hence the × 4: the short right channel offers 400 bytes where 1024 are
    // needed.
    const Cas cas[] = {
        {"mono", {{a.data(), a.size() * 4}}},
        {"droite nulle", {{a.data(), a.size() * 4}, {nullptr, 1024}}},
        {"droite trop courte", {{a.data(), a.size() * 4}, {court.data(), court.size() * 4}}},
        {"vide", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::fill(a.begin(), a.end(), 7.0f);
        std::fill(court.begin(), court.end(), 7.0f);
        MoteurOuvert m;
        auto source = std::make_unique<SourceEnregistreuse>();
        auto* espion = source.get();
        m.poster(Commande::ajouter(voix(1, std::move(source)), 0));

        EXPECT_EQ(m.rendre(256, c.liste), 0);
        // Each buffer present is checked over its own length, so the short one must be silent
        // across its 100 samples and the left one across all 256.
        for (const TamponAudio& t : c.liste) {
            if (t.donnees == nullptr) continue;
            for (std::size_t i = 0; i < t.octets / 4; ++i)
                ASSERT_EQ(static_cast<float*>(t.donnees)[i], 0.0f);
        }
        // The three checks together show that nothing was consumed: the source was not read, the
        // voice is still in the mailbox and no time has passed.
        EXPECT_TRUE(espion->appels.empty());
        EXPECT_EQ(m.nombreDeVoix(), 0u);
        EXPECT_EQ(m.horloge(), 0);

        // The commands were left for the next usable buffer.
        rendre(m, 256);
        EXPECT_EQ(m.nombreDeVoix(), 1u);
        EXPECT_EQ(espion->appels.size(), 1u);
    }
}

// Without a session command the session gain stays at 0, so a voice at 0.5 gives exact zeros, well
// after its own fade in has ended.
TEST(MoteurDeRendu, MuetTantQueLaSeanceNEstPasOuverte)
{
    MoteurDeRendu m;
    m.poster(Commande::ajouter(voixConstante(1, 0.5f), 0));
    const Stereo s = rendre(m, 4800);
    for (std::size_t i = 0; i < s.gauche.size(); ++i) {
        ASSERT_EQ(s.gauche[i], 0.0f);
        ASSERT_EQ(s.droite[i], 0.0f);
    }
}

TEST(MoteurDeRendu, GainsDeVoixDeSeanceDePauseEtGeneral)
{
    MoteurOuvert m;
    m.poster(Commande::ajouter(voixConstante(1, 0.5f, 0.5f), 0));
    EXPECT_EQ(rendre(m, 2048).gauche.back(), 0.25f);

    m.poster(Commande::volumeGeneral(0.5f));
    EXPECT_NEAR(rendre(m, 48000).droite.back(), 0.125f,
                1e-4); // a float smoother stalls within ~4e-5 of a target above it

    // A pause with a fade of 0 still takes 960 frames, so it is complete by the last of these
    // 1024.
    m.poster(Commande::pause(true, 0));
    EXPECT_EQ(rendre(m, 1024).gauche.back(), 0.0f);
    m.poster(Commande::pause(false, 0.1));
    const Stereo s = rendre(m, 9600);
    // At 48000 frames per second the 0.1 s fade lasts 4800 frames. At frame 2400 its position is
    // near 0.5, where the eased gain is about 0.25, so the output is near 0.031 against a bound of
    // 0.0625.
    EXPECT_LT(s.gauche[2400], 0.125f * 0.5f); // still rising after a quarter of the fade
    EXPECT_NEAR(s.gauche.back(), 0.125f, 1e-4);
}

TEST(MoteurDeRendu, NiveauDeSeanceBorne)
{
    const std::pair<double, float> cas[] = {
        {1.5, 0.25f},         // clamped to 1
        {-1.0, 0.0f},         // clamped to 0
        {0.5, 0.25f * 0.25f}, // eased: smoothstep(0.5)² = 0.25
        {std::nan(""), 0.0f}, // not a number: silent, and not stuck
    };
    // Reopening at 1.0 after each level shows that nothing of the bad value stays in the envelope:
    // a NaN kept in its position would make every later gain NaN too.
    for (const auto& [niveau, attendu] : cas) {
        SCOPED_TRACE(niveau);
        MoteurDeRendu m;
        m.poster(Commande::ajouter(voixConstante(1, 0.5f, 0.5f), 0));
        m.poster(Commande::seance(niveau, 0));
        EXPECT_EQ(rendre(m, 2048).gauche.back(), attendu);
        m.poster(Commande::seance(1.0, 0));
        EXPECT_EQ(rendre(m, 2048).gauche.back(), 0.25f);
    }
}

// An infinite volume is treated like NaN and gives silence, instead of being clamped to 1. Both
// the voice and the general volume receive the bad value, then both must climb back, which a
// smoother holding NaN or an infinity could not do.
TEST(MoteurDeRendu, UnVolumeQuiNEstPasUnNombreNeResteCollePasALaSortie)
{
    for (const float mauvais : {pasUnNombre, infini, -infini}) {
        SCOPED_TRACE(mauvais);
        MoteurOuvert m;
        m.poster(Commande::ajouter(voixConstante(1, 0.5f), 0));
        m.poster(Commande::volume(IdentifiantSon{1}, mauvais));
        m.poster(Commande::volumeGeneral(mauvais));
        // 48000 frames are one second, over thirty time constants of 30 ms, so what remains of the
        // starting volume is negligible.
        EXPECT_NEAR(rendre(m, 48000).gauche.back(), 0.0f, 1e-6);

        m.poster(Commande::volume(IdentifiantSon{1}, 1.0f));
        m.poster(Commande::volumeGeneral(1.0f));
        EXPECT_NEAR(rendre(m, 48000).gauche.back(), 0.5f, 1e-4);
    }
}

// Three voices at 0.5 add up to 1.5, beyond the knee at 0.8. The clipper works on the sum, since
// each voice alone would pass through unchanged.
TEST(MoteurDeRendu, LaSommeEstAdoucie)
{
    MoteurOuvert m;
    for (std::uint64_t id = 1; id <= 3; ++id)
        m.poster(Commande::ajouter(voixConstante(id, 0.5f), 0));
    const Stereo s = rendre(m, 2048);
    EXPECT_EQ(s.gauche.back(), MoteurDeRendu::adoucir(1.5f));
    EXPECT_GT(s.gauche.back(), 0.8f);
    EXPECT_LT(s.gauche.back(), 0.9998f);
}

TEST(MoteurDeRendu, Adoucisseur)
{
    // Computed in float like the expected values below, because 1.0f - 0.8f is not exactly 0.2 and
    // the table is compared for equality.
    const float marge = 1.0f - 0.8f;
    const std::pair<float, float> cas[] = {
        {0.0f, 0.0f},
        {0.5f, 0.5f},
        {0.8f, 0.8f},
        {-0.8f, -0.8f},
        {1.0f, 0.8f + std::tanh(1.0f) * marge * 0.999f},
        {-1.0f, -(0.8f + std::tanh(1.0f) * marge * 0.999f)},
        {pasUnNombre, 0.0f},
        {infini, 0.0f},
        {-infini, 0.0f},
    };
    for (const auto& [x, y] : cas) {
        SCOPED_TRACE(x);
        EXPECT_EQ(MoteurDeRendu::adoucir(x), y);
    }
    // Beyond the knee the excess is scaled by the margin: for 1.0 it is 0.2 / 0.2 = 1, so the
    // result is 0.8 + tanh(1) × 0.2 × 0.999 ≈ 0.952. As tanh tends to 1 the output tends to
    // 0.9998, which keeps large sums below full scale.
    EXPECT_NEAR(MoteurDeRendu::adoucir(1.0f), 0.952f, 0.0005f);
    EXPECT_LT(MoteurDeRendu::adoucir(100.0f), 0.9998f);
    EXPECT_GT(MoteurDeRendu::adoucir(100.0f), 0.999f);
    EXPECT_GT(MoteurDeRendu::adoucir(-100.0f), -0.9998f);
    // Continuous and rising through the knee.
    EXPECT_NEAR(MoteurDeRendu::adoucir(0.8001f), 0.8001f, 1e-6f);
    EXPECT_LT(MoteurDeRendu::adoucir(0.9f), MoteurDeRendu::adoucir(0.95f));
}

// The engine holds 64 voices. The extra one is not dropped silently but comes back through the
// same list as finished voices, so its owner can let go of it. Taking the list empties it, as the
// last check shows.
TEST(MoteurDeRendu, LaSoixanteCinquiemeVoixRevientCommeTerminee)
{
    MoteurOuvert m;
    for (std::uint64_t id = 1; id <= 65; ++id)
        m.poster(Commande::ajouter(voixConstante(id, 0.01f), 0));
    rendre(m, 64);
    EXPECT_EQ(m.nombreDeVoix(), 64u);
    EXPECT_TRUE(m.prendreTerminees().empty()); // noted during the render, handed over at the next one
    rendre(m, 64);
    EXPECT_EQ(m.prendreTerminees(), (std::vector<IdentifiantSon>{IdentifiantSon{65}}));
    EXPECT_TRUE(m.prendreTerminees().empty());
}

// Both commands are applied before any mixing, so the removal sets the envelope's target back to 0
// while its position is still 0. The two-second fades never start, and the voice leaves after the
// first 1024 of the 1500 frames.
TEST(MoteurDeRendu, UneVoixAjouteeEtRetireeAvantToutRenduNEstJamaisEntendue)
{
    MoteurOuvert m;
    m.poster(Commande::ajouter(voixConstante(1, 0.5f), 2.0));
    m.poster(Commande::retirer(IdentifiantSon{1}, 2.0));
    const Stereo s = rendre(m, 1500);
    for (const float x : s.gauche)
        ASSERT_EQ(x, 0.0f);
    EXPECT_EQ(m.nombreDeVoix(), 0u); // removed at the end of the first chunk
    rendre(m, 1);
    EXPECT_EQ(m.prendreTerminees(), (std::vector<IdentifiantSon>{IdentifiantSon{1}}));
}

// The first render lets the fade in finish, so the fade out starts from full gain. It then spans
// two renders of 512: frame 400 of the second is frame 912 of the fade, still audible, and frame
// 460 is frame 972, past the end at 960.
TEST(MoteurDeRendu, UnRetraitSansFonduDureVingtMillisecondes)
{
    MoteurOuvert m;
    m.poster(Commande::ajouter(voixConstante(1, 0.5f), 0));
    rendre(m, 1024);
    m.poster(Commande::retirer(IdentifiantSon{1}, 0));
    const Stereo debut = rendre(m, 512);
    EXPECT_GT(debut.gauche.back(), 0.0f);
    EXPECT_EQ(m.nombreDeVoix(), 1u);
    const Stereo fin = rendre(m, 512); // the envelope reaches 0 at frame 960 of the fade
    EXPECT_EQ(m.nombreDeVoix(), 0u);
    EXPECT_GT(fin.gauche[400], 0.0f);
    EXPECT_EQ(fin.gauche[460], 0.0f);
    rendre(m, 1);
    EXPECT_EQ(m.prendreTerminees(), (std::vector<IdentifiantSon>{IdentifiantSon{1}}));
}

// The levels add up to 0.7, below the clipper's knee at 0.8, so the output is the plain sum.
TEST(MoteurDeRendu, LesCommandesDUneVoixNeTouchentQuElle)
{
    // Three voices of different levels, so that the output tells which ones are heard and how loud.
    MoteurOuvert m;
    m.poster(Commande::ajouter(voixConstante(1, 0.1f), 0));
    m.poster(Commande::ajouter(voixConstante(2, 0.2f), 0));
    m.poster(Commande::ajouter(voixConstante(3, 0.4f), 0));
    EXPECT_NEAR(rendre(m, 2048).gauche.back(), 0.7f, 1e-6);

    m.poster(Commande::volume(IdentifiantSon{2}, 0.5f));
    // Equal bounds for the gain and for the duration leave the drift no choice: it glides to 0.5
    // in 0.5 s, which makes the expected sum 0.1 + 0.1 + 0.2 = 0.4.
    m.poster(Commande::derive(IdentifiantSon{3}, Derive(0.5f, 0.5f, {0.5, 0.5})));
    m.poster(Commande::retirer(IdentifiantSon{9}, 0)); // names no voice: nothing
    EXPECT_NEAR(rendre(m, 48000).gauche.back(), 0.1f + 0.2f * 0.5f + 0.4f * 0.5f, 1e-4);
    EXPECT_EQ(m.nombreDeVoix(), 3u);

    // The middle voice leaves: the chunk in which it is removed still mixes the voice walked after it.
    m.poster(Commande::retirer(IdentifiantSon{2}, 0));
    // 1024 frames make one chunk, long enough for the 960-frame fade out, so the removal falls at
    // the end of this very chunk.
    const Stereo s = rendre(m, 1024);
    EXPECT_EQ(m.nombreDeVoix(), 2u);
    EXPECT_NEAR(s.gauche.back(), 0.1f + 0.4f * 0.5f, 1e-4);
    EXPECT_NEAR(s.droite.back(), 0.1f + 0.4f * 0.5f, 1e-4);
    rendre(m, 1);
    EXPECT_EQ(m.prendreTerminees(), (std::vector<IdentifiantSon>{IdentifiantSon{2}}));
}

// The drift multiplies the voice's gain and moves gradually in both directions: removing the
// setting glides back to 1 rather than jumping. Both ends are compared exactly, so the glide must
// land on its target and not merely approach it.
TEST(MoteurDeRendu, LaDeriveModuleLeGainPuisRevientAUn)
{
    MoteurOuvert m;
    m.poster(Commande::ajouter(voixConstante(1, 0.5f), 0));
    m.poster(Commande::derive(IdentifiantSon{1}, Derive(0.5f, 0.5f, {0.5, 0.5})));
    const Stereo s = rendre(m, 48000);
    EXPECT_NEAR(s.gauche[12000], 0.5f * 0.75f, 1e-3); // half-way through a 0.5 s glide from 1 to 0.5
    EXPECT_EQ(s.gauche.back(), 0.25f);
    m.poster(Commande::derive(IdentifiantSon{1}, std::nullopt));
    const Stereo retour = rendre(m, 4 * 48000);
    EXPECT_LT(retour.gauche[2 * 48000], 0.49f); // a 3 s glide back
    EXPECT_EQ(retour.gauche.back(), 0.5f);
}

// The 300 additions are posted with no render in between. The first 64 are kept and the other 236
// come back in posting order, so `refusees[0]` is voice 65 and `refusees[235]` is voice 300.
TEST(MoteurDeRendu, UneRafaleDeCommandesNePerdRien)
{
    MoteurOuvert m;
    constexpr std::uint64_t total = 300;
    for (std::uint64_t id = 1; id <= total; ++id)
        m.poster(Commande::ajouter(voixConstante(id, 0.001f), 0));
    rendre(m, 16);
    rendre(m, 16);
    EXPECT_EQ(m.nombreDeVoix(), 64u);
    const std::vector<IdentifiantSon> refusees = m.prendreTerminees();
    ASSERT_EQ(refusees.size(), total - 64);
    for (std::size_t i = 0; i < refusees.size(); ++i)
        EXPECT_EQ(refusees[i].valeur, 65 + i);
}

TEST(MoteurDeRendu, DeuxFilsNePerdentNiNeDoublentAucuneVoix)
{
    // The main thread adds and removes voices while a render thread renders without pause; every voice must
    // come back exactly once, whether it finished or was refused.
    MoteurDeRendu m;
    // Relaxed ordering is enough since the flag only stops the loop and carries no other data;
    // `join` provides the synchronisation at the end.
    std::atomic<bool> fini{false};
    std::thread rendu([&] {
        std::vector<float> g(256), d(256);
        while (!fini.load(std::memory_order_relaxed))
            m.rendre(g.data(), d.data(), 256);
    });
    constexpr std::uint64_t total = 2000;
    // A multiset keeps duplicates, so a voice handed back twice is seen; a set would hide it.
    std::multiset<std::uint64_t> revenues;
    // The deadline turns a lost voice into a failed check instead of an endless loop.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::uint64_t prochain = 1;
    while (revenues.size() < total && std::chrono::steady_clock::now() < limite) {
        if (prochain <= total) {
            m.poster(Commande::ajouter(voixConstante(prochain, 0.1f), 0));
            // If the voice was refused, this removal names no voice and does nothing, and the
            // refusal alone brings the id back.
            m.poster(Commande::retirer(IdentifiantSon{prochain}, 0));
            ++prochain;
        }
        for (const IdentifiantSon id : m.prendreTerminees())
            revenues.insert(id.valeur);
    }
    // The thread is stopped and joined before the first ASSERT, which returns on failure:
    // destroying a joinable `std::thread` would end the whole program.
    fini = true;
    rendu.join();
    ASSERT_EQ(revenues.size(), total);
    std::uint64_t attendu = 1;
    // The ids come out sorted and must read 1, 2, 3 and so on. If voice 5 came back twice and
    // voice 6 was lost, the size would still be right but a 5 would stand where 6 is expected.
    for (const std::uint64_t id : revenues)
        EXPECT_EQ(id, attendu++);
}

TEST(MoteurDeRendu, LesVolumesSeLissentEnTrenteMillisecondesAToutesLesFrequences)
{
    // A step of a voice's volume and of the general volume covers 1 - 1/e of its way in 30 ms of the engine's
    // own rate, whatever that rate.
    for (const double frequence : {24000.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(frequence);
        // 720, 1440 and 2880 frames for the three rates. Rounding guards against a product that
        // falls just under the whole number.
        const auto trente = static_cast<std::uint32_t>(std::lround(0.030 * frequence));
        for (const bool general : {false, true}) {
            SCOPED_TRACE(general ? "volume général" : "volume de la voix");
            MoteurDeRendu m(frequence);
            m.poster(Commande::seance(1.0, 0));
            // Only the smoother under test moves: the voice starts at volume 1 when the general
            // volume is tested, and at 0 when its own is.
            m.poster(Commande::ajouter(voixConstante(1, 0.5f, general ? 1.0f : 0.0f), 0));
            if (general) m.poster(Commande::volumeGeneral(0.0f));
            rendre(m, static_cast<std::uint32_t>(frequence)); // open, faded in and at rest
            if (general)
                m.poster(Commande::volumeGeneral(1.0f));
            else
                m.poster(Commande::volume(IdentifiantSon{1}, 1.0f));
            const Stereo s = rendre(m, trente);
            // Dividing by the source's 0.5 leaves the gain alone, expected near 0.632.
            EXPECT_NEAR(s.gauche.back() / 0.5f, 1.0 - std::exp(-1.0), 0.01);
        }
    }
    EXPECT_EQ(Lisseur::coefficientPour(Sons::frequence), Lisseur::coefficientCommun);
}

namespace {

/// Samples drawn from a seed, so that two sources with the same seed play the same; with `nonFinis`, one sample
/// in 4000 is infinite.
class SourceHasardeuse : public SourceAudio
{
public:
    SourceHasardeuse(std::uint64_t graine, float amplitude, bool nonFinis)
        : hasard_(graine), amplitude_(amplitude), nonFinis_(nonFinis)
    {}
    // Draws are made frame by frame, so two sources with one seed stay alike however the frames
    // are split between calls. An infinity goes only to the right channel and skips that channel's
    // usual draw, which shifts the sequence equally in both sources.
    void remplir(float* g, float* d, std::size_t n) noexcept override
    {
        for (std::size_t i = 0; i < n; ++i) {
            g[i] = amplitude_ * (2 * hasard_.unitaire() - 1);
            d[i] = nonFinis_ && hasard_.suivant32() % 4000 == 0 ? infini : amplitude_ * (2 * hasard_.unitaire() - 1);
        }
    }

private:
    Hasard hasard_;
    float amplitude_;
    bool nonFinis_;
};

/// The engine's mix written frame by frame without any shortcut: every smoother and envelope advanced and every
/// gain multiplied on every frame, every sample through the clipper, in chunks of 1024 frames with the drift
/// gains of a chunk drawn at once. Given the same sources and commands, the engine must give the same bits.
class MelangeImageParImage
{
public:
    // The envelope starts at position 0 with target 1, so the voice fades in. There is no limit on
    // the number of voices here, unlike in the engine, so a comparison must keep to 64 at most.
    void ajouter(IdentifiantSon id, std::unique_ptr<SourceAudio> source, float volume, std::optional<Derive> derive,
                 double fondu)
    {
        voix_.push_back({id, std::move(source), Lisseur::auRepos(volume), EtatDerive(derive, id.valeur, frequence),
                         Enveloppe{0, 1, Enveloppe::pasPour(fondu, frequence)}, false});
    }

    // Changes only targets and steps, leaving current values where they are, so a fade that is
    // interrupted continues from its present level. An addition has no branch and would be
    // ignored: voices enter through `ajouter`, which gives this side a source of its own.
    void appliquer(const Commande& commande)
    {
        std::visit(
            [this](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, Commande::Retirer>) {
                    for (VoixSimple& v : voix_)
                        if (v.id == c.id) v.enSortie = true, v.enveloppe.cible = 0, v.enveloppe.pas = pas(c.fondu);
                } else if constexpr (std::is_same_v<C, Commande::Volume>) {
                    for (VoixSimple& v : voix_)
                        if (v.id == c.id) v.volume.cible = borne01(c.volume);
                } else if constexpr (std::is_same_v<C, Commande::ReglageDerive>) {
                    for (VoixSimple& v : voix_)
                        if (v.id == c.id) v.derive.reglage = c.reglage, v.derive.nouveauTrajet();
                } else if constexpr (std::is_same_v<C, Commande::VolumeGeneral>) {
                    general_.cible = borne01(c.volume);
                } else if constexpr (std::is_same_v<C, Commande::Seance>) {
                    seance_.cible = borne01(c.niveau), seance_.pas = pas(c.fondu);
                } else if constexpr (std::is_same_v<C, Commande::Pause>) {
                    pause_.cible = c.enPause ? 0.0 : 1.0, pause_.pas = pas(c.fondu);
                }
            },
            commande.cas);
    }

    // The chunk size is part of the result, since drift gains are drawn and finished voices
    // removed once per chunk. The chunks must therefore fall on the same frames as the engine's.
    void rendre(float* gauche, float* droite, std::size_t nombre)
    {
        for (std::size_t debut = 0; debut < nombre; debut += 1024)
            melanger(gauche + debut, droite + debut, std::min<std::size_t>(1024, nombre - debut));
    }

private:
    struct VoixSimple
    {
        IdentifiantSon id;
        std::unique_ptr<SourceAudio> source;
        Lisseur volume;
        EtatDerive derive;
        Enveloppe enveloppe;
        // Position 0 alone does not remove a voice; it must also have been asked to leave.
        bool enSortie;
    };
    static constexpr double frequence = Sons::frequence;
    static double pas(double fondu) { return Enveloppe::pasPour(fondu, frequence); }

    void melanger(float* gauche, float* droite, std::size_t n)
    {
        // Room for one chunk, so `n` must not exceed 1024; `rendre` ensures it.
        float bg[1024], bd[1024], derive[1024];
        std::fill_n(gauche, n, 0.0f);
        std::fill_n(droite, n, 0.0f);
        // Walking from the last voice to the first lets the current one be erased without skipping
        // any: with three voices, erasing index 1 shifts only voice 2, already mixed. The order
        // also matters for the bits, because float additions taken in another order may round
        // differently.
        for (std::size_t index = voix_.size(); index-- > 0;) {
            VoixSimple& v = voix_[index];
            v.source->remplir(bg, bd, n);
            v.derive.avancer(derive, n);
            for (std::size_t i = 0; i < n; ++i) {
                // Smoother and envelope advance before they are read, so the first frame after a
                // command already carries one step of the change.
                v.volume.avancer();
                v.enveloppe.avancer();
                // The grouping is deliberate: float products round at each step, so multiplying in
                // another order could change the last bit.
                const float g = (v.volume.valeur * derive[i]) * v.enveloppe.gain();
                gauche[i] += bg[i] * g;
                droite[i] += bd[i] * g;
            }
            // Checked after the whole chunk is mixed, so the end of the fade is heard before the
            // voice goes.
            if (v.enSortie && v.enveloppe.position == 0.0) voix_.erase(voix_.begin() + static_cast<long>(index));
        }
        for (std::size_t i = 0; i < n; ++i) {
            general_.avancer();
            seance_.avancer();
            pause_.avancer();
            const float g = (general_.valeur * seance_.gain()) * pause_.gain();
            gauche[i] = MoteurDeRendu::adoucir(gauche[i] * g);
            droite[i] = MoteurDeRendu::adoucir(g * droite[i]);
        }
    }

    std::vector<VoixSimple> voix_;
    Lisseur general_ = Lisseur::auRepos(1.0f);
    // The session starts closed and the pause starts released, so the mix is silent until a
    // session command arrives.
    Enveloppe seance_{0, 0, 0};
    Enveloppe pause_{1, 1, 0};
};

template <class T, std::size_t N> const T& tirer(Hasard& h, const T (&valeurs)[N])
{
    return valeurs[h.suivant32() % N];
}

/// The engine and the frame-by-frame mix fed alike.
struct DeuxMelanges
{
    MoteurDeRendu moteur;
    MelangeImageParImage reference;
    // Voices stay here after they leave the engine, so the size keeps growing and `size() + 1`
    // gives each new voice an unused id, starting at 1.
    std::vector<std::shared_ptr<Voix>> tenues;
    /// Over every comparison: samples beyond the clipper's knee, and buffers entirely below it.
    std::size_t echantillonsAuDelaDuCoude = 0;
    std::size_t tamponsLineaires = 0;

    // The reference applies the command at once and the engine at its next render. The result is
    // the same because nothing is rendered in between.
    void poster(const Commande& c)
    {
        reference.appliquer(c);
        moteur.poster(c);
    }

    // Each side gets its own source with the same seed: a shared one would be advanced twice. The
    // volume is bounded first because it becomes the smoother's starting value directly, without
    // passing through a command.
    IdentifiantSon ajouter(float amplitude, bool nonFinis, float volume, std::optional<Derive> derive, double fondu)
    {
        const IdentifiantSon id{tenues.size() + 1};
        const float v = borne01(volume);
        tenues.push_back(std::make_shared<Voix>(id, std::make_unique<SourceHasardeuse>(id.valeur, amplitude, nonFinis),
                                                Lisseur::auRepos(v), EtatDerive(derive, id.valeur, Sons::frequence)));
        reference.ajouter(id, std::make_unique<SourceHasardeuse>(id.valeur, amplitude, nonFinis), v, derive, fondu);
        moteur.poster(Commande::ajouter(tenues.back(), fondu));
        return id;
    }

    /// Renders `n` frames on both sides and checks that every sample has the same bits.
    void comparer(std::uint32_t n)
    {
        Stereo attendu{std::vector<float>(n), std::vector<float>(n)};
        reference.rendre(attendu.gauche.data(), attendu.droite.data(), n);
        const Stereo obtenu = rendre(moteur, n);
        // An empty buffer proves nothing about the clipper, so it is not counted as linear.
        bool lineaire = n > 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Comparing bits tells -0 from +0, which `==` on floats would accept as equal.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(obtenu.gauche[i]), std::bit_cast<std::uint32_t>(attendu.gauche[i]))
                << "gauche, image " << i << " : " << obtenu.gauche[i] << " au lieu de " << attendu.gauche[i];
            ASSERT_EQ(std::bit_cast<std::uint32_t>(obtenu.droite[i]), std::bit_cast<std::uint32_t>(attendu.droite[i]))
                << "droite, image " << i << " : " << obtenu.droite[i] << " au lieu de " << attendu.droite[i];
            const float plusFort = std::max(std::fabs(attendu.gauche[i]), std::fabs(attendu.droite[i]));
            // Counts a frame once, when the louder of its two channels is beyond the knee.
            echantillonsAuDelaDuCoude += plusFort > MoteurDeRendu::seuilAdoucisseur;
            lineaire &= plusFort <= MoteurDeRendu::seuilAdoucisseur;
        }
        tamponsLineaires += lineaire;
    }
};

} // namespace

TEST(MoteurDeRendu, LeMelangeEgaleAuBitPresLeMelangeImageParImage)
{
    // Random sessions: voices come and go with and without drift, volumes and fades move or settle (signed
    // zeros and a smoother that stalls short of its target included), sums cross the clipper's knee or stay
    // below it, a source sometimes sends an infinity; buffers of every size, some long enough for everything
    // to settle. Whatever shortcut the engine takes, every sample must have the same bits as frame by frame.
    const float volumes[] = {0.0f, -0.0f, 0.25f, 0.5f, 1.0f, 1.7f, 0.8f};
    const float amplitudes[] = {0.05f, 0.3f, 0.7f, 1.5f};
    const std::optional<Derive> derives[] = {std::nullopt, Derive::standard, Derive(0.5f, 0.5f, {0.5, 0.5})};
    const double fondus[] = {0.0, 0.01, 0.3, 2.0};
    const double niveaux[] = {1.0, 0.0, 0.5};
    // The sizes mix empty buffers, whole chunks and partial ones, so that commands land at varied
    // points of a fade.
    const std::uint32_t tailles[] = {0, 1, 300, 1024, 1500, 2500, 12000, 48000};

    std::size_t echantillonsAuDelaDuCoude = 0;
    std::size_t tamponsLineaires = 0;
    for (std::uint64_t graine = 1; graine <= 6; ++graine) {
        DeuxMelanges m;
        Hasard h(graine);
        m.poster(Commande::seance(1.0, tirer(h, fondus)));
        // At most one voice is added per step, so 60 steps stay within the engine's 64 and no
        // voice is refused on one side only.
        for (int etape = 0; etape < 60; ++etape) {
            SCOPED_TRACE(testing::Message() << "graine " << graine << ", étape " << etape);
            // Drawn from 1 to one past the last id, so a command may name a voice that has already
            // left or does not exist yet; both sides must ignore it.
            const IdentifiantSon quelconque{1 + h.suivant32() % (m.tenues.size() + 1)};
            switch (h.suivant32() % 8) {
            case 0:
            case 1: {
                const float amplitude = tirer(h, amplitudes);
                const bool nonFinis = h.suivant32() % 6 == 0;
                const float volume = tirer(h, volumes);
                const std::optional<Derive> derive = tirer(h, derives);
                m.ajouter(amplitude, nonFinis, volume, derive, tirer(h, fondus));
                break;
            }
            case 2:
                m.poster(Commande::retirer(quelconque, tirer(h, fondus)));
                break;
            case 3:
                m.poster(Commande::volume(quelconque, tirer(h, volumes)));
                break;
            case 4:
                m.poster(Commande::derive(quelconque, tirer(h, derives)));
                break;
            case 5:
                m.poster(Commande::volumeGeneral(tirer(h, volumes)));
                break;
            case 6:
                // The command is built once and handed to both sides, so they agree whatever order
                // the compiler evaluates the two draws in.
                m.poster(h.suivant32() % 2 ? Commande::seance(tirer(h, niveaux), tirer(h, fondus))
                                           : Commande::pause(h.suivant32() % 3 == 0, tirer(h, fondus)));
                break;
            default:
                break; // only render
            }
            m.comparer(tirer(h, tailles));
            // An ASSERT failing in `comparer` leaves only that method, so the test has to stop
            // itself here; otherwise every later step would report the same divergence.
            if (HasFatalFailure()) return;
        }
        echantillonsAuDelaDuCoude += m.echantillonsAuDelaDuCoude;
        tamponsLineaires += m.tamponsLineaires;
    }
    // Both sides of the clipper's shortcut were taken.
    EXPECT_GT(echantillonsAuDelaDuCoude, 1000u);
    EXPECT_GT(tamponsLineaires, 20u);
}

TEST(MoteurDeRendu, LesGainsAuReposRestentAuBitPresCeuxDuMelangeImageParImage)
{
    // Settled gains that a step would still change, however little: a zero of the other sign, a smoother
    // stalled short of its target, a fade too slow to move.
    struct Etape
    {
        const char* quoi;
        std::optional<Commande> commande;
        std::uint32_t trames;
    };
    // One engine and one reference serve all the steps below, so each step starts from the gains
    // left by the one before and their order matters.
    DeuxMelanges m;
    m.ajouter(0.3f, false, 0.5f, std::nullopt, 0);
    m.ajouter(0.3f, false, -0.0f, std::nullopt, 0);
    const Etape etapes[] = {
        {"séance ouverte", Commande::seance(1.0, 0), 4800},
        {"volume général vers -0", Commande::volumeGeneral(-0.0f), 48000},
        {"puis vers +0", Commande::volumeGeneral(0.0f), 2048},
        {"volume général rétabli", Commande::volumeGeneral(1.0f), 48000},
        {"voix muette à -0 mise à +0", Commande::volume(IdentifiantSon{2}, 0.0f), 2048},
        {"voix vers 1, où le lisseur cale", Commande::volume(IdentifiantSon{1}, 1.0f), 96000},
        {"au repos, calé", std::nullopt, 5000},
        {"séance à mi-niveau en dix heures", Commande::seance(0.5, 36000), 5000},
        {"pause en un fondu de dix heures", Commande::pause(true, 36000), 5000},
        {"reprise en un fondu trop lent pour bouger", Commande::pause(false, 1e12), 5000},
    };
    // A fade of 1e12 s moves by about 1 / (1e12 × 48000) ≈ 2e-17 per frame, which is lost when
    // added to a double near 1: the position stays short of its target without ever reaching it.
    // An engine that took such a gain as arrived would differ from the reference here.
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.quoi);
        if (e.commande) m.poster(*e.commande);
        m.comparer(e.trames);
        if (HasFatalFailure()) return;
    }
}
