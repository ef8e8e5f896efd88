#include "RozuriruveUI/NoticeToast.hpp"

#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

/// A toast in a window of its own, on its own queue, clocks and appearance; reveals are recorded.
class NoticeToastTest : public Essai::TestKit
{
protected:
    void SetUp() override
    {
        Tokens::installerBrume();
        toast_ = new NoticeToast({notices_,
                                  {environnement(), pointeur_, Essai::aleatoireGraine(1)},
                                  [this](const std::filesystem::path& p) { reveles_.push_back(p); }});
        auto* boite = new QVBoxLayout(&fenetre_);
        boite->addWidget(toast_, 0, Qt::AlignLeft);
        boite->addStretch(1);
        fenetre_.resize(640, 200);
    }
    void montrer()
    {
        fenetre_.show();
        disposer();
    }
    static void disposer()
    {
        for (int tour = 0; tour < 6; ++tour)
            Essai::traiterEvenements();
    }
    /// A pixel of the capsule's outline, halfway along its top edge.
    QColor bord()
    {
        const QImage image = Essai::rendu(fenetre_);
        const QRect capsule = toast_->capsule().geometry().translated(toast_->pos());
        const int bande = capsule.height() - toast_->capsule().layout()->contentsRect().height() -
                          2 * 10; // the band above the capsule, past its padding
        return Essai::couleurDominante(image, QRect(capsule.center().x() - 2, capsule.top() + bande, 5, 1));
    }

    QWidget fenetre_;
    NoticeToast* toast_ = nullptr;
    Notices notices_;
    Essai::PointeurFixe pointeur_;
    std::vector<std::filesystem::path> reveles_;
};

TEST_F(NoticeToastTest, UnSuccesAvecFichierMontreSonDetailEtSaPiluleQuiReveleLeFichier)
{
    notices_.success("Séance enregistrée", "Ajoutée au journal du jour.", std::filesystem::path("/tmp/j.json"));
    montrer();
    avancer(1.5);
    disposer();
    EXPECT_EQ(toast_->presentation(), 1);
    EXPECT_EQ(toast_->titleText().texte(), "Séance enregistrée");
    EXPECT_TRUE(toast_->detailText().isVisible());
    ASSERT_TRUE(toast_->revealButton().isVisible());
    EXPECT_EQ(toast_->revealButton().text(), "Afficher");
    EXPECT_EQ(toast_->closeButton().accessibleName(), "Fermer");
    QTest::mouseClick(&toast_->revealButton(), Qt::LeftButton, {}, toast_->revealButton().rect().center());
    EXPECT_EQ(reveles_, (std::vector<std::filesystem::path>{"/tmp/j.json"}));
    // Revealing does not hide the toast.
    EXPECT_TRUE(toast_->model().shown());
    EXPECT_EQ(bord(), Color::brandAccent().pour(false));
    Essai::enregistrer(Essai::rendu(fenetre_), "notice-succes");
    // The bubble hops into hearts 0.25 s after a success shows.
    EXPECT_EQ(toast_->bubble().mood(), Bulle::Mood::love);
}

TEST_F(NoticeToastTest, UneErreurEstBordeeDeRougeEtUneNoticeSansDetailNiFichierNeLesMontrePas)
{
    notices_.error("Le son n'a pas pu démarrer.");
    montrer();
    avancer(1.5);
    disposer();
    EXPECT_FALSE(toast_->detailText().isVisible());
    EXPECT_FALSE(toast_->revealButton().isVisible());
    EXPECT_EQ(bord(), Color::danger().pour(false));
    EXPECT_EQ(toast_->bubble().mood(), Bulle::Mood::normal);
}

TEST_F(NoticeToastTest, FermerLeFaitTomberEtIlNePrendPlusLesClics)
{
    notices_.info("Rizaz activé");
    montrer();
    avancer(1.5);
    EXPECT_FALSE(toast_->capsule().testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(&toast_->closeButton(), Qt::LeftButton, {}, toast_->closeButton().rect().center());
    EXPECT_FALSE(toast_->model().shown());
    EXPECT_TRUE(toast_->capsule().testAttribute(Qt::WA_TransparentForMouseEvents));
    avancer(0.1);
    EXPECT_GT(toast_->presentation(), 0);
    EXPECT_LT(toast_->presentation(), 1);
    avancer(1.5);
    EXPECT_EQ(toast_->presentation(), 0);
    // Hidden, it keeps its place in the layout.
    EXPECT_GT(toast_->height(), 0);
    EXPECT_TRUE(toast_->isVisible());
}

TEST_F(NoticeToastTest, SousMouvementReduitIlGlisseEnUneSortieDouceDe015s)
{
    apparence_.forcerReduction(true);
    notices_.info("Rizaz activé");
    montrer();
    avancer(0.1);
    const double enRoute = toast_->presentation();
    EXPECT_GT(enRoute, 0);
    EXPECT_LT(enRoute, 1);
    avancer(0.06);
    EXPECT_EQ(toast_->presentation(), 1);

    const auto cache = NoticeToast::presentationPour(0);
    EXPECT_EQ(cache.decalage, 164);
    EXPECT_EQ(cache.echelle, 0.8);
    EXPECT_EQ(cache.opacite, 0);
    const auto montre = NoticeToast::presentationPour(1);
    EXPECT_EQ(montre.decalage, 0);
    EXPECT_EQ(montre.echelle, 1);
    EXPECT_EQ(montre.opacite, 1);
}

TEST_F(NoticeToastTest, RienNeSeMontreTantQueSaFenetreNEstPasActive)
{
    QWidget autre;
    montrer();
    autre.show();
    autre.activateWindow();
    disposer();
    ASSERT_FALSE(fenetre_.isActiveWindow());
    notices_.info("A");
    avancer(1);
    EXPECT_FALSE(toast_->model().shown());
    fenetre_.activateWindow();
    disposer();
    EXPECT_TRUE(toast_->model().shown());
    EXPECT_EQ(toast_->titleText().texte(), "A");
}

} // namespace
