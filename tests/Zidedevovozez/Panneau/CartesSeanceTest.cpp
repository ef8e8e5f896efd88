/*
 * Builds the three session cards (running, summary, new session) on the shared panel bench and
 * checks what they show: sky, texts, sizes, focus and mascot. Two helpers, instantane() and
 * bilan(), produce the models, so a case varies just the values it is about. Cards take the mascot
 * from orchestre() and their services from services(). Where geometry, pixels or frames matter,
 * the card is shown 392 points wide before it is measured.
 */
#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Seance/Bilan.hpp"
#include "Seance/Instantane.hpp"
#include "Zidedevovozez/Fenetres/VueMascotte.hpp"
#include "Zidedevovozez/Panneau/ChampLignes.hpp"
#include "Zidedevovozez/Panneau/ChiffreReverie.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/EmplacementMascotte.hpp"
#include "Zidedevovozez/Panneau/EncadreBilan.hpp"
#include "Zidedevovozez/Panneau/EncadreCiel.hpp"
#include "Zidedevovozez/Panneau/EncadreEnCours.hpp"
#include "Zidedevovozez/Panneau/EncadreNouvelle.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QBoxLayout>
#include <QSignalSpy>
#include <QTest>

using namespace Zidedevovozez;
using Seance::Etat;

