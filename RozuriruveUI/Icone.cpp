/*
 * Finds an SVG drawing by name and paints its shape in one colour. Image::flex turns the name into
 * a file name, searches two folders in order and returns an Icone that holds only the path.
 * Drawing goes through pixmap, which reads and renders the file again on each call. A failed
 * search gives an empty path, on which both drawing methods return early.
 */
#include "RozuriruveUI/Icone.hpp"

#include "Fondation/Chemins.hpp"
#include "RozuriruveUI/Bundle.hpp"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <cmath>
#include <system_error>

namespace RozuriruveUI {

namespace {

constexpr std::array<std::string_view, 4> symbolesNommes{"circle", "square", "app", "rectangle.portrait"};

} // namespace

bool Image::estSymboleSysteme(const std::string& nom)
{
    if (nom.find('.') != std::string::npos) return true;
    for (std::string_view symbole : symbolesNommes)
        if (nom == symbole) return true;
    return false;
}

Icone Image::flex(const std::string& nom)
{
    const bool symbole = estSymboleSysteme(nom);
    const std::string fichier = (symbole ? "symbole-" : "flex-") + nom + ".svg";
    for (const std::filesystem::path& dossier :
         {Bundle::module() / "Icones", Fondation::dossierRessources() / "Icones"}) {
        // With an error code the test returns false instead of throwing, so an unreadable folder
        // just moves the search on.
        std::error_code erreur;
        if (std::filesystem::is_regular_file(dossier / fichier, erreur)) return Icone(dossier / fichier, symbole);
    }
    return Icone({}, symbole);
}

void Icone::dessiner(QPainter& peintre, const QRectF& cadre, const QColor& couleur) const
{
    if (estVide() || cadre.isEmpty()) return;
    // Rendering at the device's own density avoids scaling the image up on a dense screen.
    const double ratio = peintre.device() != nullptr ? peintre.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = pixmap(cadre.size(), couleur, ratio);
    if (image.isNull()) return;
    // The image can be smaller than the frame in one direction, so it is centred by its own
    // logical size.
    const QSizeF taille = image.deviceIndependentSize();
    const QPointF coin(cadre.center().x() - taille.width() / 2, cadre.center().y() - taille.height() / 2);
    peintre.drawPixmap(coin, image);
}

QPixmap Icone::pixmap(QSizeF taille, const QColor& couleur, double ratio) const
{
    if (estVide()) return {};
    QSvgRenderer rendu(QString::fromStdString(fichier_.string()));
    if (!rendu.isValid()) return {};
    // Aspect ratio kept, centred in the box.
    const QSizeF naturelle = rendu.defaultSize().isEmpty() ? taille : QSizeF(rendu.defaultSize());
    // A 24 × 12 drawing in a 16 × 16 box becomes 16 × 8, then 32 × 16 pixels at ratio 2.
    const QSizeF ajustee = naturelle.scaled(taille, Qt::KeepAspectRatio);
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(ajustee.width() * ratio))),
                       std::max(1, static_cast<int>(std::ceil(ajustee.height() * ratio))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and the SourceIn fill below depends on their alpha.
    image.fill(Qt::transparent);
    {
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        rendu.render(&peintre, QRectF(QPointF(0, 0), QSizeF(pixels)));
        // A template: the drawing's coverage, filled with the colour.
        peintre.setCompositionMode(QPainter::CompositionMode_SourceIn);
        peintre.fillRect(image.rect(), couleur);
    }
    // Set after painting, so that the renderer above works in raw pixels.
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

} // namespace RozuriruveUI
