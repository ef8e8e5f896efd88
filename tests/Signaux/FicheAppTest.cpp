#include "Signaux/FicheApp.hpp"

#include <gtest/gtest.h>
#include <unordered_map>

namespace Signaux {
namespace {

TEST(FicheAppTest, leTexteEstLeNomPuisLIdentifiantEntreParentheses)
{
    EXPECT_EQ(FicheApp("org.exemple.Jeu", "Jeu").description(), "Jeu (org.exemple.Jeu)");
    EXPECT_EQ(FicheApp("", "Sans identifiant").description(), "Sans identifiant ()");
    EXPECT_EQ(FicheApp().description(), " ()");
}

TEST(FicheAppTest, deuxFichesSontEgalesParLeursDeuxChamps)
{
    const FicheApp a{"org.exemple.Jeu", "Jeu"};
    EXPECT_EQ(a, FicheApp("org.exemple.Jeu", "Jeu"));
    EXPECT_NE(a, FicheApp("org.exemple.Jeu", "Jeu 2"));
    EXPECT_NE(a, FicheApp("org.exemple.jeu", "Jeu"));

    // Used as a key by the breathing card and in sets.
    std::unordered_map<FicheApp, int> autorisations{{a, 1}, {FicheApp("Jeu", "org.exemple.Jeu"), 2}};
    EXPECT_EQ(autorisations.size(), 2u);
    EXPECT_EQ(autorisations.at(FicheApp("org.exemple.Jeu", "Jeu")), 1);
    EXPECT_EQ(std::hash<FicheApp>{}(a), std::hash<FicheApp>{}(FicheApp("org.exemple.Jeu", "Jeu")));
    // The identifier, then the name: the same two strings the other way round make another hash.
    EXPECT_NE(std::hash<FicheApp>{}(a), std::hash<FicheApp>{}(FicheApp("Jeu", "org.exemple.Jeu")));
    EXPECT_NE(std::hash<FicheApp>{}(FicheApp("x", "")), std::hash<FicheApp>{}(FicheApp("", "x")));
}

} // namespace
} // namespace Signaux
