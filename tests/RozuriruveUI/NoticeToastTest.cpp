#include "RozuriruveUI/NoticeToast.hpp"

#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

/// What lies under a toast in its host: a gradient, which remembers where it was asked to paint.
class FondEspion : public QWidget
{
public:
    QRegion peint;
    int peintures = 0;

protected:
    void paintEvent(QPaintEvent* evenement) override
    {
        ++peintures;
        peint += evenement->region();
        QPainter peintre(this);
        QLinearGradient degrade(0, 0, width(), height());
        degrade.setColorAt(0, QColor(0xD6E4F7));
        degrade.setColorAt(1, QColor(0xF7E3D9));
        peintre.fillRect(rect(), degrade);
    }
};

/// Counts the paint events a widget receives.
class CompteurPeintures : public QObject
{
public:
    explicit CompteurPeintures(QWidget& widget) { widget.installEventFilter(this); }
    int peintures = 0;

protected:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint) ++peintures;
        return false;
    }
};

/// The window as the screen shows it: what its repaints left in its backing store.
QImage aLEcran(QWidget& fenetre)
{
    return fenetre.screen()->grabWindow(fenetre.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
}

/// The largest difference of one channel between two pictures of one size (256 when their sizes differ).
int ecartMaximal(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 256;
    int ecart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            ecart = std::max({ecart, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return ecart;
}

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
    /// Moves the toast onto `fond`, along its bottom edge as a panel lays it over its content, and shows it; the
    /// toast's height.
    int poserSur(QWidget& fond)
    {
        toast_->setParent(&fond);
        const int hauteur = toast_->sizeHint().height();
        fond.resize(640, hauteur + 60);
        toast_->setGeometry(10, fond.height() - hauteur, 620, hauteur);
        fond.show();
        fond.activateWindow();
        disposer();
        return hauteur;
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

TEST_F(NoticeToastTest, CacheQuandSaFenetreRedevientActiveIlLeSaitEnSeMontrant)
{
    // As a panel's content hidden with its minimised window: the window's activation reaches only shown children.
    QWidget autre;
    montrer();
    autre.show();
    autre.activateWindow();
    disposer();
    toast_->hide();
    fenetre_.activateWindow();
    disposer();
    ASSERT_TRUE(fenetre_.isActiveWindow());
    toast_->show();
    disposer();
    notices_.info("A");
    avancer(1);
    EXPECT_TRUE(toast_->model().shown()) << "a notice waits for an activation that already came";
}

TEST_F(NoticeToastTest, EnPlaceUneImageDeLaBulleNeRepeintQueSonRectangleEtLaisseLaMemeImageQuUnRepeintComplet)
{
    FondEspion fond;
    poserSur(fond);
    notices_.info("Rizaz activé", "Les notifications attendront.");
    avancer(1.5);
    disposer();
    ASSERT_EQ(toast_->presentation(), 1);

    Bulle& bulle = toast_->bubble();
    ASSERT_NE(bulle.graphicsEffect(), nullptr);
    const QRect zone = bulle.graphicsEffect()->boundingRect().toAlignedRect().translated(bulle.mapTo(&fond, QPoint()));
    const QRect capsule = toast_->capsule().geometry().translated(toast_->pos());
    fond.peint = QRegion();
    CompteurPeintures titre(toast_->titleText()), fermer(toast_->closeButton());
    // The eyes set off towards the left: frames of their movement.
    bulle.setLookAt(QPointF(-1, 0.3));
    for (int image = 0; image < 9; ++image) {
        avancer(1.0 / 60);
        disposer();
    }
    ASSERT_TRUE(bulle.gazeMoving());
    EXPECT_FALSE(fond.peint.isEmpty()) << "the frames were painted";
    // Neither the rest of the capsule nor what lies under it is drawn again.
    EXPECT_EQ(titre.peintures, 0);
    EXPECT_EQ(fermer.peintures, 0);
    EXPECT_TRUE(fond.peint.subtracted(zone).isEmpty())
        << "painted " << fond.peint.boundingRect().width() << "x" << fond.peint.boundingRect().height()
        << " for a bubble of " << zone.width() << "x" << zone.height() << " in a capsule of " << capsule.width() << "x"
        << capsule.height();

    const QImage partielle = aLEcran(fond);
    fond.repaint();
    const QImage complete = aLEcran(fond);
    ASSERT_FALSE(complete.isNull());
    // An antialiased edge cut by a smaller clip may round one level apart; nothing more.
    EXPECT_LE(ecartMaximal(partielle, complete), 1);
    Essai::enregistrer(complete, "notice-bulle-en-mouvement");
}

TEST_F(NoticeToastTest, TombeeRienNeSeRepeintPlusEtLaBulleNeVitPlusJusquALaNoticeSuivante)
{
    FondEspion fond;
    const int hauteur = poserSur(fond);
    notices_.info("Rizaz activé");
    avancer(1.5);
    QTest::mouseClick(&toast_->closeButton(), Qt::LeftButton, {}, toast_->closeButton().rect().center());
    avancer(1.5);
    disposer();
    ASSERT_EQ(toast_->presentation(), 0);
    EXPECT_EQ(toast_->height(), hauteur) << "it keeps its room";

    // A glance under way when it fell may end out of sight.
    avancer(0.5);
    disposer();
    // Several blinks and glances would fall in these 12 s if the bubble still lived out of sight.
    const int peintures = fond.peintures;
    const QPointF regard = toast_->bubble().gaze();
    for (int i = 0; i < 120; ++i) {
        avancer(0.1);
        disposer();
    }
    EXPECT_EQ(fond.peintures, peintures);
    EXPECT_EQ(toast_->bubble().gaze(), regard);

    notices_.info("Encore");
    avancer(1.5);
    disposer();
    EXPECT_EQ(toast_->presentation(), 1);
    EXPECT_TRUE(toast_->bubble().isVisible());
    EXPECT_GT(fond.peintures, peintures);
}

} // namespace
