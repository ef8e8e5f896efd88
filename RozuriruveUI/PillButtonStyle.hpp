#pragma once

#include "RozuriruveUI/ButtonStyle.hpp"

#include <memory>
#include <optional>

namespace RozuriruveUI {

/// A capsule button of one line, in three kinds (a filled main action, a soft tinted one, an outlined ghost), two
/// sizes, and for two backgrounds (the interface's surfaces, or a pastel card). Dims to 40 % when disabled and
/// shrinks to 0.93 while pressed (not under reduced motion).
class PillButtonStyle : public ButtonStyle
{
public:
    enum class Kind
    {
        primary,
        soft,
        ghost
    };

    PillButtonStyle(Kind kind, bool large, bool onPastel) : kind_(kind), large_(large), onPastel_(onPastel) {}

    Kind kind() const { return kind_; }
    bool large() const { return large_; }
    bool onPastel() const { return onPastel_; }

    /// The six presets.
    static std::shared_ptr<const ButtonStyle> pill();              ///< primary
    static std::shared_ptr<const ButtonStyle> pillLarge();         ///< primary, large
    static std::shared_ptr<const ButtonStyle> pillSoft();          ///< soft
    static std::shared_ptr<const ButtonStyle> pillGhost();         ///< ghost
    static std::shared_ptr<const ButtonStyle> pillOnPastel();      ///< primary on a pastel
    static std::shared_ptr<const ButtonStyle> pillGhostOnPastel(); ///< ghost on a pastel

    /// Font size and padding of a size.
    struct Metrics
    {
        double fontSize;
        double verticalPadding;
        double horizontalPadding;
    };
    static Metrics metrics(bool large);

    /// The colours of a kind, read from the tokens now: text, fill, shadow (absent: none) and border (absent:
    /// none).
    struct Look
    {
        Color foreground;
        Color fill;
        std::optional<Color> shadow;
        std::optional<Color> border;
    };
    Look look(ButtonRole role) const;

    QSizeF size(const ButtonLabel& label, const QWidget& widget) const override;
    void paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
               const QWidget& widget) const override;
    double opacity(bool enabled) const override { return enabled ? 1 : 0.4; }
    double pressedScale(bool reduceMotion) const override { return reduceMotion ? 1 : 0.93; }
    QMarginsF overflow() const override;

    static constexpr double rayonOmbre = 4;
    static constexpr double epaisseurBord = 1;

private:
    QFont police() const;

    Kind kind_;
    bool large_;
    bool onPastel_;
};

} // namespace RozuriruveUI
