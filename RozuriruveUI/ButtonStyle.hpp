#pragma once

#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/Icone.hpp"
#include "RozuriruveUI/Motion.hpp"

#include <QFont>
#include <QMarginsF>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace RozuriruveUI {

/// What a button does, as far as its look goes: a destructive one may show its text in the danger colour.
enum class ButtonRole
{
    none,
    cancel,
    destructive
};

/// What a button shows: a title, an icon, or both (the icon leading).
struct ButtonLabel
{
    QString title;
    Icone icon;
    /// Side of the icon's square, in points.
    double iconSize = 16;
};

/// The state a style paints. `pressed`, `hovered` and `checked` are levels from 0 to 1 so that a change can be
/// eased (a spring may carry them a little past either end; styles clamp them for colours). `hovered` is already 0
/// for a disabled button.
struct ButtonState
{
    double pressed = 0;
    double hovered = 0;
    double checked = 0;
    bool enabled = true;
    ButtonRole role = ButtonRole::none;
    bool reduceMotion = false;
};

/// How a `StyledButton` looks: its size for a label, its painting for a state, its opacity when disabled and how
/// it scales when pressed or checked. Styles hold no state; colours are read from the tokens at each paint, for
/// the button's appearance. Main thread only.
class ButtonStyle
{
public:
    virtual ~ButtonStyle() = default;

    /// The button's size for `label`, in points; `widget` gives the font where the style leaves it to the caller.
    virtual QSizeF size(const ButtonLabel& label, const QWidget& widget) const = 0;
    /// Takes all the width offered (and `size` gives only the height and the least width).
    virtual bool fillsWidth() const { return false; }
    /// The area that takes clicks in a button of `rect`: a capsule unless a style says otherwise.
    virtual QPainterPath hitShape(const QRectF& rect) const;
    /// Paints the button in `rect` for `state`, resolving colours for `widget` (its appearance scope); the button
    /// applies the opacity and the scale around it.
    virtual void paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
                       const QWidget& widget) const = 0;

    /// Opacity of the whole button.
    virtual double opacity(bool enabled) const = 0;
    /// Scale of the whole button, about its centre, when fully pressed; 1 for none.
    virtual double pressedScale(bool reduceMotion) const = 0;
    /// Scale of the whole button when checked (toggles); 1 for none.
    virtual double checkedScale(bool /*reduceMotion*/) const { return 1; }
    /// How a change of the pressed state moves: the snappy spring, or an ease-out of 0.15 s under reduced motion.
    virtual Animation pressAnimation(bool reduceMotion) const { return Motion::adapt(Motion::snappy, reduceMotion); }
    /// How a change of the checked state moves.
    virtual Animation checkAnimation(bool reduceMotion) const { return Motion::adapt(Motion::bouncy, reduceMotion); }
    /// Whether the pointer over the button changes its look.
    virtual bool tracksHover() const { return false; }
    /// How far the painting may reach past the button's rectangle (shadows, scales above 1).
    virtual QMarginsF overflow() const { return {}; }

    /// A colour with no coverage, for fills and strokes that are absent.
    static Color clear();
};

/// `rect`'s capsule: a rounded rectangle whose radius is half its shorter side.
QPainterPath capsule(const QRectF& rect);

/// The colour `a` moved towards `b` by `t` (0 to 1), channel by channel on premultiplied values, so that a move
/// to or from clear only fades.
QColor melange(const QColor& a, const QColor& b, double t);

/// Paints `label` centred in `rect`: its icon, then 6 points, then its title on one line, in `couleur`.
void peindreEtiquette(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const QFont& police,
                      const QColor& couleur);
/// The room `label` takes with `police`, without padding.
QSizeF tailleEtiquette(const ButtonLabel& label, const QFont& police);

} // namespace RozuriruveUI
