#include "Zidedevovozez/Fenetres/Genie.hpp"

#include "Zidedevovozez/Fenetres/CalqueGenie.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/VueGenieQt.hpp"
#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "commun/VariableTemporaire.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace Zidedevovozez;
using Emplacement = Preferences::Emplacement;
using Fondation::Rectangle;

namespace {

/// A window to pour: a panel 416 × 300 at (300, 200) on the screen, a blue card holding a field.
std::unique_ptr<PanneauFlottant> fenetre(bool prendClavier = true, Rectangle cadre = {300, 200, 416, 300})
{
    auto p = std::make_unique<PanneauFlottant>(prendClavier, PanneauFlottant::niveauBarre);
    auto* carte = new QWidget;
    carte->setAutoFillBackground(true);
    QPalette palette = carte->palette();
    palette.setColor(QPalette::Window, QColor(0x3a6ea5));
    carte->setPalette(palette);
    auto* dedans = new QVBoxLayout(carte);
    dedans->addWidget(new QLineEdit("Sur quoi tu travailles ?"));
    auto* l = new QVBoxLayout(p.get());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(carte);
    p->placer(cadre);
    return p;
}

/// A notched desktop with the genie.
struct Monde
{
    Essai::BureauEssai b;
    Genie genie{b.bureau(), b.preferences, b.mascotte};
    int finis = 0;
    Genie::Fini compter()
    {
        return [this] { ++finis; };
    }

    Monde() { b.encoche(true); }

