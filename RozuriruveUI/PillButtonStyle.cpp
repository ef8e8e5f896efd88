/*
 * Measures and paints capsule buttons from a kind, a size and a background fixed at construction.
 * The presets hand out shared constant instances, so what belongs to one button (label, state,
 * widget) comes in with each call. look() chooses colour tokens, and paint() resolves them against
 * the widget it draws for. size() and paint() use the same font, which keeps the measured room in
 * step with the drawn label.
 */
#include "RozuriruveUI/PillButtonStyle.hpp"

#include "RozuriruveUI/Flou.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "tokens/Tokens.hpp"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace RozuriruveUI {

namespace {

// Each combination of arguments has its own static, built on the first call; later calls return
// the same instance.
template <PillButtonStyle::Kind kind, bool large, bool onPastel> std::shared_ptr<const ButtonStyle> preset()
{
    static const auto style = std::make_shared<const PillButtonStyle>(kind, large, onPastel);
    return style;
}

/// A shadow spreads three deviations past its shape: past that, nothing is left to see.
constexpr double etendueOmbre = 3;

} // namespace

std::shared_ptr<const ButtonStyle> PillButtonStyle::pill()
{
    return preset<Kind::primary, false, false>();
}
std::shared_ptr<const ButtonStyle> PillButtonStyle::pillLarge()
{
    return preset<Kind::primary, true, false>();
}
std::shared_ptr<const ButtonStyle> PillButtonStyle::pillSoft()
{
    return preset<Kind::soft, false, false>();
}
std::shared_ptr<const ButtonStyle> PillButtonStyle::pillGhost()
{
    return preset<Kind::ghost, false, false>();
}
std::shared_ptr<const ButtonStyle> PillButtonStyle::pillOnPastel()
{
    return preset<Kind::primary, false, true>();
}
std::shared_ptr<const ButtonStyle> PillButtonStyle::pillGhostOnPastel()
{
    return preset<Kind::ghost, false, true>();
}

PillButtonStyle::Metrics PillButtonStyle::metrics(bool large)
{
    return large ? Metrics{15, 12, 24} : Metrics{13, 6, 16};
}

PillButtonStyle::Look PillButtonStyle::look(ButtonRole role) const
{
    // Affects the ghost kind alone: with these tokens it gets a surface fill and an ink border at
    // 0.12, without them clear() and an accent border.
    const bool neutres = Tokens::neutres().has_value();
    const bool destructif = role == ButtonRole::destructive;
    switch (kind_) {
    case Kind::primary:
        // A main action keeps its text colour whatever its role.
        return {onPastel_ ? Color::cloud() : Color::ctaText(), onPastel_ ? Color::deep() : Color::ctaFill(),
                Color::glow(), std::nullopt};
    case Kind::soft:
        // The destructive role is tested first, so it gives danger text on a pastel too.
        return {destructif ? Color::danger() : (onPastel_ ? Color::deep() : Color::ctaFill()), Color::accentWash(),
                std::nullopt, std::nullopt};
    case Kind::ghost:
        return {destructif ? Color::danger() : (onPastel_ ? Color::deep() : Color::ctaFill()),
                neutres ? Color::surface() : clear(), std::nullopt,
                neutres ? Color::ink().opacite(0.12) : Color::brandAccent()};
    }
    // Reached only if kind_ holds a value outside the enumeration.
    return {Color::ctaText(), Color::ctaFill(), std::nullopt, std::nullopt};
}

QFont PillButtonStyle::police() const
{
    return Theme::themeFont(metrics(large_).fontSize, 400);
}

// Padding counts on both sides: the large size adds 48 to the label's width and 24 to its height,
// the other 32 and 12.
QSizeF PillButtonStyle::size(const ButtonLabel& label, const QWidget&) const
{
    const Metrics m = metrics(large_);
    const QSizeF etiquette = tailleEtiquette(label, police());
    return {etiquette.width() + 2 * m.horizontalPadding, etiquette.height() + 2 * m.verticalPadding};
}

QMarginsF PillButtonStyle::overflow() const
{
    // Must agree with look(), where the primary kind alone has a shadow. Its reach is 3 times 4,
    // so 12 on each side.
    if (kind_ != Kind::primary) return {};
    const double d = std::ceil(etendueOmbre * rayonOmbre);
    return {d, d, d, d};
}

// Only the role is read from the state here; dimming and shrinking are left to opacity() and
// pressedScale().
void PillButtonStyle::paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
                            const QWidget& widget) const
{
    const Look l = look(state.role);
    const QPainterPath forme = capsule(rect);
    // Painted before the fill, which then covers the part of the shadow under the capsule.
    if (l.shadow) peindreFlou(peintre, forme, l.shadow->resoudre(&widget), rayonOmbre);
    peintre.fillPath(forme, l.fill.resoudre(&widget));
    if (l.border) {
        // Stroked inside the outline.
        const double demi = epaisseurBord / 2;
        // A stroke straddles its path: at width 1, moving the capsule in by 0.5 puts the border's
        // outer edge on rect.
        peintre.strokePath(capsule(rect.adjusted(demi, demi, -demi, -demi)),
                           QPen(l.border->resoudre(&widget), epaisseurBord));
    }
    peindreEtiquette(peintre, rect, label, police(), l.foreground.resoudre(&widget));
}

} // namespace RozuriruveUI
