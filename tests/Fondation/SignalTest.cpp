/*
 * Checks signals, the connections that own a subscription, and the observable value built on them.
 * A receiver is called for as long as its Connexion lives and stays connected, so dropping the
 * returned object ends the subscription. An Observable compares before it tells, and can also
 * store first and notify later.
 */
#include "Fondation/Signal.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Fondation::Connexion;
using Fondation::Observable;
using Fondation::Signal;

TEST(Signal, AppelleLesRecepteursDansLOrdreJusquALaDeconnexion)
{
    Signal<int> signal;
    std::vector<int> recus;
    Connexion a = signal.connecter([&](int v) { recus.push_back(v); });
    {
        // Disconnected by its destructor at the end of the block: 1 reaches both receivers, 2 only
        // the first, and 3 none.
        Connexion b = signal.connecter([&](int v) { recus.push_back(v * 10); });
        signal.emettre(1);
    }
    signal.emettre(2);
    a.deconnecter();
    // A second disconnection must do nothing.
    a.deconnecter();
    signal.emettre(3);
    EXPECT_EQ(recus, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(signal.nombreDeRecepteurs(), 0u);
}

TEST(Signal, UneEmissionParcourtUnInstantaneDesRecepteurs)
{
    Signal<> signal;
    std::vector<std::string> appels;
    Connexion ajoutee;
    // Created empty so that the first receiver can capture it and destroy the connection before
    // that receiver's turn comes.
    auto proprietaire = std::make_unique<Connexion>();
    Connexion premier = signal.connecter([&] {
        appels.push_back("premier");
        // Connected during the emission: heard from the next one only.
        if (!ajoutee.estConnectee()) ajoutee = signal.connecter([&] { appels.push_back("ajoute"); });
        // Destroyed during the emission: never called again, even in this one.
        proprietaire.reset();
    });
    *proprietaire = signal.connecter([&] { appels.push_back("detruit"); });
    signal.emettre();
    signal.emettre();
    EXPECT_EQ(appels, (std::vector<std::string>{"premier", "premier", "ajoute"}));
}

TEST(Signal, UneConnexionSurvitASonSignal)
{
    Connexion c;
    {
        Signal<int> signal;
        c = signal.connecter([](int) {});
    }
    c.deconnecter(); // must not touch the dead signal
    EXPECT_FALSE(c.estConnectee());
}

TEST(Observable, NeNotifieQuAuVraiChangement)
{
    Observable<std::vector<int>> liste;
    int notifications = 0;
    auto c = liste.changement.connecter([&](const std::vector<int>&) { ++notifications; });
    // The initial value is already an empty list, so this is no change.
    EXPECT_FALSE(liste.modifier({}));
    EXPECT_TRUE(liste.modifier({1}));
    EXPECT_FALSE(liste.modifier({1}));
    liste.modifierEnPlace([](std::vector<int>& v) { v.push_back(2); });
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(liste.valeur(), (std::vector<int>{1, 2}));
}

TEST(Observable, StockerPuisNotifierLaisseLeProprietaireEcrireEntreLesDeux)
{
    Observable<int> valeur(1);
    std::vector<int> recus;
    // Connected through a const reference: connecting changes nothing the owner shows.
    const Observable<int>& vue = valeur;
    auto c = vue.changement.connecter([&](const int& v) { recus.push_back(v); });
    EXPECT_FALSE(valeur.stocker(1));
    EXPECT_TRUE(valeur.stocker(2));
    EXPECT_TRUE(recus.empty()) << "stored, not yet told";
    EXPECT_EQ(valeur.valeur(), 2);
    // The receiver hears a single 20: the 2 stored before it was never announced.
    valeur.stockerEnPlace([](int& v) { v *= 10; });
    valeur.notifier();
    EXPECT_EQ(recus, std::vector<int>{20});
}
