#pragma once

#include "RozuriruveUI/IconButtonStyle.hpp"

#include <memory>

namespace RozuriruveUI {

/// A tool that is on or off, drawn as an icon button: when on, its icon takes the deep colour on a capsule of the
/// accent and the whole grows to 1.06 with the bouncy spring (not under reduced motion). Used on a checkable
/// `StyledButton`, which reports its on state as checked.
class ToolToggleStyle : public IconButtonStyle
{
public:
    ToolToggleStyle();

    static std::shared_ptr<const ButtonStyle> tool();

    /// Tint and backing capsule for a checked level (0 off, 1 on).
    static QColor tintFor(double checked, const QWidget& widget);
    static QColor backingFor(double checked, const QWidget& widget);

    void paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
               const QWidget& widget) const override;
    double checkedScale(bool reduceMotion) const override { return reduceMotion ? 1 : 1.06; }
    QMarginsF overflow() const override { return {2, 2, 2, 2}; }
};

} // namespace RozuriruveUI
