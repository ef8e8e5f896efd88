/*
 * Turns token colours into Qt colours as late as possible. Resolving for a widget asks the shared
 * appearance whether that widget is dark, picks that side of the pair, then converts it. The named
 * colours wrap a token or palette entry in a new object at each call and share no state here.
 */
#include "RozuriruveUI/Color.hpp"

#include "Plateforme/Apparence.hpp"
#include "tokens/Tokens.hpp"

namespace RozuriruveUI {

QColor couleurQt(const Tokens::RGB& rgb)
{
    // Clamps to 0..1 before Qt sees the channel: 1.2 becomes 1 and -0.1 becomes 0. NaN fails both
    // comparisons and so becomes 0 too.
    auto borne = [](double v) { return static_cast<float>(v > 1 ? 1.0 : (v > 0 ? v : 0.0)); };
    return QColor::fromRgbF(borne(rgb.r), borne(rgb.g), borne(rgb.b), borne(rgb.a));
}

QColor Color::resoudre(const QWidget* widget) const
{
    return pour(Plateforme::Apparence::partagee().estSombre(widget));
}

QColor Color::pour(bool sombre) const
{
    return couleurQt(paire_.pour(sombre));
}

Color Color::opacite(double opacite) const
{
    Tokens::ThemedColor paire = paire_;
    // The product is not clamped here: alpha 0.5 times 3 is kept as 1.5 and only becomes 1 in
    // couleurQt, so a later factor of 0.5 gives 0.75.
    paire.light.a *= opacite;
    paire.dark.a *= opacite;
    return Color(paire);
}

Color Color::canvas()
{
    return Color(Tokens::Color::canvas());
}
Color Color::panel()
{
    return Color(Tokens::Color::panel());
}
Color Color::surface()
{
    return Color(Tokens::Color::surface());
}
Color Color::ink()
{
    return Color(Tokens::Color::textPrimary());
}
Color Color::inkMuted()
{
    return Color(Tokens::Color::textSecondary());
}
Color Color::hairline()
{
    return Color(Tokens::Color::separator());
}
Color Color::ctaFill()
{
    return Color(Tokens::Color::ctaFill());
}
Color Color::ctaText()
{
    return Color(Tokens::Color::ctaText());
}
Color Color::brandAccent()
{
    return Color(Tokens::Color::accent());
}
Color Color::accentWash()
{
    return Color(Tokens::Color::accentWash());
}
Color Color::glow()
{
    return Color(Tokens::Color::glow());
}
Color Color::deep()
{
    return Color(Tokens::Color::deep());
}
Color Color::midnight()
{
    // Goes through deep() so that the two stay the same colour.
    return deep();
}
Color Color::danger()
{
    return Color(Tokens::Color::danger);
}
Color Color::recording()
{
    return danger();
}
Color Color::creamCard()
{
    return Color(Tokens::Color::creamCard);
}
Color Color::blushCard()
{
    return Color(Tokens::Color::blushCard);
}
Color Color::success()
{
    return Color(Tokens::Color::success);
}
Color Color::attention()
{
    return Color(Tokens::Color::attention);
}
Color Color::cloud()
{
    return Color(Tokens::ThemedColor(Tokens::Palette::cloudCanvas));
}
Color Color::onPastel()
{
    return Color(Tokens::ThemedColor(Tokens::Palette::charcoalInk));
}

} // namespace RozuriruveUI
