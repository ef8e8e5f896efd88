#include "Zidedevovozez/Fenetres/VueMascotte.hpp"

#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"
#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "Zidedevovozez/Mascotte/Membrane.hpp"
#include "Zidedevovozez/Mascotte/support/MascotteEssai.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Zidedevovozez;

namespace {

/// A colour within `tolerance` of the expected one on each channel, opaque.
void procheDe(QColor vu, QColor attendu, int tolerance)
{
    EXPECT_NEAR(vu.red(), attendu.red(), tolerance);
    EXPECT_NEAR(vu.green(), attendu.green(), tolerance);
    EXPECT_NEAR(vu.blue(), attendu.blue(), tolerance);
    EXPECT_EQ(vu.alpha(), 255);
}

/// `a` blended towards `b` by `f`.
QColor entre(QColor a, QColor b, double f)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f, a.greenF() + (b.greenF() - a.greenF()) * f,
                            a.blueF() + (b.blueF() - a.blueF()) * f);
}

struct VueMascotteTest : testing::Test
{
    Essai::BureauEssai b;
    Mascotte mascotte{b.temps.planificateur, b.temps.horloge};

    /// Moves on display frame by display frame for `secondes`, checking that the view steps the model at the
    /// mascot's rate: while the rate holds, one step every period of it exactly; after a change, the first step
    /// within one period of the new rate. Counts the steps taken at each rate.
    void avancerALaCadence(const VueMascotte& v, double secondes)
    {
        const int frames = static_cast<int>(std::lround(secondes * 60));
        for (int k = 0; k < frames; ++k) {
            const double cadence = mascotte.cadence();
            if (cadence != cadence_) {
                cadence_ = cadence;
                depuis_ = b.temps.maintenant();
                dernierPas_.reset();
            }
            const long images = v.nombreDImages();
            b.avancer(1.0 / 60);
            SCOPED_TRACE(testing::Message() << "image " << k << ", cadence " << cadence);
            if (v.nombreDImages() == images) {
                // Frames wait while nothing moves; they start again within one period when something does.
                if (v.enAttente()) {
                    depuis_ = b.temps.maintenant();
                    dernierPas_.reset();
                    continue;
                }
                const Fondation::Instant reference = dernierPas_ ? *dernierPas_ : depuis_;
                EXPECT_LT(b.temps.maintenant() - reference, 1 / cadence + 1e-6);
                continue;
            }
            ASSERT_EQ(v.nombreDImages(), images + 1);
            if (dernierPas_) {
                EXPECT_NEAR(*mascotte.dernierTic - *dernierPas_, 1 / cadence, 1e-6);
            }
            dernierPas_ = *mascotte.dernierTic;
            ++pas[cadence];
        }
    }
    double cadence_ = 0;
    Fondation::Instant depuis_;
    std::optional<Fondation::Instant> dernierPas_;
    std::map<double, int> pas;

    /// A mascot view alone in a window of its size at (x, y) in Qt's coordinates, shown.
    std::unique_ptr<VueMascotte> vue(int largeur, int hauteur, int x = 400, int y = 300)
    {
        auto v = std::make_unique<VueMascotte>(mascotte, b.bureau());
        v->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        v->setGeometry(x, y, largeur, hauteur);
        v->show();
        Essai::traiterEvenements();
        return v;
    }
};

} // namespace

