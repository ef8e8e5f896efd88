/*
 * Draws the tray icon and finds the name under which the hosts can look it up. `dessiner` paints
 * the black shape, `image` runs it at a given scale and recolours it, and the icon engine calls
 * `image` afresh for each paint or pixmap, so no picture is cached here. `nomPourLesHotes` works
 * apart from the drawing: its result, possibly empty, is what suits the `nom` of `icone`.
 */
#include "Zidedevovozez/VevedavevuzirAde/IconeBarre.hpp"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <system_error>

namespace Zidedevovozez::IconeBarre {

bool dessiner(QPainter* peintre, const QRectF& cadre)
{
    if (peintre == nullptr || !peintre->isActive()) return false;
    const double d = cadre.height() - 2;
    // For an 18 by 18 frame, d is 16 and x0 is 1, so the disc leaves one point free on each side.
    const double x0 = (cadre.width() - d) * 0.5;
    const QRectF disque(cadre.x() + x0, cadre.y() + 1, d, d);
    peintre->save();
    peintre->setRenderHint(QPainter::Antialiasing);
    peintre->setPen(Qt::NoPen);
    peintre->setBrush(Qt::black);
    peintre->drawEllipse(disque);

    // The eyes, in the proportions of the mascot's own face (a 206-unit body), a little larger to read at 18.
    const double w = d * 25 / 206 * 1.25;
    const double h = d * 47.5 / 206 * 1.2;
    const double g = d * 12.5 / 206 * 1.25;
    // Negative is upward: with d at 16 the eyes' centre sits 0.8 above the disc's.
    const double dy = -0.05 * d;
    // Clear erases whatever the brush holds, leaving real holes, so the target needs an alpha
    // channel. The final `restore` gives the caller its own mode back.
    peintre->setCompositionMode(QPainter::CompositionMode_Clear);
    const double y = disque.center().y() + dy - h / 2;
    for (const double x : {disque.center().x() - g / 2 - w, disque.center().x() + g / 2}) {
        QPainterPath oeil;
        oeil.setFillRule(Qt::WindingFill);
        oeil.addRoundedRect(QRectF(x, y, w, h), w / 2, w / 2);
        peintre->drawPath(oeil);
    }
    peintre->restore();
    return true;
}

QImage image(double echelle, const QColor& couleur)
{
    // Rounding matters: a scale of 22 / 18 may give a product just under 22, which truncation
    // would turn into 21.
    const int pixels = static_cast<int>(std::lround(cote * echelle));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(echelle);
    QPainter peintre(&image);
    dessiner(&peintre, QRectF(0, 0, cote, cote));
    // A template takes the colour of where it stands: its shape is kept, its colour replaced.
    peintre.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The fill keeps the alpha already drawn, so the eyes and the surroundings stay clear and the
    // smooth edges survive.
    peintre.fillRect(QRectF(0, 0, cote, cote), couleur);
    return image;
}

namespace {

/// The tray icon's engine: Qt's tray hands the hosts the engine's name and its pictures at the sizes it lists.
class MoteurIcone final : public QIconEngine
{
public:
    MoteurIcone(QColor couleur, QString nom) : couleur_(std::move(couleur)), nom_(std::move(nom)) {}

    void paint(QPainter* peintre, const QRect& cadre, QIcon::Mode, QIcon::State) override
    {
        peintre->drawImage(cadre, image(cadre.height() / cote, couleur_));
    }
    QPixmap pixmap(const QSize& taille, QIcon::Mode, QIcon::State) override
    {
        // The smaller side decides, so the square drawing fits: a request for 22 by 32 gives 22 by
        // 22 pixels.
        QImage dessin = image(std::min(taille.width(), taille.height()) / cote, couleur_);
        // `image` left a ratio of pixels to points; without this reset a 44-pixel pixmap would
        // count as 18 units wide.
        dessin.setDevicePixelRatio(1);
        return QPixmap::fromImage(dessin);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {22, 22}, {32, 32}, {44, 44}, {64, 64}};
    }
    QString iconName() override { return nom_; }
    QIconEngine* clone() const override { return new MoteurIcone(couleur_, nom_); }
    QString key() const override { return QStringLiteral("zidedevovozez-barre"); }

private:
    QColor couleur_;
    QString nom_;
};

} // namespace

QIcon icone(const QColor& couleur, const QString& nom)
{
    // The `QIcon` takes ownership of the engine.
    return QIcon(new MoteurIcone(couleur, nom));
}

std::filesystem::path fichierDuTheme()
{
    return std::filesystem::path("icons") / "hicolor" / "scalable" / "status" / (std::string(nomSymbolique) + ".svg");
}

QString nomPourLesHotes(const std::filesystem::path& ressources)
{
    namespace fs = std::filesystem;
    const QString nom = QString::fromUtf8(nomSymbolique.data(), static_cast<qsizetype>(nomSymbolique.size()));
    const QString relatif = QString::fromStdString(fichierDuTheme().string());
    if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, relatif).isEmpty()) return nom;
    // The shipped tree has "icones" where a data folder has "icons", so that first part is dropped
    // and the rest, from "hicolor" down, is kept.
    const fs::path source = ressources / "icones" / fichierDuTheme().lexically_relative("icons");
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    std::error_code erreur;
    if (ressources.empty() || donnees.isEmpty() || !fs::is_regular_file(source, erreur)) return {};
    const fs::path cible = fs::path(donnees.toStdString()) / fichierDuTheme();
    fs::create_directories(cible.parent_path(), erreur);
    // A failure to create the folders is not tested above, since the copy then fails too. A file
    // already at the target also makes it fail, which gives the empty name.
    if (!fs::copy_file(source, cible, fs::copy_options::none, erreur)) return {};
    return nom;
}

} // namespace Zidedevovozez::IconeBarre
