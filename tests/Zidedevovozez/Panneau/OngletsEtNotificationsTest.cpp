/*
 * Checks how a tab is named in text and how such a name travels through the notification centre.
 * Raw names convert to tabs and back, a notification's untyped object is narrowed to a tab or to
 * nothing, and the centre delivers by name until the observer disconnects. No panel is involved.
 */
#include "Zidedevovozez/Panneau/CentreDeNotifications.hpp"
#include "Zidedevovozez/Panneau/OngletRizaz.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zidedevovozez;

namespace {

TEST(OngletsEtNotificationsTest, UnOngletSeLitParSaValeurBruteExacte)
{
    ASSERT_EQ(tousLesOnglets.size(), 4u);
    const char* bruts[] = {"seance", "journee", "sons", "reglages"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(brut(tousLesOnglets[i]), bruts[i]);
        EXPECT_EQ(ongletDepuisBrut(bruts[i]), tousLesOnglets[i]);
    }
    // Matching is exact: a capital, a space on either side, an accent or an empty text gives no
    // tab.
    for (const char* autre : {"Sons", " sons", "sons ", "", "séance"})
        EXPECT_EQ(ongletDepuisBrut(autre), std::nullopt) << "« " << autre << " »";
}

TEST(OngletsEtNotificationsTest, SeulUnTexteNommantUnOngletEnChoisitUn)
{
    const struct
    {
        const char* nom;
        // std::any keeps the type it is given, so the literal is stored as a const char*, apart
        // from std::string and std::string_view. The null pointer case therefore holds a value,
        // unlike the empty std::any.
        std::any objet;
        std::optional<OngletRizaz> attendu;
    } cas[] = {
        {"un texte", std::string("reglages"), OngletRizaz::reglages},
        {"une vue de texte", std::string_view("journee"), OngletRizaz::journee},
        {"un littéral", "sons", OngletRizaz::sons},
        {"une majuscule", std::string("Reglages"), std::nullopt},
        {"un texte vide", std::string(""), std::nullopt},
        {"une espace de trop", std::string("sons "), std::nullopt},
        {"un nombre", 42, std::nullopt},
        {"aucun objet", std::any(), std::nullopt},
        {"un pointeur nul", static_cast<const char*>(nullptr), std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ongletNotifie(c.objet), c.attendu) << c.nom;
}

TEST(OngletsEtNotificationsTest, LeCentreNeRemetQueSonNomEtTantQueLObservateurEcoute)
{
    CentreDeNotifications centre;
    std::vector<std::string> recus;
    auto connexion = centre.observer(notificationChangerOnglet, [&](const std::any& objet) {
        // A post without an object arrives as an empty std::any, on which any_cast would throw,
        // hence the test first.
        recus.push_back(objet.has_value() ? std::any_cast<std::string>(objet) : "(rien)");
    });
    centre.poster(notificationChangerOnglet, std::string("sons"));
    centre.poster("Zidedevovozez.autreChose", std::string("journee"));
    centre.poster(notificationChangerOnglet);
    connexion.deconnecter();
    centre.poster(notificationChangerOnglet, std::string("reglages"));
    EXPECT_EQ(recus, (std::vector<std::string>{"sons", "(rien)"}));
    // Posting a name nobody observes does nothing.
    centre.poster("personne");
    EXPECT_EQ(notificationChangerOnglet, "Zidedevovozez.changerOnglet");
}

} // namespace