TEST_F(VueMascotteTest, UneImageAuReposALaTailleDeReference)
{
    ImageMascotte image(mascotte);
    image.resize(310, 275);
    const QImage rendu = Essai::rendu(image);
    Essai::enregistrer(rendu, "mascotte-repos-310x275");

    procheDe(rendu.pixelColor(136, 167), QColor(0x1E2B45), 0); // inside the left eye
    procheDe(rendu.pixelColor(176, 150), QColor(0x1E2B45), 0); // inside the right eye
    // Low in the body, away from the highlight: the gradient a quarter of the way from lavender to peach.
    procheDe(rendu.pixelColor(155, 230), entre(QColor(0xCFC6F0), QColor(0xF3CDB8), 0.24), 6);
    // Left in the body, away from the highlight: the gradient a little past half way from blue to lavender.
    procheDe(rendu.pixelColor(70, 170), entre(QColor(0xA9C6EE), QColor(0xCFC6F0), 0.53), 4);
    // The highlight whitens the upper right of the body.
    const QColor reflet = rendu.pixelColor(178, 112);
    EXPECT_GT(reflet.lightness(), 235);
    EXPECT_EQ(rendu.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(rendu.pixelColor(309, 274).alpha(), 0);
    // The shadow: a pale blue at 30 %, under the body's edge on the floor line.
    const QColor ombre = rendu.pixelColor(55, 267);
    EXPECT_NEAR(ombre.alpha(), 255 * 0.3, 20);
}

TEST_F(VueMascotteTest, ChaqueImageLitLePointeurAvanceEtDessineALaCadenceDeLaMascotte)
{
    auto v = vue(310, 275);
    ASSERT_TRUE(v->anime());
    // The view's centre on screen: Qt (555, 437.5), that is (555, 982 - 437.5) in screen points.
    b.pointeur.placer({555 + 70, 982 - 437.5});
    const Fondation::Instant debut = b.temps.maintenant();
    avancerALaCadence(*v, 1);
    ASSERT_TRUE(mascotte.dernierTic.has_value());
    EXPECT_NEAR(mascotte.dernierTic->secondes - debut.secondes, 1, 1.0 / 30);
    ASSERT_TRUE(mascotte.curseur.has_value());
    EXPECT_NEAR(mascotte.curseur->x, 0.5, 1e-9);
    EXPECT_NEAR(mascotte.curseur->y, 0, 1e-9);

    // Asleep and melted, the mascot asks for 8 frames a second: the view follows.
    mascotte.endormir();
    mascotte.avancement = 0.5;
    avancerALaCadence(*v, 8);
    ASSERT_EQ(mascotte.cadence(), 8);
    pas.clear();
    avancerALaCadence(*v, 2);
    EXPECT_EQ(pas[8], 16);

    // Woken up, it moves again at 60 frames a second.
    mascotte.reveiller(true);
    pas.clear();
    avancerALaCadence(*v, 0.5);
    EXPECT_GE(pas[60], 25);
}

TEST_F(VueMascotteTest, ArreteeTantQueCachee)
{
    auto v = vue(36, 26);
    b.avancer(0.5);
    const long images = v->nombreDImages();
    const auto tic = mascotte.dernierTic;
    v->hide();
    EXPECT_FALSE(v->anime());
    b.avancer(1);
    EXPECT_EQ(v->nombreDImages(), images);
    EXPECT_EQ(mascotte.dernierTic, tic);
    // Off screen, the anchor has no frame: the gaze goes back to centre.
    EXPECT_EQ(v->curseur(), std::nullopt);

    v->show();
    EXPECT_TRUE(v->anime());
    pas.clear();
    avancerALaCadence(*v, 0.5);
    EXPECT_GE(pas[30] + pas[60], 14);
    // The dates follow the frames, the hidden second included: the model's clock never goes back.
    EXPECT_GT(mascotte.dernierTic->secondes, tic->secondes + 1.4);
}

TEST_F(VueMascotteTest, ReduireLesMouvementsLaisseLeCorpsAuRepos)
{
    for (bool reduire : {false, true}) {
        SCOPED_TRACE(reduire);
        Mascotte m(b.temps.planificateur, b.temps.horloge);
        VueMascotte v(m, b.bureau());
        v.setWindowFlags(Qt::ToolTip);
        v.setGeometry(100, 100, 155, 138);
        v.show();
        b.apparence.forcerReduction(reduire);
        b.avancer(0.1);
        m.reveiller(true);
        b.avancer(0.15);
        // A strong wake-up throws the body about, unless motion is reduced.
        const Membrane repos(0);
        double ecart = 0;
        for (std::size_t i = 0; i < Membrane::nombrePoints; ++i)
            ecart = std::max(ecart, (m.membrane.p[i] - repos.p[i]).longueur());
        if (reduire)
            EXPECT_LT(ecart, 1);
        else
            EXPECT_GT(ecart, 20);
    }
}

// -- Frames only while something moves ------------------------------------------------------------------------------

/// A mascot whose every blink comes 5.5 s after the last, in a view of its own.
struct AttenteTest : VueMascotteTest
{
    Mascotte calme{b.temps.planificateur, b.temps.horloge, MascotteEssai::Banc::source(MascotteEssai::tirage(1))};

    std::unique_ptr<VueMascotte> vueDe(Mascotte& m)
    {
        auto v = std::make_unique<VueMascotte>(m, b.bureau());
        v->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        v->setGeometry(400, 300, 170, 140);
        v->show();
        Essai::traiterEvenements();
        return v;
    }
    /// Moves on frame by frame until the view waits; false if it never does within `secondes`.
    bool jusquALAttente(const VueMascotte& v, double secondes)
    {
        for (int k = 0; k < secondes * 60; ++k) {
            if (v.enAttente()) return true;
            b.avancer(1.0 / 60);
        }
        return v.enAttente();
    }
    /// Moves on frame by frame for at most `secondes` until the view steps the model again; the time then.
    std::optional<Fondation::Instant> prochaineImage(const VueMascotte& v, double secondes)
    {
        const long images = v.nombreDImages();
        for (int k = 0; k < secondes * 60; ++k) {
            b.avancer(1.0 / 60);
            if (v.nombreDImages() != images) return b.temps.maintenant();
        }
        return std::nullopt;
    }
};

TEST_F(AttenteTest, AuReposLesImagesSArretentJusquAuClignementSuivant)
{
    auto v = vueDe(calme);
    ASSERT_TRUE(jusquALAttente(*v, 15)) << "the body settles, the eyes are open: nothing moves";
    EXPECT_FALSE(v->anime());
    EXPECT_TRUE(b.pointeur.suivi()) << "awake, it listens for the pointer meanwhile";
    const Fondation::Instant clignement = calme.prochainClignement;
    ASSERT_GT(clignement, b.temps.maintenant());
    const long dessins = v->nombreDeDessins();
    const auto reprise = prochaineImage(*v, 6);
    ASSERT_TRUE(reprise);
    EXPECT_GE(*reprise, clignement);
    EXPECT_LE(*reprise - clignement, 1.0 / 30 + 1.0 / 60 + 1e-6);
    // The blink is drawn, and once the eyes are open again the frames stop until the next one.
    ASSERT_TRUE(jusquALAttente(*v, 2));
    EXPECT_GT(v->nombreDeDessins(), dessins + 5);
    EXPECT_EQ(calme.prochainChangement(), calme.prochainClignement);
    const long images = v->nombreDImages();
    b.avancer(calme.prochainClignement - b.temps.maintenant() - 0.05);
    EXPECT_EQ(v->nombreDImages(), images);
}

TEST_F(AttenteTest, UneDemandeOuLePointeurRelancentLesImages)
{
    auto v = vueDe(calme);
    struct Cas
    {
        const char* nom;
        std::function<void()> faire;
        bool reprend;
    };
    // The view's centre on screen: Qt (485, 370), that is (485, 982 - 370) in screen points.
    const Cas cas[] = {
        {"le pointeur bouge, le regard le suit",
         [&] {
             b.pointeur.placer({485 + 100, 612});
         },
         true},
        {"une ondulation", [&] { calme.membrane.onduler(140); }, true},
        {"la caméra s'allume", [&] { calme.discrete = true; }, true},
        {"mouvement réduit", [&] { b.apparence.forcerReduction(true); }, true},
        {"mouvement rétabli", [&] { b.apparence.forcerReduction(false); }, true},
        {"endormie", [&] { calme.endormir(); }, true},
        // Asleep, the gaze does not follow: the pointer is not even listened to.
        {"le pointeur bouge, endormie",
         [&] {
             b.pointeur.placer({485 - 100, 612});
         },
         false},
        {"l'avancement de la phase", [&] { calme.avancement = 0.5; }, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(jusquALAttente(*v, 40));
        // Long before any blink or hop.
        ASSERT_TRUE(calme.prochainChangement());
        ASSERT_GT(*calme.prochainChangement(), b.temps.maintenant() + 1.0 / 15);
        c.faire();
        const auto reprise = prochaineImage(*v, 1.0 / 15);
        EXPECT_EQ(reprise.has_value(), c.reprend);
    }
    EXPECT_FALSE(b.pointeur.suivi());
    // The gaze turned to the pointer while awake.
    ASSERT_TRUE(calme.curseur);
}

TEST_F(AttenteTest, UneEndormieEnMouvementReduitAtteintSaCadenceCalmePuisAttend)
{
    b.apparence.forcerReduction(true);
    auto v = vueDe(calme);
    calme.endormir();
    b.avancer(5);
    EXPECT_EQ(calme.cadence(), 8) << "the rebuilt disc keeps its melted material";
    EXPECT_TRUE(jusquALAttente(*v, 20)) << "the eyes shut, nothing moves any more";
    const long images = v->nombreDImages();
    b.avancer(60);
    EXPECT_EQ(v->nombreDImages(), images);
}

TEST_F(AttenteTest, CacheeElleNAttendRien)
{
    auto v = vueDe(calme);
    ASSERT_TRUE(jusquALAttente(*v, 15));
    v->hide();
    EXPECT_FALSE(v->enAttente());
    EXPECT_FALSE(b.pointeur.suivi());
    const long images = v->nombreDImages();
    calme.reveiller(true);
    b.avancer(10); // a blink fell due meanwhile
    EXPECT_EQ(v->nombreDImages(), images);
    v->show();
    EXPECT_TRUE(v->anime());
}

// -- Frames that draw only what changed ---------------------------------------------------------------------------

namespace {

/// A card under the mascot: a gradient with an antialiased line across it, which counts its paintings.
class CarteEssai final : public QWidget
{
public:
    using QWidget::QWidget;
    int peintures = 0;
    QColor haut{0x35, 0x6A, 0xB8};

    void paintEvent(QPaintEvent*) override
    {
        ++peintures;
        QPainter p(this);
        QLinearGradient degrade(0, 0, width(), height());
        degrade.setColorAt(0, haut);
        degrade.setColorAt(1, QColor(0xF0, 0xA0, 0x60));
        p.fillRect(rect(), degrade);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 160), 3));
        p.drawLine(QPointF(0, 20.5), QPointF(width(), height() - 10.3));
    }
};

