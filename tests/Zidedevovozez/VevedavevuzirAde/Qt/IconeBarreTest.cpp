// The tray's icon drawn in code, read pixel by pixel at 4 device pixels per point; its symbolic twin shipped in the
// icon theme; the name the tray's hosts are given.

#include "Zidedevovozez/VevedavevuzirAde/IconeBarre.hpp"

#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/Texte.hpp"
#include "commun/VariableTemporaire.hpp"

#include <QPainter>
#include <QSvgRenderer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace Zidedevovozez;

namespace {

/// The alpha at a point given in the icon's points.
int alpha(const QImage& image, double x, double y)
{
    const double echelle = image.devicePixelRatio();
    return qAlpha(image.pixel(static_cast<int>(x * echelle), static_cast<int>(y * echelle)));
}

} // namespace

TEST(IconeBarreTest, UnDisqueOpaqueAuxYeuxEtAuxCoinsTransparents)
{
    const QImage image = IconeBarre::image(4);
    ASSERT_EQ(image.size(), QSize(72, 72));
    const auto dossier = std::filesystem::path(ZDZ_BINARY_DIR) / "images-essais";
    std::filesystem::create_directories(dossier);
    image.save(QString::fromStdString((dossier / "icone-barre-x4.png").string()));

    struct Point
    {
        const char* nom;
        double x, y;
        bool opaque;
    };
    // A disc 16 points across from y = 1; the eyes about 2.4 x 4.4 points, 1.2 apart, their centres at y ≈ 8.2
    // and x ≈ 7.2 and 10.8.
    const Point points[] = {
        {"centre du bas du disque", 9, 14, true},  {"bord gauche du disque", 1.6, 9, true},
        {"entre les yeux", 9, 8.2, true},          {"sous les yeux", 7.2, 11.2, true},
        {"œil gauche", 7.2, 8.2, false},           {"œil droit", 10.8, 8.2, false},
        {"haut de l'œil gauche", 7.2, 6.4, false}, {"au-dessus du disque", 9, 0.5, false},
        {"coin haut gauche", 0.2, 0.2, false},     {"coin haut droit", 17.8, 0.2, false},
        {"coin bas gauche", 0.2, 17.8, false},     {"coin bas droit", 17.8, 17.8, false},
        {"dernière ligne", 9, 17.9, false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.nom);
        if (p.opaque)
            EXPECT_EQ(alpha(image, p.x, p.y), 255);
        else
            EXPECT_EQ(alpha(image, p.x, p.y), 0);
    }
}

TEST(IconeBarreTest, LaFormeGardeeLaCouleurDonnee)
{
    const QImage blanche = IconeBarre::image(2, Qt::white);
    const QColor disque = blanche.pixelColor(18, 28);
    EXPECT_EQ(disque.alpha(), 255);
    EXPECT_EQ(disque.rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(IconeBarre::image(2).pixelColor(18, 28).rgb(), QColor(Qt::black).rgb());
}

TEST(IconeBarreTest, SansPeintreActifRienNEstDessine)
{
    EXPECT_FALSE(IconeBarre::dessiner(nullptr, QRectF(0, 0, 18, 18)));
    QPainter inactif;
    EXPECT_FALSE(IconeBarre::dessiner(&inactif, QRectF(0, 0, 18, 18)));
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    EXPECT_TRUE(IconeBarre::dessiner(&peintre, QRectF(0, 0, 18, 18)));
}

TEST(IconeBarreTest, LIconeSymboliqueLivreeALaFormeDuDessin)
{
    const auto fichier = std::filesystem::path(ZDZ_SOURCE_DIR) / "resources" / "icones" /
                         IconeBarre::fichierDuTheme().lexically_relative("icons");
    ASSERT_EQ(fichier.filename(), "zidedevovozez-symbolic.svg");
    QSvgRenderer svg(QString::fromStdString(fichier.string()));
    ASSERT_TRUE(svg.isValid()) << fichier;
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 18, 18));
    constexpr int pixels = 72;
    QImage rendu(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    rendu.fill(Qt::transparent);
    {
        QPainter peintre(&rendu);
        svg.render(&peintre, QRectF(0, 0, pixels, pixels));
    }
    QImage dessin = IconeBarre::image(4);
    // Opaque where the drawing is, clear where it is not; only the anti-aliased edges may differ.
    int ecarts = 0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            if (std::abs(qAlpha(rendu.pixel(x, y)) - qAlpha(dessin.pixel(x, y))) > 96) ++ecarts;
    EXPECT_LE(ecarts, 8) << "pixels where the shipped icon and the drawing disagree";
    // A host that recolours it finds its shapes in the text colour's class (Plasma) and under a "-symbolic" name
    // (GNOME), with no colour of its own that would stay.
    const std::string texte = Essai::lireTexte(fichier);
    EXPECT_NE(texte.find("class=\"ColorScheme-Text\""), std::string::npos);
    EXPECT_NE(texte.find("fill=\"currentColor\""), std::string::npos);
}

