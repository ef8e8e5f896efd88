/*
 * Gives widget tests repeatable random draws, pixel measures of an image and hand-made pointer
 * events. Both measures clip the zone to the image first, so a zone outside it gives transparent
 * black or 0. The events are sent synchronously: the widget has handled them on return.
 */
#include "RozuriruveUI/support/Kit.hpp"

#include "RozuriruveUI/Theme.hpp"

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>
#include <map>
#include <memory>
#include <random>

namespace Essai {

std::function<double()> aleatoireGraine(std::uint64_t graine)
{
    // Copies of the returned function share this generator and continue one sequence instead of
    // each replaying it.
    auto generateur = std::make_shared<std::mt19937_64>(graine);
    return [generateur] { return std::uniform_real_distribution<double>(0, 1)(*generateur); };
}

QColor couleurDominante(const QImage& image, const QRect& zone)
{
    std::map<QRgb, int> comptes;
    const QRect dedans = zone.intersected(image.rect());
    for (int y = dedans.top(); y <= dedans.bottom(); ++y)
        for (int x = dedans.left(); x <= dedans.right(); ++x)
            ++comptes[image.pixelColor(x, y).rgba()];
    QRgb meilleure = 0;
    int plus = -1;
    // The map is sorted by colour value and the comparison is strict, so a tie goes to the lowest
    // value.
    for (const auto& [couleur, nombre] : comptes)
        if (nombre > plus) {
            plus = nombre;
            meilleure = couleur;
        }
    return QColor::fromRgba(meilleure);
}

double alphaMaximal(const QImage& image, const QRect& zone)
{
    int maximum = 0;
    const QRect dedans = zone.intersected(image.rect());
    for (int y = dedans.top(); y <= dedans.bottom(); ++y)
        for (int x = dedans.left(); x <= dedans.right(); ++x)
            maximum = std::max(maximum, qAlpha(image.pixel(x, y)));
    return maximum / 255.0;
}

void entrer(QWidget& widget)
{
    const QPointF centre = QRectF(widget.rect()).center();
    QEnterEvent entree(centre, centre, widget.mapToGlobal(centre));
    QApplication::sendEvent(&widget, &entree);
}

void sortir(QWidget& widget)
{
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(&widget, &sortie);
}

void TestKit::SetUpTestSuite()
{
    RozuriruveUI::BundledFonts::registerFonts();
}

} // namespace Essai