/// The calm mascot in a view over a card, in an opaque window.
struct SurCarteTest : AttenteTest
{
    QWidget fenetre;
    CarteEssai* carte = new CarteEssai(&fenetre);
    std::unique_ptr<VueMascotte> v;

    SurCarteTest()
    {
        fenetre.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        fenetre.setGeometry(300, 200, 300, 260);
        carte->setGeometry(10, 15, 280, 230);
        v = std::make_unique<VueMascotte>(calme, b.bureau(), carte);
        v->setGeometry(40, 30, 170, 140);
        fenetre.show();
        Essai::traiterEvenements();
    }
    ~SurCarteTest() override { v.reset(); }

    /// What the window shows now, as the display got it, against a rendering of the window: the same picture.
    /// Not to the bit: a gradient drawn again over part of itself may come out a step apart (the raster engine
    /// steps it along each span from where the span starts), and a frame leaves as drawn a body or eyes that
    /// moved by less than 0.05 points since (a few steps on their antialiased edges). A card that was not drawn
    /// again, a body or eyes out of place, or a hole show dozens of steps.
    void commeUnRendu(const std::string& nom)
    {
        constexpr int ecartPermis = 16;
        const QImage ecran =
            fenetre.screen()->grabWindow(fenetre.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage rendu = fenetre.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(ecran.size(), rendu.size());
        int differents = 0;
        for (int y = 0; y < ecran.height(); ++y)
            for (int x = 0; x < ecran.width(); ++x) {
                const QRgb e = ecran.pixel(x, y);
                const QRgb r = rendu.pixel(x, y);
                differents += std::abs(qRed(e) - qRed(r)) > ecartPermis ||
                              std::abs(qGreen(e) - qGreen(r)) > ecartPermis ||
                              std::abs(qBlue(e) - qBlue(r)) > ecartPermis || qAlpha(e) != qAlpha(r);
            }
        if (differents > 0) {
            Essai::enregistrer(ecran, nom + "-ecran");
            Essai::enregistrer(rendu, nom + "-rendu");
        }
        EXPECT_EQ(differents, 0) << nom;
    }
};

} // namespace

