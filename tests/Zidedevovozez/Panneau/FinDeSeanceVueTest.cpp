/*
 * Runs real sessions through the orchestrator and checks the face shown at their end: the list of
 * thoughts, the answer field and the two ways out, save and skip. Leaving by either way clears the
 * pending summary, and the journal then tells which line was kept. Several tests chain sessions on
 * one bench, so they leave each summary before ending the next session.
 */
#include "Zidedevovozez/Panneau/FinDeSeanceVue.hpp"

#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/ChampLignes.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QTest>
#include <memory>

using namespace Zidedevovozez;

namespace {

// finir() has to keep its order: thoughts are noted while the session runs, and the summary exists
// once terminer() has been called. The view it returns works on the bench's own orchestrator, so
// saving or skipping in it changes what the later checks read.
class FinDeSeanceVueTest : public Essai::BancPanneau
{
protected:
    /// Ends a session of 301 s holding `pensees` thoughts, and shows its summary's face.
    std::unique_ptr<FinDeSeanceVue> finir(int pensees)
    {
        orchestre().lancer("Relire le chapitre");
        for (int i = 1; i <= pensees; ++i)
            orchestre().noter("Idée " + std::to_string(i));
        avancer(301);
        orchestre().terminer();
        EXPECT_TRUE(orchestre().bilanAMontrer().has_value());
        auto vue = std::make_unique<FinDeSeanceVue>(*orchestre().bilanAMontrer(), orchestre(), services());
        Essai::montrer(*vue, 392);
        poser();
        return vue;
    }
    /// The line stored with the last session of the day.
    std::optional<std::string> ligneEnregistree() { return moteur().journal().seancesDuJour().back().ceQueJaiFait; }
};

TEST_F(FinDeSeanceVueTest, CinqPenseesAuPlusPuisCeQuiResteDansAujourdhui)
{
    // Five lines at most, then a count of the others: 6 - 5 = 1 takes the singular "autre", 7 - 5
    // = 2 the plural. A null rest means that no such label is created, and without thoughts the
    // card itself is absent.
    const struct
    {
        int pensees;
        bool carte;
        int lignes;
        const char* reste;
    } cas[] = {{0, false, 0, nullptr},
               {5, true, 5, nullptr},
               {6, true, 5, "et 1 autre, dans Aujourd'hui"},
               {7, true, 5, "et 2 autres, dans Aujourd'hui"},
               {12, true, 5, "et 7 autres, dans Aujourd'hui"}};
    for (const auto& c : cas) {
        // Adds the number of thoughts to failure messages, which the comparisons below would not
        // give.
        SCOPED_TRACE(c.pensees);
        auto vue = finir(c.pensees);
        EXPECT_EQ(vue->cartePensees() != nullptr, c.carte);
        // An assertion rather than an expectation, since the loop below indexes this list up to
        // the expected count.
        ASSERT_EQ(static_cast<int>(vue->lignes().size()), c.lignes);
        // In the order they were noted, shown as they were written.
        for (int i = 0; i < c.lignes; ++i)
            EXPECT_EQ(vue->lignes()[static_cast<std::size_t>(i)]->texte().toStdString(),
                      "Idée " + std::to_string(i + 1));
        if (c.reste != nullptr) {
            ASSERT_NE(vue->reste(), nullptr);
            EXPECT_EQ(vue->reste()->texte(), c.reste);
        } else {
            EXPECT_EQ(vue->reste(), nullptr);
        }
        // Leaves this summary so that the next turn can start and end a session of its own.
        vue->passer();
    }
    EXPECT_EQ(FinDeSeanceVue::lignesDePensees(3), 3);
    EXPECT_EQ(FinDeSeanceVue::lignesDePensees(40), 5);
}

TEST_F(FinDeSeanceVueTest, EnregistrerDonneLaLigneTelleQuelleEtPasserNeGardeRien)
{
    auto vue = finir(0);
    vue->reponse().setTexte("  J'ai relu deux sections  ");
    QTest::mouseClick(&vue->boutonEnregistrer(), Qt::LeftButton);
    EXPECT_FALSE(orchestre().bilanAMontrer().has_value());
    // The outer spaces are gone from the stored line; the words inside are unchanged.
    EXPECT_EQ(ligneEnregistree(), "J'ai relu deux sections");

    // finir() completes before the assignment destroys the previous view, so the old face is still
    // alive while the next session runs and ends.
    vue = finir(0);
    Essai::taper(vue->reponse(), "Écrit l'introduction");
    QTest::keyClick(&vue->reponse(), Qt::Key_Return);
    EXPECT_FALSE(orchestre().bilanAMontrer().has_value());
    EXPECT_EQ(ligneEnregistree(), "Écrit l'introduction");

    vue = finir(0);
    vue->reponse().setTexte("   ");
    QTest::mouseClick(&vue->boutonEnregistrer(), Qt::LeftButton);
    EXPECT_FALSE(orchestre().bilanAMontrer().has_value());
    // An answer made of spaces is stored as no line at all, not as an empty one.
    EXPECT_EQ(ligneEnregistree(), std::nullopt);

    vue = finir(0);
    vue->reponse().setTexte("Rien de plus");
    QTest::mouseClick(&vue->boutonPasser(), Qt::LeftButton);
    EXPECT_FALSE(orchestre().bilanAMontrer().has_value());
    // Skipping drops even a text already typed.
    EXPECT_EQ(ligneEnregistree(), std::nullopt);
    // The sessions themselves are recorded whatever the way out: four were ended above, two of
    // them without a line.
    EXPECT_EQ(moteur().journal().seancesDuJour().size(), 4u);
}

TEST_F(FinDeSeanceVueTest, LeChampDeReponseGranditJusquATroisLignesPuisDefile)
{
    auto vue = finir(0);
    ChampLignes& champ = vue->reponse();
    // An empty field already has the height of one line. The height then follows the text up to
    // three lines, so the five-line text below gets the height of three.
    const int une = champ.heightForWidth(300);
    EXPECT_EQ(une, champ.hauteurLignes(1));
    champ.setTexte("Une\nDeux");
    EXPECT_EQ(champ.heightForWidth(300), champ.hauteurLignes(2));
    champ.setTexte("Une\nDeux\nTrois\nQuatre\nCinq");
    EXPECT_EQ(champ.heightForWidth(300), champ.hauteurLignes(3));
    // Shift+Return starts a line instead of saving.
    champ.setTexte("Une");
    QTest::keyClick(&champ, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(champ.texte(), "Une\n");
    // The summary still pending shows that the key press did not save.
    EXPECT_TRUE(orchestre().bilanAMontrer().has_value());
}

} // namespace
