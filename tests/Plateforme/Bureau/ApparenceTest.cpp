/*
 * Checks how an Apparence settles two settings, darkness and reduced motion, from an override, the
 * desktop's preference and a default. The first two tests set values on an instance of their own,
 * then read the effective result or count announcements. The widget test adds a second source, a
 * mark on a widget that its descendants inherit. The last two cover the parsing of override words
 * and the shared instance, which is read without being changed.
 */
#include "Plateforme/Apparence.hpp"

#include "commun/qt/ApplicationEssai.hpp"

#include <QWidget>
#include <gtest/gtest.h>

using Plateforme::Apparence;

namespace {

TEST(ApparenceTest, LOverridePasseAvantLeBureauQuiPasseAvantLaValeurParDefaut)
{
    struct Cas
    {
        const char* nom;
        std::optional<bool> force;
        std::optional<bool> bureau;
        bool attendu;
    };
    // An empty optional means that the source has no opinion, which differs from false: forced
    // false beats a dark desktop, while an empty override lets the desktop decide.
    const Cas cas[] = {
        {"rien : clair", std::nullopt, std::nullopt, false},
        {"le bureau préfère le sombre", std::nullopt, true, true},
        {"le bureau préfère le clair", std::nullopt, false, false},
        {"forcé sombre sur un bureau clair", true, false, true},
        {"forcé clair sur un bureau sombre", false, true, false},
        {"forcé sombre sans bureau", true, std::nullopt, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Apparence apparence;
        apparence.bureauSombre(c.bureau);
        apparence.forcerSombre(c.force);
        // The same pair of inputs feeds reduced motion, so each row proves the order of precedence
        // for both settings.
        apparence.bureauReduction(c.bureau);
        apparence.forcerReduction(c.force);
        EXPECT_EQ(apparence.sombre(), c.attendu);
        EXPECT_EQ(apparence.reduireMouvements(), c.attendu);
    }
}

TEST(ApparenceTest, LeChangementNEstAnnonceQueQuandUneValeurEffectiveChange)
{
    Apparence apparence;
    int changements = 0;
    auto connexion = apparence.changement.connecter([&] { ++changements; });
    apparence.forcerSombre(true);
    EXPECT_EQ(changements, 1);
    apparence.bureauSombre(true); // hidden behind the override: nothing visible changes
    apparence.bureauSombre(false);
    EXPECT_EQ(changements, 1);
    apparence.forcerSombre(std::nullopt); // back to the desktop, which says light
    EXPECT_EQ(changements, 2);
    EXPECT_FALSE(apparence.sombre());
    // Both settings share one signal. Motion has no override here, so the desktop's value takes
    // effect at once and brings the third announcement.
    apparence.bureauReduction(true);
    EXPECT_EQ(changements, 3);
}

TEST(ApparenceTest, UnePorteeSombreSeLitEnRemontantLArbreDesWidgets)
{
    Apparence apparence;
    QWidget fenetre;
    // Qt parents own their children, so these widgets go away with fenetre on the stack. The tree
    // is fenetre over panneau and voisin, with bouton inside panneau.
    auto* panneau = new QWidget(&fenetre);
    auto* bouton = new QWidget(panneau);
    auto* voisin = new QWidget(&fenetre);
    // This overload marks the widget itself; bouton carries no mark and turns dark only through
    // its parent.
    Apparence::forcerSombre(*panneau);
    EXPECT_TRUE(apparence.estSombre(bouton));
    EXPECT_TRUE(apparence.estSombre(panneau));
    EXPECT_FALSE(apparence.estSombre(voisin));
    EXPECT_FALSE(apparence.estSombre(&fenetre));
    // With no widget there is no ancestor to look at, so the application's own state answers.
    EXPECT_FALSE(apparence.estSombre(nullptr));
    // The application turning dark reaches everything outside the scope; removing the scope restores the rule.
    apparence.forcerSombre(true);
    EXPECT_TRUE(apparence.estSombre(voisin));
    // Light is forced first, so that a dark answer for bouton could come only from a mark left on
    // panneau.
    apparence.forcerSombre(false);
    Apparence::forcerSombre(*panneau, false);
    EXPECT_FALSE(apparence.estSombre(bouton));
}

TEST(ApparenceTest, LesVariablesDOverrideSeLisentStrictement)
{
    EXPECT_EQ(Plateforme::lireApparence("sombre"), true);
    EXPECT_EQ(Plateforme::lireApparence("clair"), false);
    // An unknown word gives no value rather than false, so a misspelt override is not taken for a
    // request for light.
    EXPECT_EQ(Plateforme::lireApparence("dark"), std::nullopt);
    EXPECT_EQ(Plateforme::lireApparence(nullptr), std::nullopt);
    EXPECT_EQ(Plateforme::lireDrapeau("1"), true);
    EXPECT_EQ(Plateforme::lireDrapeau("non"), false);
    EXPECT_EQ(Plateforme::lireDrapeau(""), std::nullopt);
}

TEST(ApparencePartageeTest, SansBusDeSessionLApparencePartageeEstClaireEtEnMouvement)
{
    Apparence& partagee = Apparence::partagee();
    EXPECT_EQ(&partagee, &Apparence::partagee());
    EXPECT_FALSE(partagee.sombre());
    EXPECT_FALSE(partagee.reduireMouvements());
}

} // namespace
