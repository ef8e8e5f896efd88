/*
 * Draws an on/off tool by blending two pairs of colours along the checked level, then leaves the
 * rest to the icon button's painting. The object holds no toggle state: the level arrives with
 * each paint.
 */
#include "RozuriruveUI/ToolToggleStyle.hpp"

#include <QPainter>

namespace RozuriruveUI {

ToolToggleStyle::ToolToggleStyle() : IconButtonStyle([] { return Color::ink(); })
{}

std::shared_ptr<const ButtonStyle> ToolToggleStyle::tool()
{
    static const auto style = std::make_shared<const ToolToggleStyle>();
    return style;
}

QColor ToolToggleStyle::tintFor(double checked, const QWidget& widget)
{
    return melange(Color::ink().resoudre(&widget), Color::deep().resoudre(&widget), checked);
}

QColor ToolToggleStyle::backingFor(double checked, const QWidget& widget)
{
    // Blending starts from the clear colour, so the accent fades in as the level rises from 0 to
    // 1.
    return melange(clear().resoudre(&widget), Color::brandAccent().resoudre(&widget), checked);
}

void ToolToggleStyle::paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
                            const QWidget& widget) const
{
    // The accent capsule behind the icon button's own.
    peintre.fillPath(capsule(rect), backingFor(state.checked, widget));
    // Painted after the accent so that the icon lies on top of it.
    paintWith(peintre, rect, label, state, widget, tintFor(state.checked, widget));
}

} // namespace RozuriruveUI
