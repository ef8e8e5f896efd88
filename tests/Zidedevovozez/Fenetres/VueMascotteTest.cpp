#include "Zidedevovozez/Fenetres/VueMascotte.hpp"

#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"
#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "Zidedevovozez/Mascotte/Membrane.hpp"
#include "Zidedevovozez/Mascotte/support/MascotteEssai.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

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
