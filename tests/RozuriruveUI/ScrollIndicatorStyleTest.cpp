#include "RozuriruveUI/ScrollIndicatorStyle.hpp"

#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <optional>

using namespace RozuriruveUI;
using Style = ScrollIndicatorStyle;

namespace {

/// A scroll area of 200 × 300 over a flat grey, its content `hauteur` high, with the indicator installed.
class ScrollIndicatorStyleTest : public Essai::TestKit
{
protected:
    void SetUp() override
    {
        neutres_ = Tokens::neutres();
        Tokens::installerBrume();
    }
    void TearDown() override
    {
        Plateforme::Apparence::partagee().forcerSombre(std::nullopt);
        Tokens::neutres() = neutres_;
    }

    QScrollArea& zone(int hauteur)
    {
        fenetre_ = std::make_unique<QWidget>();
        fenetre_->resize(largeur, hauteurZone);
        auto* zone = new QScrollArea(fenetre_.get());
        zone->setFrameShape(QFrame::NoFrame);
        zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zone->setWidgetResizable(true);
        zone->viewport()->setAutoFillBackground(false);
        contenu_ = new QWidget;
        contenu_->setFixedHeight(hauteur);
        zone->setWidget(contenu_);
        contenu_->setAutoFillBackground(false);
        Style::install(*zone);
        zone->setGeometry(0, 0, largeur, hauteurZone);
        fenetre_->move(100, 100);
        fenetre_->show();
        Essai::traiterEvenements();
        zone_ = zone;
        return *zone;
    }
    QScrollBar& barre() { return *zone_->verticalScrollBar(); }
    /// The window over a flat grey: only the indicator paints anything.
    QImage image()
    {
        QImage image(fenetre_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(gris);
        fenetre_->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    /// The rows of column `x` whose colour is not the grey: the thumb's extent, ends included.
    static std::pair<int, int> lignesPeintes(const QImage& image, int x)
    {
        int haut = -1;
        int bas = -1;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != gris) {
                if (haut < 0) haut = y;
                bas = y;
            }
        return {haut, bas};
    }
    /// The columns of row `y` whose colour is not the grey.
    static int largeurPeinte(const QImage& image, int y)
    {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) != gris ? 1 : 0;
        return n;
    }
    /// `couleur` laid over the grey at its own opacity.
    static QColor surGris(const QColor& couleur)
    {
        const double a = couleur.alphaF();
        auto canal = [a](int c, int g) { return static_cast<int>(std::lround(c * a + g * (1 - a))); };
        return {canal(couleur.red(), gris.red()), canal(couleur.green(), gris.green()),
                canal(couleur.blue(), gris.blue())};
    }
    static void presque(const QColor& vu, const QColor& attendu, const char* quoi)
    {
        EXPECT_NEAR(vu.red(), attendu.red(), 2) << quoi;
        EXPECT_NEAR(vu.green(), attendu.green(), 2) << quoi;
        EXPECT_NEAR(vu.blue(), attendu.blue(), 2) << quoi;
    }

    static constexpr int largeur = 200;
    static constexpr int hauteurZone = 300;
    /// Where the resting thumb is painted: its middle column.
    static constexpr int colonnePouce = largeur - static_cast<int>(Style::edgeInset + Style::thumbWidth / 2);
    static inline const QColor gris{0x80, 0x80, 0x80};

