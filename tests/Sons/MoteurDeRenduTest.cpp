#include "Sons/MoteurDeRendu.hpp"

#include "support/RenduSources.hpp"

#include <atomic>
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

Stereo rendre(MoteurDeRendu& m, std::uint32_t n)
{
    Stereo s{std::vector<float>(n, 9.0f), std::vector<float>(n, 9.0f)};
    EXPECT_EQ(m.rendre(s.gauche.data(), s.droite.data(), n), 0);
    return s;
}

/// An engine whose session is open at once (fades of 0 s last 960 frames).
struct MoteurOuvert : MoteurDeRendu
{
    MoteurOuvert() { poster(Commande::seance(1.0, 0)); }
};

} // namespace

TEST(MoteurDeRendu, MelangeParMorceauxDe1024)
{
    MoteurDeRendu m;
    auto source = std::make_unique<SourceEnregistreuse>();
    auto* espion = source.get();
    m.poster(Commande::ajouter(voix(1, std::move(source)), 0));
    rendre(m, 2500);
    EXPECT_EQ(espion->appels, (std::vector<std::size_t>{1024, 1024, 452}));
    EXPECT_EQ(m.horloge(), 2500);
}

TEST(MoteurDeRendu, UnRenduDeZeroTrameAppliqueLesCommandes)
{
    MoteurDeRendu m;
    m.poster(Commande::ajouter(voixConstante(1, 0.5f), 0));
    float rien = 0;
    EXPECT_EQ(m.rendre(&rien, &rien, 0), 0);
    EXPECT_EQ(m.nombreDeVoix(), 1u);
    EXPECT_EQ(m.horloge(), 0);
}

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
        for (const TamponAudio& t : c.liste) {
            if (t.donnees == nullptr) continue;
            for (std::size_t i = 0; i < t.octets / 4; ++i)
                ASSERT_EQ(static_cast<float*>(t.donnees)[i], 0.0f);
        }
        EXPECT_TRUE(espion->appels.empty());
        EXPECT_EQ(m.nombreDeVoix(), 0u);
        EXPECT_EQ(m.horloge(), 0);

        // The commands were left for the next usable buffer.
        rendre(m, 256);
        EXPECT_EQ(m.nombreDeVoix(), 1u);
        EXPECT_EQ(espion->appels.size(), 1u);
    }
}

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

    m.poster(Commande::pause(true, 0));
    EXPECT_EQ(rendre(m, 1024).gauche.back(), 0.0f);
    m.poster(Commande::pause(false, 0.1));
    const Stereo s = rendre(m, 9600);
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

TEST(MoteurDeRendu, UnVolumeQuiNEstPasUnNombreNeResteCollePasALaSortie)
{
    for (const float mauvais : {pasUnNombre, infini, -infini}) {
        SCOPED_TRACE(mauvais);
        MoteurOuvert m;
        m.poster(Commande::ajouter(voixConstante(1, 0.5f), 0));
        m.poster(Commande::volume(IdentifiantSon{1}, mauvais));
        m.poster(Commande::volumeGeneral(mauvais));
        EXPECT_NEAR(rendre(m, 48000).gauche.back(), 0.0f, 1e-6);

        m.poster(Commande::volume(IdentifiantSon{1}, 1.0f));
        m.poster(Commande::volumeGeneral(1.0f));
        EXPECT_NEAR(rendre(m, 48000).gauche.back(), 0.5f, 1e-4);
    }
}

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
    EXPECT_NEAR(MoteurDeRendu::adoucir(1.0f), 0.952f, 0.0005f);
    EXPECT_LT(MoteurDeRendu::adoucir(100.0f), 0.9998f);
    EXPECT_GT(MoteurDeRendu::adoucir(100.0f), 0.999f);
    EXPECT_GT(MoteurDeRendu::adoucir(-100.0f), -0.9998f);
    // Continuous and rising through the knee.
    EXPECT_NEAR(MoteurDeRendu::adoucir(0.8001f), 0.8001f, 1e-6f);
    EXPECT_LT(MoteurDeRendu::adoucir(0.9f), MoteurDeRendu::adoucir(0.95f));
}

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

