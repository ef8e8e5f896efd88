// The application's commands wherever they are offered, and the one way of an update check's answer to the user,
// on Qt's offscreen platform.

#include "Zidedevovozez/VevedavevuzirAde/Commandes.hpp"

#include "Zidedevovozez/VevedavevuzirAde/ElementBarre.hpp"
#include "Zidedevovozez/VevedavevuzirAde/FenetrePrincipale.hpp"
#include "Zidedevovozez/VevedavevuzirAde/IconeBarre.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <functional>
#include <gtest/gtest.h>

using namespace Zidedevovozez;
using Reponse = ControleurMisesAJour::Reponse;

namespace {

/// An updater that answers each check at once with its number.
struct ControleurEssai : ControleurMisesAJour
{
    int recherches = 0;
    void demarrer() override {}
    void rechercher() override
    {
        // Counted before the answer goes out, so the first answer reads "réponse 1". The answer is
        // emitted inside the call, and no event loop is needed to receive it.
        ++recherches;
        reponse.emettre({"Zidedevovozez 0.1.0", "réponse " + std::to_string(recherches)});
    }
};

/// The action of that text among `actions`, or none.
QAction* action(const QList<QAction*>& actions, const QString& texte)
{
    // The match is exact, down to the single ellipsis character, and the first one found wins.
    for (QAction* a : actions)
        if (a->text() == texte) return a;
    return nullptr;
}

// The order of the members matters: the counters and the updater come before the commands that use
// them, and the commands before the window and the tray item that take their list. Destruction
// runs the other way, so the actions outlive both places that show them.
struct CommandesTest : testing::Test
{
    ControleurEssai controleur;
    int quitte = 0;
    std::vector<Reponse> montrees;
    Commandes commandes{controleur, [this] { ++quitte; }, [this](const Reponse& r) { montrees.push_back(r); }};
    FenetrePrincipale fenetre{std::make_unique<QWidget>(), commandes.liste()};
    int bascules = 0;
    int montres = 0;
    ElementBarre barre{
        {[this] { ++bascules; }, [this] { ++montres; }}, commandes.liste(), IconeBarre::icone(Qt::black)};
};

} // namespace

TEST_F(CommandesTest, LaRechercheDeMisesAJourMontreSaReponseDOuQuElleVienne)
{
    // The settings' button asks the updater itself; it comes first, before any menu was used.
    struct Cas
    {
        const char* ou;
        std::function<void()> presser;
    };
    // Two cases go straight to the updater and two through a menu, so the answer has to be shown
    // by listening to the updater, not by the menu's action. The last case repeats the first after
    // both menus were used: a listener added by a menu would then show its answer twice.
    const Cas cas[] = {
        {"le bouton des réglages", [&] { controleur.rechercher(); }},
        {"le menu de la fenêtre", [&] { action(fenetre.actions(), "Rechercher les mises à jour…")->trigger(); }},
        {"le menu de la barre", [&] { action(barre.menu().actions(), "Rechercher les mises à jour…")->trigger(); }},
        {"le bouton des réglages, encore", [&] { controleur.rechercher(); }},
    };
    // The cases share one fixture and add up: the third must be the third check, with "réponse 3"
    // as its answer.
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ou);
        c.presser();
        ++n;
        EXPECT_EQ(controleur.recherches, n);
        // Stops the test on a wrong count, because back() below needs at least one answer.
        ASSERT_EQ(montrees.size(), static_cast<std::size_t>(n)) << "one answer shown per check";
        EXPECT_EQ(montrees.back(), (Reponse{"Zidedevovozez 0.1.0", "réponse " + std::to_string(n)}));
    }
    EXPECT_EQ(quitte, 0);
}

TEST_F(CommandesTest, LesMenusTiennentLesMemesCommandes)
{
    // Pointers are compared, not texts: the places share the very same actions, so a change to one
    // shows wherever it is offered.
    EXPECT_EQ(commandes.liste(), (QList<QAction*>{&commandes.misesAJour(), &commandes.quitter()}));
    EXPECT_EQ(commandes.misesAJour().text(), "Rechercher les mises à jour…");
    EXPECT_EQ(commandes.quitter().text(), "Quitter");
    EXPECT_EQ(fenetre.actions(), commandes.liste());

    // The tray's menu: the way to the panel first (GNOME's extension opens the menu on a click), then the same
    // actions, set apart.
    QStringList textes;
    // A separator has no text of its own to compare, so a dash marks its place in the list.
    for (const QAction* a : barre.menu().actions())
        textes << (a->isSeparator() ? QStringLiteral("—") : a->text());
    EXPECT_EQ(textes, (QStringList{"Afficher le panneau", "—", "Rechercher les mises à jour…", "—", "Quitter"}));
    EXPECT_EQ(action(barre.menu().actions(), "Quitter"), &commandes.quitter());
    // Goes to the second callback given to the tray item, the one that shows the panel, and not to
    // the one that toggles it.
    action(barre.menu().actions(), "Afficher le panneau")->trigger();
    EXPECT_EQ(montres, 1);
    action(barre.menu().actions(), "Quitter")->trigger();
    EXPECT_EQ(quitte, 1);
}

TEST_F(CommandesTest, LActivationDeLaBarreBasculeLePanneauSaufLaDemandeDeMenu)
{
    const struct
    {
        QSystemTrayIcon::ActivationReason raison;
        int bascules;
    } cas[] = {
        {QSystemTrayIcon::Trigger, 1}, {QSystemTrayIcon::DoubleClick, 1}, {QSystemTrayIcon::MiddleClick, 1},
        {QSystemTrayIcon::Context, 0}, {QSystemTrayIcon::Unknown, 0},
    };
    // Both calls are needed for an icon to exist: the item has to be wanted, and the desktop has
    // to show a tray.
    barre.montrer(true);
    barre.barreDuBureau(true);
    ASSERT_NE(barre.icone(), nullptr);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.raison);
        // Back to 0 for each reason, so that a row's number stands for its own activation alone.
        bascules = 0;
        // The signal is emitted by hand, as the offscreen platform has no tray to click on.
        emit barre.icone()->activated(c.raison);
        EXPECT_EQ(bascules, c.bascules);
    }
}

TEST(CommandesBoite, LaReponseSAfficheDansUneBoiteQuiDisparaitFermee)
{
    Commandes::boiteDeReponse({"Zidedevovozez 0.1.0", "Les mises à jour arrivent par le gestionnaire de paquets."});
    QMessageBox* boite = nullptr;
    // The call returns no pointer to its box, so the test looks for it among the visible top-level
    // windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) boite = b;
    ASSERT_NE(boite, nullptr);
    EXPECT_EQ(boite->windowTitle(), "Zidedevovozez 0.1.0");
    EXPECT_EQ(boite->text(), "Les mises à jour arrivent par le gestionnaire de paquets.");
    boite->close();
    // Qt defers the deletion of a widget that is deleted on closing, so the box leaves the list
    // only once events have been processed.
    Essai::traiterEvenements();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr) << "deleted once closed";
}
