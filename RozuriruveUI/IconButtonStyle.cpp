/*
 * Measures and paints icon-only buttons: a capsule whose colour follows the press and hover
 * levels, then the icon centred over it. The presets differ only in the tint function they hold;
 * paint resolves that tint for the widget and passes it to paintWith, which does the drawing.
 */
#include "RozuriruveUI/IconButtonStyle.hpp"

#include <QPainter>
#include <algorithm>

namespace RozuriruveUI {

std::shared_ptr<const ButtonStyle> IconButtonStyle::icon()
{
    // Built on the first call and handed to each later caller; one object can serve many buttons
    // because the state and label arrive with each paint.
    static const auto style = std::make_shared<const IconButtonStyle>([] { return Color::ink(); });
    return style;
}

std::shared_ptr<const ButtonStyle> IconButtonStyle::iconMuted()
{
    static const auto style = std::make_shared<const IconButtonStyle>([] { return Color::inkMuted(); });
    return style;
}

std::shared_ptr<const ButtonStyle> IconButtonStyle::iconDanger()
{
    static const auto style = std::make_shared<const IconButtonStyle>([] { return Color::danger(); });
    return style;
}

QColor IconButtonStyle::fill(double pressed, double hovered, const QWidget& widget)
{
    // The hover blend is the starting colour of the press blend, so a full press hides the hover
    // level.
    const QColor survol = melange(clear().resoudre(&widget), Color::panel().resoudre(&widget), hovered);
    return melange(survol, Color::accentWash().resoudre(&widget), pressed);
}

QSizeF IconButtonStyle::size(const ButtonLabel& label, const QWidget&) const
{
    // Only the icon shows; its title is for accessibility.
    return {std::max(cote, label.iconSize) + 2 * margeHorizontale, std::max(cote, label.iconSize)};
}

void IconButtonStyle::paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
                            const QWidget& widget) const
{
    paintWith(peintre, rect, label, state, widget, tint_().resoudre(&widget));
}

void IconButtonStyle::paintWith(QPainter& peintre, const QRectF& rect, const ButtonLabel& label,
                                const ButtonState& state, const QWidget& widget, const QColor& couleur) const
{
    peintre.fillPath(capsule(rect), fill(state.pressed, state.hovered, widget));
    const QRectF cadre(rect.center().x() - label.iconSize / 2, rect.center().y() - label.iconSize / 2, label.iconSize,
                       label.iconSize);
    label.icon.dessiner(peintre, cadre, couleur);
}

} // namespace RozuriruveUI
