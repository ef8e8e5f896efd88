/*
 * Draws a tile from the widget's current palette colours, font and pressed level, keeping no state
 * between calls. That is why a single shared instance can serve all the buttons that use it.
 */
#include "RozuriruveUI/TileButtonStyle.hpp"

#include <QPainter>
#include <QWidget>

namespace RozuriruveUI {

std::shared_ptr<const ButtonStyle> TileButtonStyle::tile()
{
    static const auto style = std::make_shared<const TileButtonStyle>();
    return style;
}

QColor TileButtonStyle::fill(double pressed, const QWidget& widget)
{
    return melange(Color::panel().resoudre(&widget), Color::accentWash().resoudre(&widget), pressed);
}

QSizeF TileButtonStyle::size(const ButtonLabel& label, const QWidget& widget) const
{
    const QSizeF etiquette = tailleEtiquette(label, widget.font());
    // Only the height gets padding: a label 20 high gives 20 + 2 × 12 = 44. The width stays the
    // label's own.
    return {etiquette.width(), etiquette.height() + 2 * margeVerticale};
}

QPainterPath TileButtonStyle::hitShape(const QRectF& rect) const
{
    QPainterPath chemin;
    chemin.addRoundedRect(rect, rayon, rayon);
    return chemin;
}

void TileButtonStyle::paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
                            const QWidget& widget) const
{
    // The fill uses the hit shape itself, so the painted tile and the shape reported for clicks
    // cannot drift apart.
    peintre.fillPath(hitShape(rect), fill(state.pressed, widget));
    peindreEtiquette(peintre, rect, label, widget.font(), Color::ink().resoudre(&widget));
}

} // namespace RozuriruveUI
