#include "Fondation/Vie.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Fondation::Vie;

TEST(Vie, UnTemoinNeFaitPlusRienUneFoisLObjetFini)
{
    Vie::Temoin orphelin;
    EXPECT_FALSE(orphelin.estVivant());
    EXPECT_FALSE(orphelin.pendant([] { ADD_FAILURE() << "a witness of nothing ran"; }));

    auto vie = std::make_unique<Vie>();
    const Vie::Temoin temoin = vie->temoin();
    const Vie::Temoin copie = temoin;
    int appels = 0;
    EXPECT_TRUE(copie.pendant([&] { ++appels; }));
    EXPECT_TRUE(temoin.estVivant());
    vie.reset();
    EXPECT_FALSE(temoin.estVivant());
    EXPECT_FALSE(copie.pendant([&] { ++appels; }));
    EXPECT_EQ(appels, 1);
}

TEST(Vie, UnRappelPeutFinirSonObjetDepuisLeMemeFil)
{
    // The owner is destroyed from inside its own callback, which also drops the witness it runs from.
    struct Proprietaire
    {
        Vie vie;
    };
    auto proprietaire = std::make_unique<Proprietaire>();
    auto temoin = std::make_unique<Vie::Temoin>(proprietaire->vie.temoin());
    bool suite = false;
    EXPECT_TRUE(temoin->pendant([&] {
        proprietaire.reset(); // would wait for ever if the end waited for this very thread
        temoin.reset();
        suite = true;
    }));
    EXPECT_TRUE(suite);
}

TEST(Vie, LaFinAttendLesRappelsEnCoursSurDAutresFils)
{
    auto vie = std::make_unique<Vie>();
    std::promise<void> entre;
    std::promise<void> relache;
    std::mutex verrou;
    std::vector<std::string> ordre;
    auto noter = [&](const char* quoi) {
        std::lock_guard garde(verrou);
        ordre.emplace_back(quoi);
    };

    std::thread rappel([&, temoin = vie->temoin(), attente = relache.get_future().share()] {
        temoin.pendant([&] {
            entre.set_value();
            attente.wait();
            noter("rappel rendu");
        });
    });
    entre.get_future().wait();
    std::atomic<bool> finCommencee = false;
    std::thread fin([&] {
        finCommencee = true;
        vie.reset();
        noter("objet fini");
    });
    while (!finCommencee)
        std::this_thread::yield();
    // Gives a finish that did not wait the time to get ahead of the callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    relache.set_value();
    rappel.join();
    fin.join();
    EXPECT_EQ(ordre, (std::vector<std::string>{"rappel rendu", "objet fini"}));
}