namespace {

using CartesSeanceTest = Essai::BancPanneau;

// Builds a snapshot whose times agree with each other: 100 s elapsed plus 1400 s left make the
// 1500 s planned. The cycle comes from the state itself, and a state that has none gives 0. Pass
// std::nullopt as the intention to get a card without a title.
Seance::Instantane instantane(Etat etat, std::optional<std::string> intention = "Relire")
{
    Seance::Instantane i;
    i.etat = etat;
    i.intention = std::move(intention);
    i.cycle = etat.cycle().value_or(0);
    i.cyclesPrevus = 4;
    i.tempsPrevuDeLaPhase = 1500;
    i.tempsDansLaPhase = 100;
    i.tempsRestant = 1400;
    return i;
}

TEST_F(CartesSeanceTest, LaCarteEnCoursPrendLeCielDeLaPauseHorsDuTravail)
{
    // Skies are held by address and compared by value below, so the Ciels functions must keep
    // returning references for this table to compile.
    const struct
    {
        Etat etat;
        const RozuriruveReverie::Ciel* ciel;
    } cas[] = {
        {Etat::travail(1), &Ciels::seance()},
        {Etat::suspendue(1), &Ciels::pause()},
        {Etat::pause(Seance::PauseGenre::longue, 4), &Ciels::pause()},
        {Etat::aucuneSeance(), &Ciels::seance()},
    };
    // One card goes through the whole table, so the order of the rows matters: it starts under the
    // session sky, moves to the pause sky, keeps it from suspended to long pause, then comes back.
    // A fresh card for each row would no longer test the change of sky.
    EncadreEnCours carte(instantane(Etat::travail(1)), orchestre().mascotte(), services(), 30, 54, {112, 78});
    Essai::montrer(carte, 392);
    for (const auto& c : cas) {
        carte.setInstantane(instantane(c.etat));
        EXPECT_EQ(carte.encadre().ciel(), *c.ciel) << c.etat;
        poser();
        // The content stays on screen through the change of sky, in the frame of the new one, across the width.
        EXPECT_TRUE(carte.temps().isVisible());
        EXPECT_TRUE(carte.encadre().cadre().isVisible());
        // The content has to be a child of the current sky's frame. Were it left in the previous
        // frame, it would stay behind with that frame.
        EXPECT_EQ(carte.encadre().contenu().parentWidget(), &carte.encadre().cadre());
        EXPECT_EQ(carte.encadre().contenu().width(), 392);
    }
}

TEST_F(CartesSeanceTest, SansHauteurMinimaleLHorlogeSuitLeTitre)
{
    // The two cards differ in the last argument, the minimum height: 0 here, 400 below. With 0 no
    // spacer is made and the card stays under 300; with 400 a spacer takes up the extra height.
    EncadreEnCours serree(instantane(Etat::travail(1), std::nullopt), orchestre().mascotte(), services(), 30, 54,
                          {112, 78}, 0);
    EncadreEnCours haute(instantane(Etat::travail(1)), orchestre().mascotte(), services(), 30, 54, {112, 78}, 400);
    Essai::montrer(serree, 392);
    Essai::montrer(haute, 392);
    EXPECT_FALSE(serree.aUnEspaceur());
    EXPECT_TRUE(haute.aUnEspaceur());
    EXPECT_GE(haute.height(), 400);
    EXPECT_LT(serree.height(), 300);
    // No intention: an empty title, no placeholder.
    EXPECT_EQ(serree.titre().texte(), "");
    // The clock may shrink to 0.6 of its size rather than be cut.
    EXPECT_EQ(serree.temps().minimumWidth(), std::ceil(serree.temps().sizeHint().width() * 0.6));
    // The title keeps a quarter of the mascot's width free on its right.
    EXPECT_LE(haute.titre().geometry().right(), 392 - 18 - 28 + 1);
}

// Builds a summary of 1500 s of focus, which the card shows as "25 min". The thoughts share one
// text but each gets its own random id, and a count of 0 leaves the list empty.
Seance::Bilan bilan(Seance::Aboutissement aboutissement, int decrochages, int pensees)
{
    Seance::Bilan b;
    b.intention = "Relire le chapitre";
    b.aboutissement = aboutissement;
    b.tempsConcentre = 1500;
    b.decrochages = decrochages;
    for (int i = 0; i < pensees; ++i)
        b.pensees.push_back({Fondation::Uuid::aleatoire(), "Idée", {}});
    return b;
}

TEST_F(CartesSeanceTest, LaCarteDuBilanDitSonAboutissementEtSesTroisChiffres)
{
    // French keeps the singular for 0 as well as for 1, so the first two rows expect "décrochage"
    // and "pensée", and the plural starts at 2. The last row uses different counts, 3 and 2, so
    // that swapped figures would be noticed.
    const struct
    {
        Seance::Aboutissement aboutissement;
        int decrochages;
        int pensees;
        const char* pastille;
        const char* motDecrochages;
        const char* motPensees;
    } cas[] = {
        {Seance::Aboutissement::terminee, 0, 0, "Séance terminée", "décrochage", "pensée"},
        {Seance::Aboutissement::inachevee, 1, 1, "Séance gardée", "décrochage", "pensée"},
        {Seance::Aboutissement::terminee, 3, 2, "Séance terminée", "décrochages", "pensées"},
    };
    for (const auto& c : cas) {
        EncadreBilan carte(bilan(c.aboutissement, c.decrochages, c.pensees), orchestre().mascotte(), services(), 30);
        EXPECT_EQ(carte.pastille().texte(), c.pastille);
        EXPECT_EQ(carte.titre().texte(), "Relire le chapitre");
        // The figures are read by position: focused time, then lapses, then thoughts. Changing
        // their order in the card breaks these indices.
        EXPECT_EQ(carte.chiffres()[0]->valeur().texte(), "25 min");
        EXPECT_EQ(carte.chiffres()[0]->legende().texte(), "concentrée");
        EXPECT_EQ(carte.chiffres()[1]->valeur().texte(), QString::number(c.decrochages));
        EXPECT_EQ(carte.chiffres()[1]->legende().texte(), c.motDecrochages);
        EXPECT_EQ(carte.chiffres()[2]->valeur().texte(), QString::number(c.pensees));
        EXPECT_EQ(carte.chiffres()[2]->legende().texte(), c.motPensees);
    }
}

TEST_F(CartesSeanceTest, UnAppuiDansLaBoiteDonneLeClavierAuChampEtEpaissitSonContour)
{
    QWidget fenetre;
    // A focusable widget made ahead of the card comes first in the tab chain, which gives the
    // focus a place other than the field. The test needs the field unfocused at the start,
    // otherwise the click would prove nothing.
    auto* premier = new QWidget(&fenetre);
    premier->setFocusPolicy(Qt::StrongFocus);
    auto* carte =
        new EncadreNouvelle(orchestre().mascotte(), services(), "Aucune séance aujourd'hui", 30, {76, 62}, &fenetre);
    auto* colonne = new QVBoxLayout(&fenetre);
    colonne->addWidget(premier);
    colonne->addWidget(carte);
    Essai::montrer(fenetre, 392);
    // The spy listens from before the click, so the single signal counted at the end also shows
    // that clicking in the box does not ask to start.
    QSignalSpy validations(carte, &EncadreNouvelle::valider);
    QWidget& boite = carte->boiteChamp();
    // Draws the box again at each call and reads the alpha of the middle pixel of its top edge. A
    // thicker, more opaque outline raises that alpha, so the value at rest has to be read before
    // the click.
    const auto bord = [&] { return qAlpha(Essai::rendu(boite).pixel(boite.width() / 2, 0)); };
    const int auRepos = bord();
    EXPECT_FALSE(carte->champ().hasFocus());

    // In the box's padding, left of the pencil.
    QTest::mouseClick(&boite, Qt::LeftButton, {}, QPoint(4, boite.height() / 2));
    EXPECT_TRUE(carte->champ().hasFocus());
    poser();
    EXPECT_GT(bord(), auRepos);
    EXPECT_EQ(EncadreNouvelle::bord(true).epaisseur, 1.5);
    EXPECT_EQ(EncadreNouvelle::bord(true).opacite, 0.4);
    EXPECT_EQ(EncadreNouvelle::bord(false).epaisseur, 1);
    EXPECT_EQ(EncadreNouvelle::bord(false).opacite, 0.14);

    // Return asks to start once; the card does not look at the text.
    QTest::keyClick(&carte->champ(), Qt::Key_Return);
    EXPECT_EQ(validations.size(), 1);
    EXPECT_EQ(carte->pastille().texte(), "Aucune séance aujourd'hui");
}

TEST_F(CartesSeanceTest, ChaqueCarteMontreLaMascotteVivanteDuCoordinateur)
{
    EncadreNouvelle nouvelle(orchestre().mascotte(), services(), "", 30, {76, 62});
    EncadreEnCours enCours(instantane(Etat::travail(1)), orchestre().mascotte(), services(), 30, 54, {112, 78});
    // The variable cannot be called bilan: the name would hide the helper function inside its own
    // initializer.
    EncadreBilan bilanCarte(bilan(Seance::Aboutissement::terminee, 0, 0), orchestre().mascotte(), services(), 30);
    // The first two sizes are the ones given to the constructors above. The summary card takes no
    // size and settles on 72 by 60 by itself.
    const struct
    {
        EmplacementMascotte* place;
        QSize taille;
    } cas[] = {{&nouvelle.mascotte(), {76, 62}}, {&enCours.mascotte(), {112, 78}}, {&bilanCarte.mascotte(), {72, 60}}};
    for (const auto& c : cas) {
        EXPECT_EQ(c.place->size(), c.taille);
        // The cast fails for a null view as well as for a view of another class, so this one check
        // covers both.
        ASSERT_NE(dynamic_cast<VueMascotte*>(c.place->vue()), nullptr);
    }
    // Of the three cards just this one is shown, and time then moves half a second, enough for its
    // view to have drawn at least one image at the full size of its place.
    Essai::montrer(enCours, 392);
    auto* vue = dynamic_cast<VueMascotte*>(enCours.mascotte().vue());
    avancer(0.5);
    EXPECT_GT(vue->nombreDImages(), 0);
    EXPECT_EQ(vue->size(), QSize(112, 78));
    // Without a desktop, the place stays empty.
    ServicesPanneau sansBureau = services();
    sansBureau.bureau = nullptr;
    EncadreBilan vide(bilan(Seance::Aboutissement::terminee, 0, 0), orchestre().mascotte(), sansBureau, 30);
    EXPECT_EQ(vide.mascotte().vue(), nullptr);
}

} // namespace
