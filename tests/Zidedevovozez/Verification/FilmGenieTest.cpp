#include "Zidedevovozez/Verification/FilmGenie.hpp"

#include "Zidedevovozez/Fenetres/CalquesGenie.hpp"
#include "Zidedevovozez/Fenetres/VueGenieQt.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace Zidedevovozez;
using namespace Zidedevovozez::Verification;
using Fondation::Rectangle;

namespace {

/// The window's picture: a panel of two colours, its top half blue and its bottom half orange, so that an upside
/// down or misplaced picture shows.
QImage panneauEssai()
{
    QImage image(436, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x2050c0));
    QPainter peintre(&image);
    peintre.fillRect(0, 250, 436, 250, QColor(0xe08020));
    return image;
}

/// The pixel at (x, y) of the stage, y up.
QColor pixel(const QImage& image, double x, double y)
{
    return image.pixelColor(static_cast<int>(x), image.height() - 1 - static_cast<int>(y));
}

/// Mean absolute difference per channel over the pixels of `a` and `b` outside `exclus` (stage points, y up).
double ecartMoyen(const QImage& a, const QImage& b, const std::vector<Rectangle>& exclus)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double somme = 0;
    long n = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const double sy = x.height() - 1 - j;
            bool dehors = true;
            for (const Rectangle& r : exclus)
                if (i >= r.minX() && i < r.maxX() && sy >= r.minY() && sy < r.maxY()) dehors = false;
            if (!dehors) continue;
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            somme += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            n += 3;
        }
    return n ? somme / n : 0;
}

} // namespace

TEST(DessinerBureau, BureauEncocheEtFenetreEnNoirLeBasEnBas)
{
    VueGenieQt vue(modeleDuFilm(Scene::fenetrePanneau, lesSens[0], false), QImage(), false);
    QImage image(1512, 982, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    EXPECT_TRUE(dessinerBureau(peintre, QRectF(0, 0, 1512, 982), Rectangle{100, 100, 50, 40}, vue));
    peintre.end();
    const QColor bureau = Scene::couleurBureau().rgb();
    EXPECT_EQ(pixel(image, 5, 5), bureau);
    // The notch hangs from the top (y up): a missing flip would paint it at the bottom.
    EXPECT_EQ(pixel(image, 750, 975), QColor(Qt::black));
    EXPECT_EQ(pixel(image, 750, 5), bureau);
    // Its lower corners are rounded: the corner pixel itself stays the desktop's.
    EXPECT_EQ(pixel(image, 664, 950), bureau);
    EXPECT_EQ(pixel(image, 125, 120), QColor(Qt::black));
    EXPECT_EQ(pixel(image, 125, 160), bureau);
}

TEST(FilmGenie, ImageZeroMontreLePanneauALaPlaceDeLaFenetre)
{
    const QImage panneau = panneauEssai();
    const QImage debut = imageComposee(panneau, lesSens[0], 0);
    ASSERT_EQ(debut.size(), QSize(1512, 982));
    const Rectangle& f = Scene::fenetrePanneau;
    // Upright: the picture's top (blue) at the window's top, on screen.
    EXPECT_EQ(pixel(debut, f.midX(), f.maxY() - 60), QColor(0x2050c0));
    EXPECT_EQ(pixel(debut, f.midX(), f.minY() + 60), QColor(0xe08020));
    EXPECT_EQ(pixel(debut, f.minX() - 20, f.midY()), QColor(Scene::couleurBureau().rgb()));
    // The target is drawn black, the wing's place.
    EXPECT_EQ(pixel(debut, Scene::cible.midX(), Scene::cible.midY()), QColor(Qt::black));
    Essai::enregistrer(debut, "verification-genie-0-00");

    // At the end of a pour in, the drop has gone into the target: nothing of the panel is left.
    const QImage fin = imageComposee(panneau, lesSens[0], etapesParSens);
    EXPECT_EQ(pixel(fin, f.midX(), f.midY()), QColor(Scene::couleurBureau().rgb()));
    Essai::enregistrer(imageComposee(panneau, lesSens[0], 12), "verification-genie-0-12");
    Essai::enregistrer(imageComposee(panneau, lesSens[1], 12), "verification-genie-1-12");
}

TEST(FilmGenie, CalquesAccordesAuDessinCompose)
{
    const QImage panneau = panneauEssai();
    for (const Sens& sens : lesSens)
        for (const int n : etapesCalques) {
            SCOPED_TRACE(testing::Message() << sens.numero << "-" << n);
            const VueGenie modele = modeleDuFilm(Scene::fenetrePanneau, sens, false);
            const double t = tempsEtape(sens, n);
            QImage compose(1512, 982, QImage::Format_ARGB32_Premultiplied), calques = compose;
            compose.fill(Scene::couleurBureau());
            calques.fill(Scene::couleurBureau());
            {
                QPainter p(&compose);
                VueGenieQt::dessiner(p, modele, panneau, false, t, 982);
            }
            {
                CalquesGenie c;
                c.poser(modele, true, false, t, 982);
                QPainter p(&calques);
                c.composer(p, panneau);
            }
            EXPECT_LT(ecartMoyen(compose, calques, {}), 0.5);
            if (n == 10) {
                Essai::enregistrer(calques, "verification-calques-" + std::to_string(sens.numero) + "-10");
                Essai::enregistrer(compose, "verification-compose-" + std::to_string(sens.numero) + "-10");
            }
        }
}

TEST(FilmGenie, CalquesSousMouvementReduitEtSansImage)
{
    const VueGenie modele = modeleDuFilm(Scene::fenetrePanneau, lesSens[1], false);
    CalquesGenie c;
    c.poser(modele, true, true, modele.duree / 2, 982);
    EXPECT_FALSE(c.masque.actif);
    EXPECT_FALSE(c.calqueGelee.visible);
    EXPECT_NEAR(c.calqueImage.opacite, 0.5, 1e-9); // a pour out fades in
    // Half faded in place: the same as the one-drawing road.
    const QImage panneau = panneauEssai();
    QImage a(1512, 982, QImage::Format_ARGB32_Premultiplied), b = a;
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        QPainter p(&a);
        VueGenieQt::dessiner(p, modele, panneau, true, modele.duree / 2, 982);
    }
    {
        QPainter p(&b);
        c.composer(p, panneau);
    }
    EXPECT_LT(ecartMoyen(a, b, {}), 0.5);

    c.poser(VueGenie{}, true, false, 0.1, 982);
    EXPECT_EQ(c.conteneur.opacite, 0);
    c.poser(modele, false, false, 0, 982);
    EXPECT_FALSE(c.calqueImage.visible);
}

TEST(FilmGenie, RapportDeContact)
{
    EXPECT_EQ(ligneContact(lesSens[0], {576, 300, 360, 430}, {}),
              "aller  fenêtre 576,300 360×430 : ne touche jamais l'encoche");
    EXPECT_EQ(ligneContact(lesSens[1], {600, 520, 360, 430}, {0.0166, 0.125, 0.3}),
              "retour fenêtre 600,520 360×430 : TOUCHE l'encoche de 0.02 à 0.30 s");
    // The third window, right under the notch, touches it both ways.
    for (const Sens& sens : lesSens) {
        SCOPED_TRACE(sens.numero);
        const auto contacts = modeleDuFilm(fenetresContact[2], sens, true).toucheEncoche(Scene::zoneContact);
        EXPECT_FALSE(contacts.empty());
        EXPECT_TRUE(std::is_sorted(contacts.begin(), contacts.end()));
    }
}
