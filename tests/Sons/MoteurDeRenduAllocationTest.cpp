// The render path must never allocate or free: this program replaces the global allocation functions to count
// every call made on the test thread while `rendre` runs.
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SourceAmbiance.hpp"
#include "Sons/SourceBruit.hpp"
#include "support/RenduAmbiance.hpp"
#include "support/RenduSources.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <unordered_map>

namespace {

thread_local bool compter = false;
/// When positive, the allocation of that rank on this thread (1: the next one) fails with std::bad_alloc.
thread_local long echecDans = 0;
long allocations = 0;
long liberations = 0;

void* allouer(std::size_t n)
{
    if (echecDans > 0 && --echecDans == 0) throw std::bad_alloc();
    if (compter) ++allocations;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}

void* allouerAligne(std::size_t n, std::align_val_t a)
{
    if (compter) ++allocations;
    const auto alignement = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(alignement, (n + alignement - 1) / alignement * alignement)) return p;
    throw std::bad_alloc();
}

void liberer(void* p) noexcept
{
    if (compter && p != nullptr) ++liberations;
    std::free(p);
}

} // namespace

void* operator new(std::size_t n)
{
    return allouer(n);
}
void* operator new[](std::size_t n)
{
    return allouer(n);
}
void* operator new(std::size_t n, std::align_val_t a)
{
    return allouerAligne(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a)
{
    return allouerAligne(n, a);
}
void operator delete(void* p) noexcept
{
    liberer(p);
}
void operator delete[](void* p) noexcept
{
    liberer(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    liberer(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    liberer(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    liberer(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    liberer(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    liberer(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    liberer(p);
}

using namespace Sons;

namespace {

struct Compteur
{
    long allocations = 0;
    long liberations = 0;
};

/// Renders `n` frames, counting what the render path allocates and frees.
void rendreEnComptant(MoteurDeRendu& m, std::vector<float>& g, std::vector<float>& d, std::uint32_t n, Compteur& c)
{
    const long a0 = allocations;
    const long l0 = liberations;
    compter = true;
    m.rendre(g.data(), d.data(), n);
    compter = false;
    c.allocations += allocations - a0;
    c.liberations += liberations - l0;
}

std::shared_ptr<Voix> nouvelleVoix(std::uint64_t id, const AmbianceChargee& ambiance)
{
    std::unique_ptr<SourceAudio> source;
    switch (id % 4) {
    case 0:
        source = std::make_unique<SourceAmbiance>(ambiance, id);
        break;
    case 1:
        source = std::make_unique<SourceBruit>(CouleurBruit::rose, id);
        break;
    case 2:
        source = std::make_unique<SourceBruit>(CouleurBruit::brun, id);
        break;
    default:
        source = std::make_unique<Essai::SourceConstante>(0.01f);
    }
    return std::make_shared<Voix>(IdentifiantSon{id}, std::move(source), Lisseur::auRepos(0.5f),
                                  EtatDerive(Derive::standard, id, Sons::frequence));
}

} // namespace

TEST(MoteurDeRenduAllocation, RendreNAlloueNiNeLibereJamais)
{
    const AmbianceChargee ambiance = Essai::ambianceEnMemoire();
    MoteurDeRendu m;
    std::vector<float> g(8192), d(8192);
    Compteur compteur;
    const std::uint32_t tailles[] = {1, 512, 1024, 2500, 4096, 0, 8192};

    m.poster(Commande::seance(1.0, 0.5));
    std::uint64_t prochain = 1;
    std::size_t vivantes = 0;
    std::size_t revenues = 0;
    // Like the mixer, the main thread holds every voice until the engine hands it back.
    std::unordered_map<std::uint64_t, std::shared_ptr<Voix>> tenues;
    for (int tour = 0; tour < 60; ++tour) {
        // Keep more voices coming than the engine takes, so that some are refused every turn.
        for (int k = 0; k < 12; ++k) {
            auto v = nouvelleVoix(prochain++, ambiance);
            tenues.emplace(v->id.valeur, v);
            m.poster(Commande::ajouter(std::move(v), 0.05));
        }
        // A burst of settings beyond the mailbox's reserved room.
        for (std::uint64_t id = prochain > 60 ? prochain - 60 : 1; id < prochain; ++id) {
            m.poster(Commande::volume(IdentifiantSon{id}, 0.3f));
            m.poster(
                Commande::derive(IdentifiantSon{id}, tour % 2 ? std::optional<Derive>(Derive::ample) : std::nullopt));
            m.poster(Commande::volumeGeneral(0.9f));
            m.poster(Commande::pause(tour % 5 == 0, 0.01));
            if (id > 30) m.poster(Commande::retirer(IdentifiantSon{id - 30}, 0));
        }
        for (const std::uint32_t n : tailles)
            rendreEnComptant(m, g, d, n, compteur);
        for (const IdentifiantSon id : m.prendreTerminees()) {
            ASSERT_EQ(tenues.erase(id.valeur), 1u);
            ++revenues;
        }
        vivantes = m.nombreDeVoix();
    }
    EXPECT_GT(revenues, 500u); // voices really came and went, refused and finished
    EXPECT_GT(vivantes, 0u);
    EXPECT_EQ(compteur.allocations, 0);
    EXPECT_EQ(compteur.liberations, 0);
}

TEST(MoteurDeRenduAllocation, UnPostQuiEchoueFauteDeMemoireNeFaussePasLaPlaceReservee)
{
    // The 65th voice makes poster() grow the finished lists, and a full mailbox makes it grow the mailbox. If one
    // of those allocations fails, a later burst must still find room made for it: otherwise the render thread
    // would grow a list itself when it refuses voices.
    MoteurDeRendu m;
    std::vector<std::shared_ptr<Voix>> tenues;
    auto nouvelle = [&](std::uint64_t id) {
        tenues.push_back(std::make_shared<Voix>(IdentifiantSon{id}, std::make_unique<Essai::SourceConstante>(0.01f),
                                                Lisseur::auRepos(1.0f), EtatDerive(std::nullopt, id, Sons::frequence)));
        return Commande::ajouter(tenues.back(), 0);
    };
    for (std::uint64_t id = 1; id <= 64; ++id)
        m.poster(nouvelle(id));
    for (int i = 0; i < 192; ++i) // fills the mailbox to its reserved 256
        m.poster(Commande::volume(IdentifiantSon{1}, 0.5f));
    // The failing post allocates the two finished lists, then the larger mailbox: fail each in turn.
    auto posterSansMemoire = [&](Commande commande, long rang) {
        echecDans = rang;
        bool echec = false;
        try {
            m.poster(std::move(commande));
        } catch (const std::bad_alloc&) {
            echec = true;
        }
        echecDans = 0;
        return echec;
    };
    for (long rang = 1; rang <= 3; ++rang)
        EXPECT_TRUE(posterSansMemoire(nouvelle(1000 + static_cast<std::uint64_t>(rang)), rang)) << "rang " << rang;
    // Fewer than twice the 65 voices the failed post would have counted: no further growth to hide a wrong count.
    for (std::uint64_t id = 65; id <= 127; ++id)
        m.poster(nouvelle(id));

    std::vector<float> g(256), d(256);
    Compteur compteur;
    rendreEnComptant(m, g, d, 256, compteur); // 64 taken, 63 refused at once
    rendreEnComptant(m, g, d, 256, compteur);
    EXPECT_EQ(compteur.allocations, 0);
    EXPECT_EQ(compteur.liberations, 0);
    EXPECT_EQ(m.nombreDeVoix(), 64u);
    EXPECT_EQ(m.prendreTerminees().size(), 63u);
}

TEST(MoteurDeRenduAllocation, LeCompteurVoitUneAllocation)
{
    // The counting itself works: a vector that grows inside the counted window is seen.
    const long a0 = allocations;
    compter = true;
    std::vector<int> v;
    v.push_back(1);
    compter = false;
    EXPECT_EQ(allocations - a0, 1);
}
