#pragma once

#include "RozuriruveUI/Color.hpp"

#include <QProxyStyle>

class QAbstractScrollArea;

namespace RozuriruveUI {

/// A slim scroll indicator in place of a vertical scroll bar: a rounded thumb in the ink colour, translucent, with
/// no arrow buttons and no track, laid over the right edge of what it scrolls rather than beside it. The thumb is
/// `thumbWidth` wide and widens to `activeThumbWidth` while the pointer is over the bar or drags the thumb; the
/// whole bar, `extent` wide, stays the grip, so the thin thumb is as easy to catch as a classic one.
///
/// The colour is resolved each time the bar paints, for the bar's own appearance: inside a dark scope the thumb
/// is light. Wheel, drag, page clicks and keys keep the scroll bar's own behaviour; only shapes and paint change.
/// A horizontal scroll bar keeps the base style's look.
class ScrollIndicatorStyle : public QProxyStyle
{
public:
    /// Gives the vertical scroll bar of `area` this look, laid over the viewport, which keeps its whole width.
    /// A scroll bar set on `area` afterwards does not have it.
    static void install(QAbstractScrollArea& area);

    /// The application's instance, shared by every bar that shows it (it holds no state of its own).
    static ScrollIndicatorStyle& shared();

    /// The thumb as painted inside `bar` (the scroll bar's rectangle) for the grip's rectangle `grip`: along the
    /// outer edge, `edgeInset` from it, rounded at both ends.
    static QRectF thumb(const QRect& bar, const QRect& grip, bool active, Qt::LayoutDirection direction);
    /// The thumb's colour at rest and while hovered or dragged.
    static Color color(bool active);

    /// The bar's width: the grip that the pointer catches.
    static constexpr int extent = 14;
    static constexpr double thumbWidth = 6;
    static constexpr double activeThumbWidth = 8;
    /// From the thumb to the bar's outer edge.
    static constexpr double edgeInset = 3;
    /// From the thumb's course to the bar's ends: the thumb never touches them.
    static constexpr int endInset = 3;
    static constexpr int minimumThumbLength = 24;
    static constexpr double restOpacity = 0.34;
    static constexpr double activeOpacity = 0.52;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
};

} // namespace RozuriruveUI
