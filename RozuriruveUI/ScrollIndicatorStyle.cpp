#include "RozuriruveUI/ScrollIndicatorStyle.hpp"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

namespace RozuriruveUI {

namespace {

/// The options of a vertical scroll bar, or null for anything this style leaves to its base.
const QStyleOptionSlider* verticale(const QStyleOption* option)
{
    const auto* barre = qstyleoption_cast<const QStyleOptionSlider*>(option);
    return barre != nullptr && barre->orientation == Qt::Vertical ? barre : nullptr;
}

const QStyleOptionSlider* verticale(QStyle::ComplexControl control, const QStyleOption* option)
{
    return control == QStyle::CC_ScrollBar ? verticale(option) : nullptr;
}

/// Hovered, or its thumb held by the pointer.
bool active(const QStyleOptionSlider& barre)
{
    const bool tenu = (barre.activeSubControls & QStyle::SC_ScrollBarSlider) && (barre.state & QStyle::State_Sunken);
    return tenu || (barre.state & QStyle::State_MouseOver);
}

/// The course of the thumb: the bar less its ends.
QRect course(const QRect& barre)
{
    return barre.adjusted(0, ScrollIndicatorStyle::endInset, 0, -ScrollIndicatorStyle::endInset);
}

/// The thumb's length on a course of `longueur` pixels: the visible share of the content, but never shorter than
/// the minimum (unless the course itself is).
int longueurPouce(const QStyleOptionSlider& barre, int longueur)
{
    if (barre.maximum <= barre.minimum) return longueur;
    const qint64 plage = qint64(barre.maximum) - barre.minimum;
    const qint64 page = std::max(0, barre.pageStep);
    const auto part = static_cast<int>(page * longueur / (plage + page));
    return std::min(longueur, std::max(part, ScrollIndicatorStyle::minimumThumbLength));
}

} // namespace

void ScrollIndicatorStyle::install(QAbstractScrollArea& area)
{
    QScrollBar* barre = area.verticalScrollBar();
    barre->setStyle(&shared());
    // The bar lies over the viewport (see the overlap metric): its box must be painted after it.
    if (QWidget* boite = barre->parentWidget(); boite != nullptr && boite != &area) boite->raise();
}

ScrollIndicatorStyle& ScrollIndicatorStyle::shared()
{
    // Owned by the application, so that it outlives every bar; a later application gets its own.
    static QPointer<ScrollIndicatorStyle> instance;
    if (instance.isNull()) {
        instance = new ScrollIndicatorStyle;
        instance->setParent(QCoreApplication::instance());
    }
    return *instance;
}

QRectF ScrollIndicatorStyle::thumb(const QRect& bar, const QRect& grip, bool active, Qt::LayoutDirection direction)
{
    const double largeur = active ? activeThumbWidth : thumbWidth;
    const QRectF barre(bar);
    const QRectF pouce(barre.right() - edgeInset - largeur, grip.top(), largeur, grip.height());
    // Against the outer edge, which is the left one when the bar stands on the left.
    return direction == Qt::RightToLeft ? pouce.translated(barre.left() + barre.right() - 2 * pouce.center().x(), 0)
                                        : pouce;
}

Color ScrollIndicatorStyle::color(bool active)
{
    return Color::ink().opacite(active ? activeOpacity : restOpacity);
}

int ScrollIndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return extent;
    case PM_ScrollBarSliderMin:
        return minimumThumbLength;
    case PM_ScrollView_ScrollBarOverlap:
        // The whole bar over the content: the viewport keeps its width whether the bar shows or not.
        return extent;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ScrollIndicatorStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                    QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ScrollBar_Transient:
        // Always shown while there is something to scroll: the scroll area hides it otherwise.
        return 0;
    case SH_ScrollBar_ContextMenu:
        // Qt's menu of scroll commands, in English, has no place on an indicator.
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QSize ScrollIndicatorStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                             const QWidget* widget) const
{
    if (type == CT_ScrollBar && verticale(option) != nullptr) return size;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect ScrollIndicatorStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                           SubControl subControl, const QWidget* widget) const
{
    const QStyleOptionSlider* barre = verticale(control, option);
    if (barre == nullptr) return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect r = barre->rect;
    const QRect chemin = course(r);
    const int longueur = longueurPouce(*barre, chemin.height());
    const int debut = chemin.top() + sliderPositionFromValue(barre->minimum, barre->maximum, barre->sliderPosition,
                                                             chemin.height() - longueur, barre->upsideDown);
    const int fin = debut + longueur;
    switch (subControl) {
    // No buttons: the arrows and the jumps to either end have no extent.
    case SC_ScrollBarSubLine:
    case SC_ScrollBarFirst:
        return {r.left(), r.top(), r.width(), 0};
    case SC_ScrollBarAddLine:
    case SC_ScrollBarLast:
        return {r.left(), r.bottom() + 1, r.width(), 0};
    case SC_ScrollBarGroove:
        return chemin;
    case SC_ScrollBarSlider:
        return {r.left(), debut, r.width(), longueur};
    case SC_ScrollBarSubPage:
        return {r.left(), chemin.top(), r.width(), debut - chemin.top()};
    case SC_ScrollBarAddPage:
        return {r.left(), fin, r.width(), chemin.bottom() + 1 - fin};
    default:
        return {};
    }
}

QStyle::SubControl ScrollIndicatorStyle::hitTestComplexControl(ComplexControl control,
                                                               const QStyleOptionComplex* option, const QPoint& point,
                                                               const QWidget* widget) const
{
    const QStyleOptionSlider* barre = verticale(control, option);
    if (barre == nullptr) return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    for (const SubControl partie : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
        if (subControlRect(control, option, partie, widget).contains(point)) return partie;
    return SC_None;
}

void ScrollIndicatorStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    const QStyleOptionSlider* barre = verticale(control, option);
    if (barre == nullptr) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Nothing to scroll, nothing to show; and never a track.
    if (barre->maximum <= barre->minimum) return;
    const bool actif = active(*barre);
    const QRectF pouce =
        thumb(barre->rect, subControlRect(control, option, SC_ScrollBarSlider, widget), actif, barre->direction);
    const double rayon = pouce.width() / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color(actif).resoudre(widget));
    painter->drawRoundedRect(pouce, rayon, rayon);
    painter->restore();
}

void ScrollIndicatorStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QScrollBar*>(widget) != nullptr) widget->installEventFilter(this);
}

void ScrollIndicatorStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QScrollBar*>(widget) != nullptr) widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool ScrollIndicatorStyle::eventFilter(QObject* objet, QEvent* evenement)
{
    // The scroll bar repaints only the part that the pointer moves onto; the thumb widens whatever part that is.
    if (evenement->type() == QEvent::Enter || evenement->type() == QEvent::Leave)
        static_cast<QWidget*>(objet)->update();
    return QProxyStyle::eventFilter(objet, evenement);
}

} // namespace RozuriruveUI