TEST_F(SurCarteTest, UnClignementNePeintQueLesYeuxSurCeQuiEstDessousGarde)
{
    ASSERT_TRUE(jusquALAttente(*v, 15));
    const int peintures = carte->peintures;
    const long fonds = v->nombreDeFonds();
    const long corps = v->nombreDeCorps();
    const long surFond = v->nombreDeDessinsSurFond();
    const long dessins = v->nombreDeDessins();
    ASSERT_TRUE(prochaineImage(*v, 6)) << "a blink";
    ASSERT_TRUE(jusquALAttente(*v, 2));
    EXPECT_GT(v->nombreDeDessins(), dessins + 5);
    // Every frame of the blink was painted over the picture kept of the card: Qt never painted the card again,
    // and the picture was not drawn again either.
    EXPECT_EQ(v->nombreDeDessinsSurFond() - surFond, v->nombreDeDessins() - dessins);
    EXPECT_EQ(carte->peintures, peintures);
    EXPECT_EQ(v->nombreDeFonds(), fonds);
    EXPECT_EQ(v->nombreDeCorps(), corps) << "the body at rest was not drawn again";
    commeUnRendu("vue-clignement-fin");
}

TEST_F(SurCarteTest, ChaqueImageMontreCeQuUnRenduMontrerait)
{
    // A blink, a jump and a ripple: the eyes alone, then the whole body, over the card.
    ASSERT_TRUE(jusquALAttente(*v, 15));
    const Fondation::Instant fin = calme.prochainClignement + 0.4;
    int comparees = 0;
    while (b.temps.maintenant() < fin) {
        const long dessins = v->nombreDeDessins();
        b.avancer(1.0 / 60);
        if (v->nombreDeDessins() == dessins) continue;
        SCOPED_TRACE(testing::Message() << "clignement, t = " << b.temps.maintenant() - calme.finClignement);
        commeUnRendu("vue-clignement");
        ++comparees;
    }
    EXPECT_GE(comparees, 5);
    calme.membrane.sauter(300);
    calme.membrane.onduler(140);
    for (int k = 0; k < 30; ++k) {
        b.avancer(1.0 / 60);
        SCOPED_TRACE(testing::Message() << "saut, image " << k);
        commeUnRendu("vue-saut");
    }
}