    std::optional<Tokens::Neutres> neutres_;
    std::unique_ptr<QWidget> fenetre_;
    QScrollArea* zone_ = nullptr;
    QWidget* contenu_ = nullptr;
};

TEST_F(ScrollIndicatorStyleTest, LaBarreSePoseSurLeContenuSansFlechesNiPiste)
{
    QScrollArea& z = zone(900);
    // Over the content's right edge: the content keeps the area's whole width.
    ASSERT_TRUE(barre().isVisible());
    EXPECT_EQ(z.viewport()->width(), largeur);
    EXPECT_EQ(contenu_->width(), largeur);
    EXPECT_EQ(barre().mapTo(&z, QPoint()).x(), largeur - Style::extent);
    EXPECT_EQ(barre().width(), Style::extent);

    // Only the thumb is painted: no arrows at the ends, no track below, nothing left of the thumb.
    const QImage pret = image();
    Essai::enregistrer(pret, "indicateur-defilement-clair");
    const auto [haut, bas] = lignesPeintes(pret, colonnePouce);
    EXPECT_EQ(haut, Style::endInset);
    // The thumb shows the visible share of the course: 300 of 900 on 294 pixels.
    EXPECT_NEAR(bas - haut + 1, 98, 1);
    EXPECT_EQ(largeurPeinte(pret, 50), static_cast<int>(Style::thumbWidth));
    EXPECT_EQ(largeurPeinte(pret, hauteurZone - 10), 0);
    EXPECT_EQ(pret.pixelColor(largeur - 1, 50), gris);
    EXPECT_EQ(pret.pixelColor(largeur - Style::extent, 50), gris);

    // At the end of the course, the thumb stops short of the bar's end.
    barre().setValue(barre().maximum());
    EXPECT_EQ(lignesPeintes(image(), colonnePouce).second, hauteurZone - 1 - Style::endInset);

    // A very long content keeps a thumb that can be caught.
    zone(60000);
    const auto [h, b] = lignesPeintes(image(), colonnePouce);
    EXPECT_EQ(b - h + 1, Style::minimumThumbLength);
}

TEST_F(ScrollIndicatorStyleTest, LePouceSuitLApparenceDeSaPortee)
{
    // Light: the ink's light side, translucent, darkens the grey; in a dark scope its dark side lightens it.
    zone(900);
    const QColor clair = image().pixelColor(colonnePouce, 60);
    presque(clair, surGris(Style::color(false).pour(false)), "clair");
    EXPECT_LT(clair.lightness(), gris.lightness() - 30);

    Plateforme::Apparence::forcerSombre(*fenetre_);
    const QImage portee = image();
    Essai::enregistrer(portee, "indicateur-defilement-sombre");
    const QColor sombre = portee.pixelColor(colonnePouce, 60);
    presque(sombre, surGris(Style::color(false).pour(true)), "sombre");
    EXPECT_GT(sombre.lightness(), gris.lightness() + 30);

    // The application's own appearance counts where no scope says otherwise.
    Plateforme::Apparence::forcerSombre(*fenetre_, false);
    Plateforme::Apparence::partagee().forcerSombre(true);
    presque(image().pixelColor(colonnePouce, 60), sombre, "application sombre");
}

TEST_F(ScrollIndicatorStyleTest, LePouceSElargitEtSAffirmeSousLePointeur)
{
    zone(900);
    const QColor repos = image().pixelColor(colonnePouce, 60);
    // The pointer itself moves there: Qt tells the bar it is under it.
    QTest::mouseMove(&barre(), QPoint(Style::extent / 2, 200));
    Essai::traiterEvenements();
    ASSERT_TRUE(barre().underMouse());
    const QImage survol = image();
    EXPECT_EQ(largeurPeinte(survol, 50), static_cast<int>(Style::activeThumbWidth));
    // Still against the outer edge, and more opaque.
    EXPECT_EQ(survol.pixelColor(largeur - static_cast<int>(Style::edgeInset), 50), gris);
    EXPECT_NE(survol.pixelColor(largeur - 1 - static_cast<int>(Style::edgeInset), 50), gris);
    presque(survol.pixelColor(colonnePouce, 60), surGris(Style::color(true).pour(false)), "survol");
    EXPECT_LT(survol.pixelColor(colonnePouce, 60).lightness(), repos.lightness());

    // Leaving the bar brings the resting thumb back.
    QTest::mouseMove(fenetre_.get(), QPoint(20, 20));
    Essai::traiterEvenements();
    EXPECT_EQ(largeurPeinte(image(), 50), static_cast<int>(Style::thumbWidth));
}

TEST_F(ScrollIndicatorStyleTest, LaMoletteLePouceLaPisteEtLeClavierFontDefiler)
{
    QScrollArea& z = zone(900);
    const int maximum = barre().maximum();
    ASSERT_EQ(maximum, 600);
    auto suit = [&] { EXPECT_EQ(contenu_->y(), -barre().value()); };

    // The wheel over the content.
    const QPointF centre(100, 150);
    QWheelEvent molette(centre, z.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(z.viewport(), &molette);
    EXPECT_GT(barre().value(), 0);
    suit();

    // Dragging the thumb, caught anywhere across the bar's width, even beside the painted thumb: 49 pixels of
    // the 196 the thumb travels is a quarter of the way.
    barre().setValue(0);
    QTest::mousePress(&barre(), Qt::LeftButton, {}, QPoint(1, 40));
    QTest::mouseMove(&barre(), QPoint(1, 89));
    QTest::mouseRelease(&barre(), Qt::LeftButton, {}, QPoint(1, 89));
    EXPECT_NEAR(barre().value(), maximum / 4, 4);
    suit();

    // A click on the course below the thumb turns a page; the ends of the bar hold no arrow that steps.
    barre().setValue(0);
    QTest::mouseClick(&barre(), Qt::LeftButton, {}, QPoint(7, 250));
    EXPECT_EQ(barre().value(), barre().pageStep());
    QTest::mouseClick(&barre(), Qt::LeftButton, {}, QPoint(7, hauteurZone - 1));
    QTest::mouseClick(&barre(), Qt::LeftButton, {}, QPoint(7, 0));
    EXPECT_EQ(barre().value(), barre().pageStep());
    suit();

    // Keys on the area.
    barre().setValue(0);
    QTest::keyClick(&z, Qt::Key_PageDown);
    EXPECT_EQ(barre().value(), barre().pageStep());
    QTest::keyClick(&z, Qt::Key_Up);
    EXPECT_EQ(barre().value(), barre().pageStep() - barre().singleStep());
    suit();
}

TEST_F(ScrollIndicatorStyleTest, SansRienADefilerNiBarreNiPouce)
{
    QScrollArea& z = zone(250);
    EXPECT_FALSE(barre().isVisible());
    EXPECT_EQ(z.viewport()->width(), largeur);
    EXPECT_EQ(lignesPeintes(image(), colonnePouce).first, -1);
    // The content grows: the thumb shows over it without narrowing it.
    contenu_->setFixedHeight(600);
    Essai::traiterEvenements();
    EXPECT_TRUE(barre().isVisible());
    EXPECT_EQ(contenu_->width(), largeur);
    EXPECT_NE(lignesPeintes(image(), colonnePouce).first, -1);
}

} // namespace