TEST(MoteurDeRendu, LesCommandesDUneVoixNeTouchentQuElle)
{
    // Three voices of different levels, so that the output tells which ones are heard and how loud.
    MoteurOuvert m;
    m.poster(Commande::ajouter(voixConstante(1, 0.1f), 0));
    m.poster(Commande::ajouter(voixConstante(2, 0.2f), 0));
    m.poster(Commande::ajouter(voixConstante(3, 0.4f), 0));
    EXPECT_NEAR(rendre(m, 2048).gauche.back(), 0.7f, 1e-6);

    m.poster(Commande::volume(IdentifiantSon{2}, 0.5f));
    m.poster(Commande::derive(IdentifiantSon{3}, Derive(0.5f, 0.5f, {0.5, 0.5})));
    m.poster(Commande::retirer(IdentifiantSon{9}, 0)); // names no voice: nothing
    EXPECT_NEAR(rendre(m, 48000).gauche.back(), 0.1f + 0.2f * 0.5f + 0.4f * 0.5f, 1e-4);
    EXPECT_EQ(m.nombreDeVoix(), 3u);

    // The middle voice leaves: the chunk in which it is removed still mixes the voice walked after it.
    m.poster(Commande::retirer(IdentifiantSon{2}, 0));
    const Stereo s = rendre(m, 1024);
    EXPECT_EQ(m.nombreDeVoix(), 2u);
    EXPECT_NEAR(s.gauche.back(), 0.1f + 0.4f * 0.5f, 1e-4);
    EXPECT_NEAR(s.droite.back(), 0.1f + 0.4f * 0.5f, 1e-4);
    rendre(m, 1);
    EXPECT_EQ(m.prendreTerminees(), (std::vector<IdentifiantSon>{IdentifiantSon{2}}));
}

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
    std::atomic<bool> fini{false};
    std::thread rendu([&] {
        std::vector<float> g(256), d(256);
        while (!fini.load(std::memory_order_relaxed))
            m.rendre(g.data(), d.data(), 256);
    });
    constexpr std::uint64_t total = 2000;
    std::multiset<std::uint64_t> revenues;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::uint64_t prochain = 1;
    while (revenues.size() < total && std::chrono::steady_clock::now() < limite) {
        if (prochain <= total) {
            m.poster(Commande::ajouter(voixConstante(prochain, 0.1f), 0));
            m.poster(Commande::retirer(IdentifiantSon{prochain}, 0));
            ++prochain;
        }
        for (const IdentifiantSon id : m.prendreTerminees())
            revenues.insert(id.valeur);
    }
    fini = true;
    rendu.join();
    ASSERT_EQ(revenues.size(), total);
    std::uint64_t attendu = 1;
    for (const std::uint64_t id : revenues)
        EXPECT_EQ(id, attendu++);
}

TEST(MoteurDeRendu, LesVolumesSeLissentEnTrenteMillisecondesAToutesLesFrequences)
{
    // A step of a voice's volume and of the general volume covers 1 - 1/e of its way in 30 ms of the engine's
    // own rate, whatever that rate.
    for (const double frequence : {24000.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(frequence);
        const auto trente = static_cast<std::uint32_t>(std::lround(0.030 * frequence));
        for (const bool general : {false, true}) {
            SCOPED_TRACE(general ? "volume général" : "volume de la voix");
            MoteurDeRendu m(frequence);
            m.poster(Commande::seance(1.0, 0));
            m.poster(Commande::ajouter(voixConstante(1, 0.5f, general ? 1.0f : 0.0f), 0));
            if (general) m.poster(Commande::volumeGeneral(0.0f));
            rendre(m, static_cast<std::uint32_t>(frequence)); // open, faded in and at rest
            if (general)
                m.poster(Commande::volumeGeneral(1.0f));
            else
                m.poster(Commande::volume(IdentifiantSon{1}, 1.0f));
            const Stereo s = rendre(m, trente);
            EXPECT_NEAR(s.gauche.back() / 0.5f, 1.0 - std::exp(-1.0), 0.01);
        }
    }
    EXPECT_EQ(Lisseur::coefficientPour(Sons::frequence), Lisseur::coefficientCommun);
}