TEST(IconeBarreTest, LIconeDonneSonNomEtSesImagesALaBarre)
{
    QIcon icone = IconeBarre::icone(Qt::white, "zidedevovozez-symbolic");
    EXPECT_EQ(icone.name(), "zidedevovozez-symbolic");
    EXPECT_EQ(icone.availableSizes(), (QList<QSize>{{16, 16}, {22, 22}, {32, 32}, {44, 44}, {64, 64}}));
    const QImage image = icone.pixmap(QSize(22, 22)).toImage();
    EXPECT_EQ(image.size(), QSize(22, 22));
    // The disc's lower middle, in the colour asked for; a corner, clear.
    EXPECT_EQ(image.pixelColor(11, 17).rgba(), QColor(Qt::white).rgba());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_TRUE(IconeBarre::icone(Qt::black).name().isEmpty());
}

TEST(IconeBarreTest, LeNomDonneAuxHotesEstCeluiDuThemeQuandIlsPeuventLeTrouver)
{
    namespace fs = std::filesystem;
    const fs::path ressources = fs::path(ZDZ_SOURCE_DIR) / "resources";
    const fs::path relatif = IconeBarre::fichierDuTheme();
    struct Cas
    {
        const char* nom;
        bool dansLeSysteme;    // a data folder of XDG_DATA_DIRS has it (an installed copy)
        bool chezLUtilisateur; // the user's data folder already has a file of that name
        bool avecRessources;
        const char* attendu;
        bool copie; // the shipped icon is now in the user's data folder
    };
    const Cas cas[] = {
        {"installée", true, false, true, "zidedevovozez-symbolic", false},
        {"depuis l'arbre de construction", false, false, true, "zidedevovozez-symbolic", true},
        {"déjà chez l'utilisateur", false, true, true, "zidedevovozez-symbolic", false},
        {"sans ressources", false, false, false, "", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Essai::DossierTemporaire dossier;
        Essai::DossiersPersonnelsTemporaires maison;
        const fs::path chezMoi = maison.dossiers().donnees;
        Essai::VariableTemporaire systeme("XDG_DATA_DIRS", (dossier / "systeme").string());
        if (c.dansLeSysteme) {
            fs::create_directories((dossier / "systeme" / relatif).parent_path());
            std::ofstream(dossier / "systeme" / relatif) << "<svg/>";
        }
        if (c.chezLUtilisateur) {
            fs::create_directories((chezMoi / relatif).parent_path());
            std::ofstream(chezMoi / relatif) << "<svg>à moi</svg>";
        }
        EXPECT_EQ(IconeBarre::nomPourLesHotes(c.avecRessources ? ressources : fs::path()).toStdString(), c.attendu);
        if (c.copie)
            EXPECT_EQ(Essai::lireTexte(chezMoi / relatif),
                      Essai::lireTexte(ressources / "icones" / relatif.lexically_relative("icons")));
        else if (c.chezLUtilisateur)
            EXPECT_EQ(Essai::lireTexte(chezMoi / relatif), "<svg>à moi</svg>") << "never replaced";
        else
            EXPECT_FALSE(fs::exists(chezMoi / relatif));
    }
}
