/*
 * Checks that a link made by suivre() between a signal and a widget lasts no longer than the
 * widget, and can be cut earlier by hand. Receivers record what reaches them, so a link that
 * outlived its widget would show up in the totals.
 */
#include "Zidedevovozez/Panneau/Pont.hpp"

#include "Fondation/Signal.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

using namespace Zidedevovozez;

namespace {

using PontTest = Essai::BancPanneau;

TEST_F(PontTest, UnWidgetEntendLeModeleTantQuIlVit)
{
    Fondation::Observable<std::string> modele("a");
    std::vector<std::string> recus;
    auto vue = std::make_unique<QWidget>();
    suivre(*vue, modele.changement, [&](const std::string& v) { recus.push_back(v); });
    modele.modifier("b");
    // An unchanged value is not a change.
    modele.modifier("b");
    vue.reset();
    EXPECT_EQ(modele.changement.nombreDeRecepteurs(), 0u);
    modele.modifier("c");
    EXPECT_EQ(recus, std::vector<std::string>{"b"});
}

TEST_F(PontTest, UnLienCoupeNeTransmetPlusEtUnEnfantDetruitCoupeLeSien)
{
    Fondation::Signal<int> signal;
    int parent = 0, enfant = 0;
    QWidget vue;
    LienSignal* lien = suivre(vue, signal, [&](int n) { parent += n; });
    auto* fille = new QWidget(&vue);
    suivre(*fille, signal, [&](int n) { enfant += n; });
    signal.emettre(1);
    // The child hears only the 1. The parent hears 1 and 10 before its link is cut, hence 11, and
    // the final 100 reaches neither.
    delete fille;
    signal.emettre(10);
    lien->couper();
    signal.emettre(100);
    EXPECT_EQ(parent, 11);
    EXPECT_EQ(enfant, 1);
}

TEST_F(PontTest, UnRecepteurPeutDetruireSonWidgetPendantLEmission)
{
    Fondation::Signal<> signal;
    auto* vue = new QWidget;
    int apres = 0;
    // The second emission must not reach this receiver again, or the widget would be deleted
    // twice.
    suivre(*vue, signal, [&] { delete vue; });
    QWidget autre;
    suivre(autre, signal, [&] { ++apres; }); // another receiver, connected later, still hears it
    signal.emettre();
    signal.emettre();
    EXPECT_EQ(apres, 2);
}

} // namespace