TEST_F(SurCarteTest, CeQuiEstDessousRepeintEstRedessineAvantLImageSuivante)
{
    ASSERT_TRUE(jusquALAttente(*v, 15));
    const long fonds = v->nombreDeFonds();
    carte->haut = QColor(0x20, 0xA0, 0x50);
    carte->update();
    Essai::traiterEvenements();
    ASSERT_TRUE(prochaineImage(*v, 6)) << "a blink";
    EXPECT_EQ(v->nombreDeFonds(), fonds + 1);
    commeUnRendu("vue-carte-repeinte");
    // The window moved to another place of the view's: the picture under it is drawn again as well.
    ASSERT_TRUE(jusquALAttente(*v, 2));
    const long avantDeplacement = v->nombreDeFonds(); // the capture above is a painting of Qt's as well
    v->move(60, 40);
    Essai::traiterEvenements();
    ASSERT_TRUE(prochaineImage(*v, 6));
    EXPECT_EQ(v->nombreDeFonds(), avantDeplacement + 1);
    commeUnRendu("vue-deplacee");
}

TEST_F(VueMascotteTest, UneCaptureDeLaVueEstLImageDeLaMascotteAuPixelPres)
{
    // The view's frames keep pictures of the body and of what lies under it; a rendering of the view (a capture)
    // still draws the mascot exactly as the still picture does, at every stage of a jump.
    auto v = vue(170, 140);
    ImageMascotte image(mascotte);
    image.resize(170, 140);
    mascotte.membrane.sauter(300);
    for (int k = 0; k < 40; ++k) {
        b.avancer(1.0 / 60);
        SCOPED_TRACE(k);
        ASSERT_EQ(Essai::rendu(*v), Essai::rendu(image));
    }
}

