#pragma once

#include "RozuriruveUI/ButtonStyle.hpp"

#include <memory>

namespace RozuriruveUI {

/// A tile as wide as its container: the label on the panel colour in a rounded rectangle of radius 16, the
/// accent's wash while pressed. Its font is the widget's own. It never dims when disabled, and shrinks to 0.94
/// while pressed (not under reduced motion).
class TileButtonStyle : public ButtonStyle
{
public:
    static std::shared_ptr<const ButtonStyle> tile();

    /// The fill for a pressed level (0 at rest, 1 pressed).
    static QColor fill(double pressed, const QWidget& widget);

    QSizeF size(const ButtonLabel& label, const QWidget& widget) const override;
    bool fillsWidth() const override { return true; }
    QPainterPath hitShape(const QRectF& rect) const override;
    void paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
               const QWidget& widget) const override;
    double opacity(bool) const override { return 1; }
    double pressedScale(bool reduceMotion) const override { return reduceMotion ? 1 : 0.94; }

    static constexpr double rayon = 16;
    static constexpr double margeVerticale = 12;
};

} // namespace RozuriruveUI
