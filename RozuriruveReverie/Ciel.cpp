/*
 * Turns a sky's colour values into gradients and paints them over a rectangle, by day or by night.
 * The day path builds its stops from the sky's own list, while the night path uses a fixed navy
 * gradient and takes only the two glow colours from the sky. Nothing is kept between calls, and
 * the caller chooses which of the two to paint. The hash at the end follows the same fields as
 * equality, which lets a sky serve as a key.
 */
#include "RozuriruveReverie/Ciel.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Degrade.hpp"
#include "tokens/RGB.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace RozuriruveReverie {

namespace {

constexpr double opaciteLueur = 0.42;
constexpr double opaciteLueurBas = 0.26;
constexpr double etendueLueur = 0.62;
constexpr double etendueLueurBas = 0.55;

/// A glow fading from its colour to clear: the clear end keeps the colour's channels so that the fade never
/// turns grey.
void peindreLueur(QPainter& peintre, const QRectF& rect, QPointF centre, double rayon, std::uint32_t couleur,
                  double opacite)
{
    // Written as a negation so that a radius that is not a number is turned away along with zero
    // and negative ones.
    if (!(rayon > 0)) return;
    QRadialGradient lueur(centre, rayon);
    lueur.setColorAt(0, couleurCiel(couleur, opacite));
    lueur.setColorAt(1, couleurCiel(couleur, 0));
    // Past its radius the gradient goes on with its clear end, so filling the whole rectangle
    // leaves the pixels outside the glow as they were.
    peintre.fillRect(rect, lueur);
}

} // namespace

QColor couleurCiel(std::uint32_t valeur, double opacite)
{
    return RozuriruveUI::couleurQt(Tokens::RGB(valeur, opacite));
}

Ciel::Ciel(std::vector<std::uint32_t> clair, std::uint32_t lueur, std::uint32_t lueurBas, std::uint32_t aplat,
           std::uint32_t aplatNuit)
    : clair(std::move(clair)), lueur(lueur), lueurBas(lueurBas), aplat(Reverie::couleur(aplat, aplatNuit))
{}

std::vector<std::pair<double, QColor>> Ciel::arrets() const
{
    std::vector<std::pair<double, QColor>> resultat;
    const auto positions = RozuriruveUI::positionsDegrade(clair.size());
    // Each colour is paired with the position of the same index, so the stops keep the order of
    // the list.
    for (std::size_t i = 0; i < clair.size(); ++i)
        resultat.emplace_back(positions[i], couleurCiel(clair[i]));
    return resultat;
}

void Ciel::peindreJour(QPainter& peintre, const QRectF& rect) const
{
    // No colour paints nothing (an empty gradient would otherwise be drawn black to white).
    if (clair.empty() || rect.isEmpty()) return;
    // A single colour has nothing to fade to and is laid flat.
    if (clair.size() == 1) {
        peintre.fillRect(rect, couleurCiel(clair.front()));
        return;
    }
    // Defined on the unit square and stretched to the view, as a diagonal gradient of a view is.
    QLinearGradient degrade(0, 0, 1, 1);
    degrade.setCoordinateMode(QGradient::ObjectMode);
    for (const auto& [position, couleur] : arrets())
        degrade.setColorAt(position, couleur);
    peintre.fillRect(rect, degrade);
}

Ciel::Nuit Ciel::nuit(QSizeF taille)
{
    // Both radii follow the larger side, so the glows stay round whatever the view's shape. A view
    // of 1000 by 600 gives a glow at (100, 0) of radius 620 and one at (960, 600) of radius 550.
    const double s = std::max(taille.width(), taille.height());
    return {{0.1 * taille.width(), 0}, etendueLueur * s, {0.96 * taille.width(), taille.height()}, etendueLueurBas * s};
}

void Ciel::peindreNuit(QPainter& peintre, const QRectF& rect) const
{
    if (rect.isEmpty()) return;
    QLinearGradient degrade(0, 0, 1, 1);
    degrade.setCoordinateMode(QGradient::ObjectMode);
    degrade.setColorAt(0, couleurCiel(nuitHaut));
    degrade.setColorAt(0.55, couleurCiel(nuitMilieu));
    degrade.setColorAt(1, couleurCiel(nuitBas));
    peintre.fillRect(rect, degrade);
    // The glows are placed for a view starting at zero, then moved by the rectangle's corner. They
    // come after the opaque gradient, which would otherwise cover them.
    const Nuit n = nuit(rect.size());
    peindreLueur(peintre, rect, rect.topLeft() + n.centreLueur, n.rayonLueur, lueur, opaciteLueur);
    peindreLueur(peintre, rect, rect.topLeft() + n.centreLueurBas, n.rayonLueurBas, lueurBas, opaciteLueurBas);
}

} // namespace RozuriruveReverie

std::size_t std::hash<RozuriruveReverie::Ciel>::operator()(const RozuriruveReverie::Ciel& ciel) const noexcept
{
    // The flat colour is left out because equality ignores it: two equal skies must give the same
    // hash. A field added to equality may be added here, but one absent from equality must not be.
    std::size_t h = std::hash<std::size_t>{}(ciel.clair.size());
    for (std::uint32_t valeur : ciel.clair)
        Tokens::detail::combiner(h, std::hash<std::uint32_t>{}(valeur));
    Tokens::detail::combiner(h, std::hash<std::uint32_t>{}(ciel.lueur));
    Tokens::detail::combiner(h, std::hash<std::uint32_t>{}(ciel.lueurBas));
    return h;
}