    /// The mascot has just been kicked (a jump or a ripple gives its points a velocity).
    bool mascotteSecouee() const
    {
        for (const V2& v : b.mascotte.membrane.v)
            if (v.longueur() > 1) return true;
        return false;
    }
};

struct GenieTest : testing::Test, Monde
{};

/// What the pours wrote on standard error, without the offscreen platform's own warnings.
std::string lignesDesGouttes(const std::string& erreur)
{
    std::string lignes;
    std::size_t debut = 0;
    while (debut < erreur.size()) {
        const std::size_t fin = erreur.find('\n', debut);
        const std::string ligne = erreur.substr(debut, fin == std::string::npos ? std::string::npos : fin + 1 - debut);
        if (ligne.rfind("This plugin does not support", 0) != 0) lignes += ligne;
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return lignes;
}

} // namespace

TEST(CalqueGenie, CadreDuCalque)
{
    // The union of window and target is (300, 200, 546, 782), (300, 200, 583, 782) with the swing's room; grown
    // by 185.6 on the sides and 145 above and below it is (114.4, 55, 954.2, 1072), cut to the screen.
    const Rectangle z = CalqueGenie::cadre({300, 200, 416, 300}, {800, 950, 46, 32}, {0, 0, 1512, 982});
    EXPECT_NEAR(z.x, 114.4, 1e-9);
    EXPECT_NEAR(z.y, 55, 1e-9);
    EXPECT_NEAR(z.largeur, 954.2, 1e-9);
    EXPECT_NEAR(z.hauteur, 927, 1e-9);
    // A window wholly off the screen, with a target off it too: nothing is left.
    EXPECT_TRUE(CalqueGenie::cadre({3000, 3000, 416, 300}, {5000, 5000, 46, 32}, {0, 0, 1512, 982}).estVide());
}

TEST_F(GenieTest, LeCalqueCouvreLeTrajetEnPointsEntiersEtLaVueSonRepere)
{
    auto f = fenetre();
    f->show();
    // The overlay of the golden pour, rounded outward: (114, 55, 955, 927); in it the window and the target.
    auto calque = std::make_shared<CalqueGenie>(b.bureau(), QImage(), false, false, Rectangle{300, 200, 416, 300},
                                                Rectangle{800, 950, 46, 32}, Rectangle{0, 0, 1512, 982}, std::nullopt);
    EXPECT_EQ(calque->cadreCalque(), (Rectangle{114, 55, 955, 927}));
    EXPECT_EQ(calque->panneau().niveau(), PanneauFlottant::niveauCalque);
    EXPECT_TRUE(calque->panneau().ignoreSouris());
    EXPECT_EQ(calque->vue().modele().fenetre, (Rectangle{186, 145, 416, 300}));
    EXPECT_EQ(calque->vue().modele().lampe, (Rectangle{686, 895, 46, 32}));
    EXPECT_EQ(calque->vue().modele().duree, 0.36);
    EXPECT_EQ(calque->vue().modele().etats.size(), 88u);
    EXPECT_EQ(calque->panneau().geometry(), QRect(114, 0, 955, 927));
}

TEST_F(GenieTest, LaCibleSuitLeMode)
{
    EXPECT_EQ(genie.cible(), (Rectangle{849, 950, 46, 32}));
    genie.cadreCompagnon = [] { return Rectangle{1312, 40, 170, 140}; };
    EXPECT_EQ(genie.cible(), (Rectangle{849, 950, 46, 32}));
    b.preferences.emplacement.affecter(Emplacement::fenetre);
    EXPECT_EQ(genie.cible(), (Rectangle{1312, 40, 170, 140}));
    b.preferences.emplacement.affecter(Emplacement::encoche);
    b.encoche(false);
    EXPECT_EQ(genie.cible(), (Rectangle{1312, 40, 170, 140}));
    genie.cadreCompagnon = [] { return std::nullopt; };
    EXPECT_EQ(genie.cible(), std::nullopt);
}

TEST_F(GenieTest, RienAAnimerLaFenetreVaOuVientAussitot)
{
    struct Cas
    {
        const char* nom;
        std::function<void(Monde&, PanneauFlottant&)> preparer;
        bool visibleAvant; // for a pour in
        bool effetRentree; // the mascot's effect on a pour in
        bool effetSortie;  // on a pour out
    };
    const Cas cas[] = {
        {"fenêtre invisible", [](Monde&, PanneauFlottant&) {}, false, false, false},
        {"pas de cible",
         [](Monde& t, PanneauFlottant&) {
             t.b.encoche(false);
             t.genie.cadreCompagnon = [] { return std::nullopt; };
         },
         true, false, false},
        {"pas de photo",
         [](Monde&, PanneauFlottant& f) {
             delete f.layout();
             f.placer({300, 200, 0, 0});
         },
         true, false, false},
        // The companion window as the target, and no screen at all: the mascot still feels the drop.
        {"pas d'écran",
         [](Monde& t, PanneauFlottant&) {
             t.b.ecrans.changer({});
             t.genie.cadreCompagnon = [] { return Rectangle{1312, 40, 170, 140}; };
         },
         true, true, true},
        {"calque vide",
         [](Monde& t, PanneauFlottant& f) {
             t.b.encoche(false);
             t.genie.cadreCompagnon = [] { return Rectangle{5000, 5000, 170, 140}; };
             f.placer({3000, 3000, 416, 300});
         },
         true, false, true},
    };
    for (const Cas& c : cas) {
        for (bool sortie : {false, true}) {
            // A pour out starts from a hidden window: that case is a pour in's only.
            if (sortie && !c.visibleAvant) continue;
            SCOPED_TRACE(testing::Message() << c.nom << (sortie ? ", sortie" : ", rentrée"));
            Monde t;
            auto f = fenetre();
            c.preparer(t, *f);
            if (!sortie && c.visibleAvant) f->show();
            if (sortie) {
                t.genie.sortir(*f, t.compter());
                EXPECT_TRUE(f->isVisible());
                EXPECT_EQ(t.mascotteSecouee(), c.effetSortie);
            } else {
                t.genie.rentrer(*f, t.compter());
                EXPECT_FALSE(f->isVisible());
                EXPECT_EQ(t.mascotteSecouee(), c.effetRentree);
            }
            EXPECT_EQ(t.finis, 1);
            EXPECT_TRUE(t.genie.calquesActifs().empty());
            t.b.avancer(2);
            EXPECT_EQ(t.finis, 1);
        }
    }
}

TEST_F(GenieTest, UneRentreeCacheLaFenetreSousSonImagePuisAtterrit)
{
    auto f = fenetre();
    f->show();
    Essai::traiterEvenements();
    genie.rentrer(*f, compter());
    ASSERT_EQ(genie.calquesActifs().size(), 1u);
    auto calque = genie.calquesActifs().front();
    EXPECT_TRUE(calque->panneau().isVisible());
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(mascotteSecouee());
    EXPECT_EQ(genie.calquePour(*f), calque);

    b.avancer(0.35);
    EXPECT_EQ(finis, 0);
    b.avancer(1.0 / 60);
    // The first frame past 0.36 s ends it: the overlay goes, the drop lands, the mascot jumps.
    EXPECT_EQ(finis, 1);
    EXPECT_FALSE(calque->panneau().isVisible());
    EXPECT_TRUE(genie.calquesActifs().empty());
    EXPECT_TRUE(mascotteSecouee());
    b.avancer(1);
    EXPECT_EQ(finis, 1);
}

TEST_F(GenieTest, UneSortieGardeLaFenetreCacheeJusquALaFinPuisLuiDonneLeClavier)
{
    auto f = fenetre();
    genie.sortir(*f, compter());
    ASSERT_EQ(genie.calquesActifs().size(), 1u);
    // The drop leaves the notch: the mascot jumps at once.
    EXPECT_TRUE(mascotteSecouee());
    EXPECT_TRUE(genie.calquesActifs().front()->sortie());
    for (int k = 0; k < 50; ++k) {
        b.avancer(1.0 / 60);
        ASSERT_FALSE(f->isVisible()) << k;
    }
    b.avancer(0.05);
    EXPECT_EQ(finis, 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isActiveWindow());
}

TEST_F(GenieTest, SansImagesLaMinuterieDeSecuriteTermineUneFois)
{
    for (bool sortie : {false, true}) {
        SCOPED_TRACE(sortie);
        finis = 0;
        auto f = fenetre();
        if (!sortie) f->show();
        sortie ? genie.sortir(*f, compter()) : genie.rentrer(*f, compter());
        auto calque = genie.calquePour(*f);
        ASSERT_TRUE(calque);
        // The scheduler moves, the frame clock does not: only the safety timer can end the pour.
        const double securite = calque->duree() + CalqueGenie::margeSecurite;
        b.temps.avancer(securite - 0.01);
        EXPECT_EQ(finis, 0);
        b.temps.avancer(0.01);
        EXPECT_EQ(finis, 1);
        EXPECT_TRUE(calque->termine());
        calque->terminer();
        b.avancer(1);
        EXPECT_EQ(finis, 1);
        EXPECT_EQ(f->isVisible(), sortie);
    }
}

TEST_F(GenieTest, UneSeuleGouttePourUneFenetre)
{
    // Opened, then closed again before the pour out is over: the pour out ends first (its completion runs),
    // then the window goes into the notch and stays hidden.
    auto f = fenetre();
    std::vector<std::string> ordre;
    genie.sortir(*f, [&] { ordre.push_back("sortie finie"); });
    b.avancer(0.3);
    genie.rentrer(*f, [&] { ordre.push_back("rentrée finie"); });
    EXPECT_EQ(ordre, std::vector<std::string>{"sortie finie"});
    EXPECT_EQ(genie.calquesActifs().size(), 1u);
    EXPECT_FALSE(f->isVisible());
    b.avancer(1.5);
    EXPECT_EQ(ordre, (std::vector<std::string>{"sortie finie", "rentrée finie"}));
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(genie.calquesActifs().empty());
}

TEST_F(GenieTest, LaFinGardeLaGoutteEnVieJusquAuBout)
{
    auto f = fenetre();
    f->show();
    std::weak_ptr<CalqueGenie> faible;
    bool encoreLa = false;
    genie.rentrer(*f, [&] {
        // The pour has left the live list: nothing else holds it, yet it is still there.
        encoreLa = genie.calquesActifs().empty() && !faible.expired();
    });
    faible = genie.calquesActifs().front();
    b.avancer(0.5);
    EXPECT_TRUE(encoreLa);
    EXPECT_TRUE(faible.expired());
}

TEST_F(GenieTest, LigneDeMesureDUneGoutteTermineeParSesImages)
{
    {
        Essai::VariableTemporaire variable("MESURE_GENIE", "1");
        auto f = fenetre();
        f->show();
        testing::internal::CaptureStderr();
        genie.rentrer(*f, compter());
        b.avancer(0.5);
        // 22 frames seen, from 1/60 to 22/60 s (the first one past 0.36 s).
        EXPECT_EQ(lignesDesGouttes(testing::internal::GetCapturedStderr()),
                  "goutte rentrée : 22 images, période 16.7 ms, pire écart 16.7 ms, 0 saccades, premier écart 16.7 "
                  "ms\n");

        // Ended by the safety timer: no line.
        testing::internal::CaptureStderr();
        genie.sortir(*f, compter());
        b.temps.avancer(2);
        EXPECT_EQ(lignesDesGouttes(testing::internal::GetCapturedStderr()), "");
    }
    auto f = fenetre();
    testing::internal::CaptureStderr();
    genie.sortir(*f, compter());
    b.avancer(1);
    EXPECT_EQ(lignesDesGouttes(testing::internal::GetCapturedStderr()), "");
    EXPECT_EQ(finis, 3);
}

TEST_F(GenieTest, ReduireLesMouvementsFaitUnFonduSurPlace)
{
    b.apparence.forcerReduction(true);
    auto f = fenetre();
    genie.sortir(*f, compter());
    auto calque = genie.calquePour(*f);
    ASSERT_TRUE(calque);
    EXPECT_TRUE(calque->vue().reduire());
    EXPECT_FALSE(calque->vue().modele().etats.empty()); // computed all the same
    b.avancer(0.425);
    // Half way: the picture at half opacity, in the window's own place.
    const QImage image = Essai::rendu(calque->vue());
    const auto& r = calque->vue().modele().fenetre;
    const QColor milieu = image.pixelColor(static_cast<int>(r.midX()), static_cast<int>(image.height() - r.midY()));
    EXPECT_NEAR(milieu.alphaF(), 0.5, 0.04);
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    b.avancer(0.5);
    EXPECT_EQ(finis, 1);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(GenieTest, ImagesDUneGoutte)
{
    // A session panel pouring out of the wing, then back in: frames written for a person to look at.
    auto f = fenetre(true, {548, 640, 416, 300});
    for (bool sortie : {true, false}) {
        if (!sortie) f->show();
        sortie ? genie.sortir(*f, compter()) : genie.rentrer(*f, compter());
        auto calque = genie.calquePour(*f);
        ASSERT_TRUE(calque);
        const int n = 6;
        QImage film(calque->vue().width() * n / 2, calque->vue().height() / 2 * 1, QImage::Format_ARGB32_Premultiplied);
        film.fill(QColor(0x30, 0x30, 0x38));
        QPainter peintre(&film);
        for (int k = 0; k < n; ++k) {
            const double t = calque->duree() * k / (n - 1);
            calque->vue().setTemps(t);
            const QImage image = Essai::rendu(calque->vue());
            peintre.drawImage(QRectF(k * image.width() / 2.0, 0, image.width() / 2.0, image.height() / 2.0), image);
            // The drop is visible on the way (not at the very start of a pour out, nor the very end of a pour in).
            if (k > 0 && k < n - 1) {
                int opaques = 0;
                for (int y = 0; y < image.height(); y += 2)
                    for (int x = 0; x < image.width(); x += 2)
                        opaques += image.pixelColor(x, y).alpha() > 128;
                EXPECT_GT(opaques, 0) << "t = " << t;
            }
        }
        peintre.end();
        Essai::enregistrer(film, sortie ? "goutte-sortie" : "goutte-rentree");
        b.avancer(1.5);
    }
    EXPECT_EQ(finis, 2);
}
