/*
 * Checks a stream of integers whose two ends are made together by `creer`: the emitter sends, and
 * the reader polls with `suivant`, waits with `attendre` or is woken by a callback. Either end can
 * finish the stream, after which sends are dropped. Finishing keeps the values already queued,
 * while cancelling discards them.
 */
#include "Fondation/Flux.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using Flux = Fondation::Flux<int>;

namespace {

// The loop tests the optional and not the integer, so a 0 in the stream would not stop it.
std::vector<int> vider(Flux& flux)
{
    std::vector<int> v;
    while (auto x = flux.suivant())
        v.push_back(*x);
    return v;
}

} // namespace

TEST(Flux, LesFinsDesDeuxCotesEtCeQuiAttendEncore)
{
    struct Cas
    {
        const char* quoi;
        void (*finir)(Flux&, const Flux::Emetteur&);
        std::vector<int> restants;
    };
    const Cas cas[] = {
        {"le producteur termine", [](Flux&, const Flux::Emetteur& e) { e.terminer(); }, {1, 2}},
        {"le lecteur termine", [](Flux& f, const Flux::Emetteur&) { f.terminer(); }, {1, 2}},
        {"le lecteur annule", [](Flux& f, const Flux::Emetteur&) { f.annuler(); }, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        int fins = 0;
        auto [flux, emetteur] = Flux::creer([&] { ++fins; });
        emetteur.envoyer(1);
        emetteur.envoyer(2);
        EXPECT_FALSE(flux.estTermine());
        c.finir(flux, emetteur);
        emetteur.envoyer(3); // refused once ended
        // Ending a second time must change nothing: `fins` stays at 1.
        c.finir(flux, emetteur);
        EXPECT_EQ(fins, 1) << "the end's callback runs once";
        EXPECT_EQ(vider(flux), c.restants) << "nothing after the end";
        EXPECT_TRUE(flux.estTermine());
    }
}

TEST(Flux, DetruireLeLecteurTermineEtLeReveilSuitLesEnvois)
{
    int fins = 0;
    std::optional<Flux::Emetteur> emetteur;
    {
        auto [flux, e] = Flux::creer([&] { ++fins; });
        emetteur = e;
        std::vector<std::optional<int>> reveils;
        // The callback takes one value per wake-up, so getting 7 then 8 shows that each send wakes
        // the reader after its value is queued.
        flux.quandArrivee([&, f = &flux] { reveils.push_back(f->suivant()); });
        e.envoyer(7);
        e.envoyer(8);
        EXPECT_EQ(reveils, (std::vector<std::optional<int>>{7, 8}));
    }
    // Leaving the block destroyed the reader, which counts as an end; the emitter copied outside
    // outlives it.
    EXPECT_EQ(fins, 1);
    emetteur->envoyer(9); // the reader is gone: dropped, nothing breaks
    emetteur->terminer();
    EXPECT_EQ(fins, 1);
}

TEST(Flux, UnLecteurDUnAutreFilAttendLaValeurOuLaFin)
{
    auto [flux, emetteur] = Flux::creer();
    std::optional<int> lu;
    std::thread lecteur([&, f = &flux] { lu = f->attendre(5); });
    emetteur.envoyer(42);
    lecteur.join();
    EXPECT_EQ(lu, 42);

    // Starting from 0 rather than empty proves that the wait really returned nothing.
    std::optional<int> rien = 0;
    std::thread attente([&, f = &flux] { rien = f->attendre(std::numeric_limits<double>::infinity()); });
    emetteur.terminer();
    attente.join();
    EXPECT_EQ(rien, std::nullopt) << "an endless wait ends with the stream";
}
