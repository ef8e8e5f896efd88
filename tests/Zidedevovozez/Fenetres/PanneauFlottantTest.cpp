/*
 * Checks the floating panel as a real Qt window: its flags, its callbacks, its place in the stack
 * of visible panels, its frame in screen points and the delayed choice of a field for the
 * keyboard. Showing and activating take effect through the event loop, so the tests process events
 * before looking at the result. The stack is read through a static method and covers several
 * panels at once. Delays run on a manual clock, which lets a test stop just before and just at the
 * due time.
 */
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"

#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace Zidedevovozez;

namespace {

// Sends the key straight to the widget, within the call, whatever window is active. Going through
// QApplication matters: it passes a key press the widget does not accept on to its parent.
void echap(QWidget& cible)
{
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&cible, &appui);
}

} // namespace

TEST(PanneauFlottant, DeuxRecettesSelonLeClavier)
{
    // The first argument decides the whole recipe: false gives a tooltip window that refuses focus
    // and shows without activating, true a tool window that stays on top and may be activated.
    PanneauFlottant sansClavier(false, PanneauFlottant::niveauBarre, "encoche");
    EXPECT_EQ(sansClavier.windowType(), Qt::ToolTip);
    EXPECT_TRUE(sansClavier.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(sansClavier.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(sansClavier.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(sansClavier.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(sansClavier.prendClavier());
    EXPECT_EQ(sansClavier.identifiant(), "encoche");
    EXPECT_EQ(sansClavier.niveau(), 26);

    PanneauFlottant clavier(true, PanneauFlottant::niveauBarre);
    EXPECT_EQ(clavier.windowType(), Qt::Tool);
    EXPECT_TRUE(clavier.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(clavier.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(clavier.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(clavier.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(clavier.prendClavier());
    EXPECT_EQ(clavier.identifiant(), "");
}

TEST(PanneauFlottant, EchapAppelleSonRappelEtSansRappelNeFaitRien)
{
    PanneauFlottant panneau(true, PanneauFlottant::niveauBarre);
    panneau.resize(200, 100);
    panneau.show();
    Essai::traiterEvenements();
    echap(panneau);
    // With no callback set, Escape must not close the panel by itself.
    EXPECT_TRUE(panneau.isVisible());

    int appels = 0;
    panneau.quandEchap = [&] { ++appels; };
    echap(panneau);
    EXPECT_EQ(appels, 1);

    // From a field inside, Escape goes up to the panel.
    auto* champ = new QLineEdit(&panneau);
    champ->show();
    echap(*champ);
    EXPECT_EQ(appels, 2);
}

TEST(PanneauFlottant, LaPerteDuClavierPrevientApresQt)
{
    PanneauFlottant panneau(true, PanneauFlottant::niveauBarre);
    std::vector<bool> actifQuandPrevenu;
    // Records the state seen inside the callback rather than a plain count. The expected {false}
    // then proves two things: it ran once, and Qt had already deactivated the panel by that time.
    panneau.quandPerdClavier = [&] { actifQuandPrevenu.push_back(panneau.isActiveWindow()); };
    panneau.resize(200, 100);
    panneau.show();
    panneau.activateWindow();
    Essai::traiterEvenements();
    ASSERT_TRUE(panneau.isActiveWindow());
    EXPECT_TRUE(actifQuandPrevenu.empty());

    // Another application's window comes in front.
    QWidget autre;
    autre.resize(100, 100);
    autre.show();
    autre.activateWindow();
    Essai::traiterEvenements();
    EXPECT_EQ(actifQuandPrevenu, std::vector<bool>{false});
}

TEST(PanneauFlottant, LaPileRangeLesPanneauxVisiblesParNiveau)
{
    PanneauFlottant calque(false, PanneauFlottant::niveauCalque, "calque");
    PanneauFlottant carte(false, PanneauFlottant::niveauFlottant, "carte");
    PanneauFlottant aile(false, PanneauFlottant::niveauBarre, "aile");
    PanneauFlottant seance(true, PanneauFlottant::niveauBarre, "seance");
    PanneauFlottant cache(false, PanneauFlottant::niveauEncoche, "cache");
    // Shown in an order that differs from the levels, so that sorting by level is really tested;
    // within one level, the order of showing decides, which puts "aile" before "seance". "cache"
    // is never shown and must stay out of the stack.
    for (PanneauFlottant* p : {&calque, &aile, &carte, &seance}) {
        p->resize(10, 10);
        p->show();
    }
    Essai::traiterEvenements();
    auto noms = [] {
        std::vector<QString> n;
        for (PanneauFlottant* p : PanneauFlottant::pile())
            n.push_back(p->identifiant());
        return n;
    };
    EXPECT_EQ(noms(), (std::vector<QString>{"carte", "aile", "seance", "calque"}));
    // Shown again, the wing goes above the session panel of its level; never above a higher level.
    aile.hide();
    aile.show();
    EXPECT_EQ(noms(), (std::vector<QString>{"carte", "seance", "aile", "calque"}));
    calque.hide();
    EXPECT_EQ(noms(), (std::vector<QString>{"carte", "seance", "aile"}));
}

TEST(PanneauFlottant, IgnorerLaSourisLaisseLesClicsAuDessous)
{
    PanneauFlottant panneau(false, PanneauFlottant::niveauBarre);
    panneau.resize(20, 20);
    // Asked before the panel is shown, so the choice has to reach the native window found after
    // show().
    panneau.ignorerSouris(true);
    panneau.show();
    Essai::traiterEvenements();
    ASSERT_NE(panneau.windowHandle(), nullptr);
    EXPECT_TRUE(panneau.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    // This time the window is already on screen: the flag must change on the live handle, and the
    // panel must stay visible. Changing a widget's window flags through QWidget would hide it.
    panneau.ignorerSouris(false);
    EXPECT_FALSE(panneau.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(panneau.isVisible());
    EXPECT_FALSE(panneau.ignoreSouris());
}

TEST(PanneauFlottant, PlacerEnPointsDEcran)
{
    PanneauFlottant panneau(false, PanneauFlottant::niveauBarre);
    panneau.placer({826.5, 646, 416, 300});
    // Qt's y grows downwards from the top of the 982-point primary screen; corners rounded, halves away from 0.
    EXPECT_EQ(panneau.geometry(), QRect(827, 36, 416, 300));
    // The frame given back is the one asked for, with its half point, not the rounded 827 of the
    // window.
    EXPECT_EQ(panneau.cadre(), (Fondation::Rectangle{826.5, 646, 416, 300}));
    panneau.move(100, 100);
    // Once the window has been moved by other means, the frame follows the real geometry: 982 -
    // 100 - 300 = 582.
    EXPECT_EQ(panneau.cadre(), (Fondation::Rectangle{100, 582, 416, 300}));
}

TEST(PanneauFlottant, DonnerLeClavierAuPremierChampModifiable)
{
    Essai::TempsManuel temps;
    struct Cas
    {
        const char* nom;
        // Qt keeps children in order of creation, so the order of the "new" calls in each case is
        // the order in which fields are met.
        std::function<QWidget*(QWidget&)> remplir; // returns the field that should get the keyboard
    };
    const Cas cas[] = {
        {"le premier n'est pas modifiable, le suivant l'est",
         [](QWidget& p) {
             auto* lecture = new QLineEdit(&p);
             lecture->setReadOnly(true);
             return new QLineEdit(&p);
         }},
        {"le premier est désactivé",
         [](QWidget& p) {
             (new QLineEdit(&p))->setEnabled(false);
             return new QPlainTextEdit(&p);
         }},
        {"un parent avant ses enfants, en profondeur",
         [](QWidget& p) {
             // The field inside the group was created before its uncle, and must win: the search
             // goes down into a child before passing to the next one.
             auto* groupe = new QWidget(&p);
             auto* dedans = new QTextEdit(groupe);
             new QLineEdit(&p);
             return dedans;
         }},
        {"aucun champ",
         [](QWidget& p) -> QWidget* {
             auto* texte = new QTextEdit(&p);
             texte->setReadOnly(true);
             return nullptr;
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        PanneauFlottant panneau(true, PanneauFlottant::niveauBarre);
        auto* layout = new QVBoxLayout(&panneau);
        QWidget* attendu = c.remplir(panneau);
        // Direct children only: a nested field has to stay in its group, or the depth case would
        // be flattened.
        for (QWidget* w : panneau.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->addWidget(w);
        panneau.resize(300, 300);
        panneau.show();
        Essai::traiterEvenements();
        // Qt may have given focus to some field when the window was activated, so the checks
        // compare with this state and not with null.
        QWidget* avant = QApplication::focusWidget();

        donnerLeClavier(panneau, temps.planificateur);
        // At 0.04 s focus must not have moved; 0.01 s more reaches the 0.05 s at which it does.
        temps.avancer(0.04);
        Essai::traiterEvenements();
        EXPECT_EQ(QApplication::focusWidget(), avant);
        temps.avancer(0.01);
        Essai::traiterEvenements();
        if (attendu != nullptr) {
            EXPECT_EQ(QApplication::focusWidget(), attendu);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), avant);
        }
    }

    // A panel gone within the delay: nothing happens.
    auto panneau = std::make_unique<PanneauFlottant>(true, PanneauFlottant::niveauBarre);
    new QLineEdit(panneau.get());
    donnerLeClavier(*panneau, temps.planificateur);
    panneau.reset();
    // Runs past the delay with the panel already destroyed. There is no value to compare: the
    // pending call must simply not touch the dead panel.
    temps.avancer(0.1);
}
