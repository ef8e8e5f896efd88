/*
 * Draws a named icon centred in a frame, reusing loaded icons and rendered images from two static
 * maps. Both fill on demand, are never emptied and have no lock, so calls must stay on one thread.
 */
#include "Zidedevovozez/Panneau/IconesEnCache.hpp"

#include "RozuriruveUI/Theme.hpp"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <map>
#include <tuple>

namespace Zidedevovozez {

namespace {

using Cle = std::tuple<std::string, double, double, QRgb, double>;

const RozuriruveUI::Icone& icone(const std::string& nom)
{
    static std::map<std::string, RozuriruveUI::Icone> icones;
    auto it = icones.find(nom);
    if (it == icones.end()) it = icones.emplace(nom, RozuriruveUI::Theme::icon(nom)).first;
    // The reference stays valid as icons are added, because a `std::map` does not move its
    // elements.
    return it->second;
}

} // namespace

void dessinerIcone(QPainter& peintre, const std::string& nom, const QRectF& cadre, const QColor& couleur)
{
    if (cadre.isEmpty()) return;
    const RozuriruveUI::Icone& i = icone(nom);
    if (i.estVide()) return;
    const double ratio = peintre.device() != nullptr ? peintre.device()->devicePixelRatioF() : 1.0;
    static std::map<Cle, QPixmap> images;
    const Cle cle{nom, cadre.width(), cadre.height(), couleur.rgba(), ratio};
    auto it = images.find(cle);
    if (it == images.end()) it = images.emplace(cle, i.pixmap(cadre.size(), couleur, ratio)).first;
    const QPixmap& image = it->second;
    if (image.isNull()) return;
    // Measured in logical points: 32 pixels at a ratio of 2 count as 16, which keeps the centring
    // right.
    const QSizeF taille = image.deviceIndependentSize();
    peintre.drawPixmap(QPointF(cadre.center().x() - taille.width() / 2, cadre.center().y() - taille.height() / 2),
                       image);
}

} // namespace Zidedevovozez
