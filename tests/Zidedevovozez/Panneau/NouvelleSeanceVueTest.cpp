#include "Zidedevovozez/Panneau/NouvelleSeanceVue.hpp"

#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/SegmentedControl.hpp"
#include "RozuriruveUI/SegmentedRow.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/ChampLignes.hpp"
#include "Zidedevovozez/Panneau/EncadreNouvelle.hpp"
#include "Zidedevovozez/Panneau/LigneSonsRizaz.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QBoxLayout>
#include <QTest>
#include <memory>

using namespace Zidedevovozez;

namespace {

class NouvelleSeanceVueTest : public Essai::BancPanneau
{
protected:
    /// A face in a window of its own, after a control that takes the keyboard first, as the panel's tab bar does:
    /// the window's activation gives the keyboard to that one, so that only the face can give it to its field.
    NouvelleSeanceVue* face(bool prendreLeClavier = true)
    {
        fenetres_.push_back(std::make_unique<QWidget>());
        QWidget& fenetre = *fenetres_.back();
        auto* premier = new QWidget(&fenetre);
        premier->setFocusPolicy(Qt::StrongFocus);
        auto* vue = new NouvelleSeanceVue(
            prendreLeClavier, [this] { ++changements; }, orchestre(), prefs, services(), &fenetre);
        auto* colonne = new QVBoxLayout(&fenetre);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->addWidget(premier);
        colonne->addWidget(vue);
        Essai::montrer(fenetre, 392);
        poser();
        return vue;
    }
    int changements = 0;

private:
    std::vector<std::unique_ptr<QWidget>> fenetres_;
};

TEST_F(NouvelleSeanceVueTest, LeBoutonCommencerSuitLIntentionEtNeLanceQueCeQuiResteRogne)
{
    const struct
    {
        const char* texte;
        double opacite;
        const char* detail;
        std::optional<std::string> seance;
        const char* champApres;
    } cas[] = {
        {"   ", 0.5, "Écris d'abord ta tâche dans le champ blanc.", std::nullopt, "   "},
        {"\n\n", 1, "Lance la séance.", std::nullopt, "\n\n"},
        {"  Écrire le plan  ", 1, "Lance la séance.", "Écrire le plan", ""},
        {"abc", 1, "Lance la séance.", "abc", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QString(c.texte).toStdString());
        auto* vue = face(false);
        vue->encadre().champ().setTexte(c.texte);
        EXPECT_DOUBLE_EQ(vue->boutonCommencer().currentOpacity(), c.opacite);
        EXPECT_TRUE(vue->boutonCommencer().isEnabled());
        EXPECT_EQ(vue->detailCommencer(), c.detail);
        const auto* bulle = vue->boutonCommencer().findChild<RozuriruveUI::HintModifier*>();
        ASSERT_NE(bulle, nullptr);
        EXPECT_EQ(bulle->hint().detail, c.detail);
        EXPECT_EQ(bulle->hint().title, "Commencer");

        QTest::mouseClick(&vue->boutonCommencer(), Qt::LeftButton);
        EXPECT_EQ(moteur().intention(), c.seance);
        EXPECT_EQ(vue->intention(), c.champApres);
        // Blank: the field takes the keyboard instead.
        EXPECT_EQ(vue->encadre().champ().hasFocus(), c.opacite < 1);
        EXPECT_EQ(orchestre().erreur(), std::nullopt);
        orchestre().terminer();
    }
}

TEST_F(NouvelleSeanceVueTest, EntreeDansLeChampLanceUneSeuleFois)
{
    auto* vue = face();
    ASSERT_TRUE(vue->encadre().champ().hasFocus());
    Essai::taper(vue->encadre().champ(), "Préparer l'atelier");
    QTest::keyClick(&vue->encadre().champ(), Qt::Key_Return);
    EXPECT_EQ(moteur().intention(), "Préparer l'atelier");
    // A second start would have been refused with a message.
    EXPECT_EQ(orchestre().erreur(), std::nullopt);
    EXPECT_EQ(vue->intention(), "");

    // Return anywhere else in the face is "Commencer": with a blank intention, it only gives the field the keyboard.
    orchestre().terminer();
    auto* autre = face(false);
    autre->boutonCommencer().setFocus();
    QTest::keyClick(&autre->boutonCommencer(), Qt::Key_Return);
    EXPECT_TRUE(moteur().etat().estAucuneSeance());
    EXPECT_TRUE(autre->encadre().champ().hasFocus());
    // Spaces alone: Return in the field starts nothing and leaves them.
    QTest::keyClicks(&autre->encadre().champ(), "  ");
    QTest::keyClick(&autre->encadre().champ(), Qt::Key_Return);
    EXPECT_TRUE(moteur().etat().estAucuneSeance());
    EXPECT_EQ(autre->intention(), "  ");
}

TEST_F(NouvelleSeanceVueTest, UnDepartRefuseGardeLaTacheEtSeDitMemeRepete)
{
    // A setting no session can start with, as a hand-edited file could hold.
    prefs.minutesTravail.affecter(0);
    auto* vue = face();
    vue->encadre().champ().setTexte("Relire");
    vue->commencer();
    EXPECT_TRUE(moteur().etat().estAucuneSeance());
    EXPECT_EQ(vue->intention(), "Relire");
    EXPECT_EQ(orchestre().erreur(), "La séance n'a pas pu commencer.");
    // The coordinator's message changed: its receivers (the panel) show it, the face says nothing more.
    EXPECT_TRUE(erreursSignalees.empty());
    // The same refusal again leaves the message as it was: the face shows it itself.
    vue->commencer();
    EXPECT_EQ(erreursSignalees, std::vector<std::string>{"La séance n'a pas pu commencer."});
    EXPECT_EQ(vue->intention(), "Relire");
}

TEST_F(NouvelleSeanceVueTest, LAvisDeFauxDepartDitCeQuiEstGardeEtEmpecheLeFocus)
{
    const struct
    {
        int pensees;
        const char* texte;
    } cas[] = {
        {0, "Faux départ : rien n'est gardé."},
        {1, "Faux départ : la séance ne compte pas. Ta pensée est gardée dans Aujourd'hui."},
        {3, "Faux départ : la séance ne compte pas. Tes pensées sont gardées dans Aujourd'hui."},
    };
    orchestre().fauxDepart(true);
    for (const auto& c : cas) {
        orchestre().penseesDuFauxDepart(c.pensees);
        auto* vue = face(true);
        EXPECT_EQ(vue->avisFauxDepart().texte(), c.texte);
        EXPECT_TRUE(vue->avisFauxDepart().isVisible());
        EXPECT_FALSE(vue->encadre().champ().hasFocus()) << c.pensees;
    }
    // Without a false start, no notice and no room kept for it.
    auto* vue = face(true);
    const int avecAvis = vue->heightForWidth(392);
    orchestre().fauxDepart(false);
    poser();
    EXPECT_FALSE(vue->avisFauxDepart().isVisible());
    EXPECT_LT(vue->heightForWidth(392), avecAvis - 16);
    auto* sansAvis = face(true);
    EXPECT_TRUE(sansAvis->encadre().champ().hasFocus());
    EXPECT_FALSE(face(false)->encadre().champ().hasFocus());
}

TEST_F(NouvelleSeanceVueTest, LaFaconDeTravaillerSeDecritEtSeChoisit)
{
    const struct
    {
        Preferences::Facon facon;
        const char* description;
    } cas[] = {
        {Preferences::Facon::pomodoro, "4 × 25 min, pauses de 5 min"},
        {Preferences::Facon::libre, "Une seule séance de 45 min"},
        {Preferences::Facon::sansFin, "Tu t'arrêtes quand tu veux"},
    };
    for (const auto& c : cas) {
        prefs.facon.affecter(c.facon);
        EXPECT_EQ(NouvelleSeanceVue::descriptionFacon(prefs), c.description);
    }
    prefs.facon.affecter(Preferences::Facon::pomodoro);
    auto* vue = face();
    EXPECT_EQ(vue->facon().selection(), "pomodoro");
    // A setting changed elsewhere shows at once, in the order cycles, work, short pause.
    prefs.cycles.affecter(6);
    prefs.minutesTravail.affecter(50);
    prefs.minutesPauseCourte.affecter(10);
    EXPECT_EQ(vue->description().texte(), "6 × 50 min, pauses de 10 min");
    // Choosing in the picker writes the setting through.
    auto segments = vue->facon().segments().segments();
    ASSERT_EQ(segments.size(), 3u);
    if (vue->facon().segmentsShown())
        QTest::mouseClick(segments[1], Qt::LeftButton);
    else
        vue->facon().setSelection("libre");
    EXPECT_EQ(prefs.facon(), Preferences::Facon::libre);
    EXPECT_EQ(vue->description().texte(), "Une seule séance de 45 min");
    prefs.vider();
    EXPECT_EQ(prefs.d()["facon"], "libre");
}

TEST_F(NouvelleSeanceVueTest, LaLigneDesSonsNommeLesSonsActifsDansLeurOrdre)
{
    const struct
    {
        std::vector<std::string> actifs;
        const char* texte;
    } cas[] = {
        {{}, "Silence"},
        {{"pluie-inconnue"}, "Silence"},
        {{"bruit-brun", "bruit-blanc"}, "Bruit brun + Bruit blanc"},
    };
    auto* vue = face();
    for (const auto& c : cas) {
        prefs.sonsActifs.affecter(c.actifs);
        EXPECT_EQ(vue->sons().texte().texte(), c.texte);
    }
    QTest::mouseClick(&vue->boutonChanger(), Qt::LeftButton);
    EXPECT_EQ(changements, 1);
}

} // namespace