TEST_F(VueMascotteTest, LaVueDitALaMascotteCombienElleLaMontreFinement)
{
    EXPECT_EQ(mascotte.finesse(), 1) << "no view yet";
    auto aile = vue(36, 26);
    EXPECT_DOUBLE_EQ(mascotte.finesse(), 26.0 / 275);
    auto fenetre = vue(170, 140, 600, 300);
    EXPECT_DOUBLE_EQ(mascotte.finesse(), 140.0 / 275);
    fenetre->resize(340, 280);
    EXPECT_DOUBLE_EQ(mascotte.finesse(), 280.0 / 275);
    fenetre->hide();
    EXPECT_DOUBLE_EQ(mascotte.finesse(), 26.0 / 275);
    aile.reset();
    EXPECT_EQ(mascotte.finesse(), 1);
}

TEST_F(VueMascotteTest, LaSilhouetteNEstDiteQuUneFoisBougeeDUnDemiPixel)
{
    // A sleeper's body glides to its sag: the window cut to its outline is told only once the outline moved by
    // half a pixel since it was last told.
    auto v = vue(170, 140);
    mascotte.endormirAussitot();
    b.avancer(3);
    std::vector<QPainterPath> dites;
    const Fondation::Connexion lien = v->changementSilhouette.connecter([&] { dites.push_back(v->silhouette()); });
    const long dessins = v->nombreDeDessins();
    mascotte.avancement = 0.3;
    b.avancer(15);
    const long dessinees = v->nombreDeDessins() - dessins;
    ASSERT_GE(dites.size(), 2u);
    EXPECT_LE(static_cast<long>(dites.size()), dessinees) << "an outline is told after a drawing only";
    const auto ecart = [](const QPainterPath& a, const QPainterPath& c) {
        double e = 0;
        for (int i = 0; i < std::min(a.elementCount(), c.elementCount()); ++i)
            e = std::max(
                {e, std::abs(a.elementAt(i).x - c.elementAt(i).x), std::abs(a.elementAt(i).y - c.elementAt(i).y)});
        return e;
    };
    for (std::size_t i = 1; i < dites.size(); ++i)
        EXPECT_GT(ecart(dites[i - 1], dites[i]), 0.5) << i;
    // Where it rests, within half a pixel of what was last told.
    EXPECT_LE(ecart(dites.back(), v->silhouette()), 0.5);
}

TEST_F(VueMascotteTest, UneDormeuseNEstRedessineeQuUneFoisBougeeDUnDemiPixelEtExactementAuRepos)
{
    auto v = vue(170, 140);
    mascotte.endormirAussitot();
    b.avancer(3);
    ASSERT_TRUE(mascotte.calme());
    mascotte.avancement = 0.3;
    // Frame by frame, the mascot as it stood at each drawing.
    std::vector<GeometrieMascotte> dessinees;
    long images = v->nombreDImages();
    long dessins = v->nombreDeDessins();
    int frames = 0;
    for (int k = 0; k < 15 * 60; ++k) {
        b.avancer(1.0 / 60);
        frames += v->nombreDImages() != images;
        images = v->nombreDImages();
        if (v->nombreDeDessins() != dessins) dessinees.push_back(GeometrieMascotte::calculer(mascotte, 170, 140));
        dessins = v->nombreDeDessins();
    }
    ASSERT_TRUE(v->enAttente()) << "the body has come to rest";
    ASSERT_GE(dessinees.size(), 3u);
    EXPECT_LT(static_cast<int>(dessinees.size()) * 3, frames) << "most frames of the glide draw nothing";
    // Each drawing of the glide but the last shows a mascot that moved by half a pixel at least.
    for (std::size_t i = 1; i + 1 < dessinees.size(); ++i)
        EXPECT_FALSE(GeometrieMascotte::semblables(dessinees[i - 1], dessinees[i], 0.5)) << i;
    // At rest, the drawing is the mascot as it stands.
    EXPECT_TRUE(GeometrieMascotte::semblables(dessinees.back(), GeometrieMascotte::calculer(mascotte, 170, 140), 0.05));
    EXPECT_TRUE(mascotte.prochainChangement().has_value());
}
