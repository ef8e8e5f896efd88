#pragma once

#include "RozuriruveUI/ButtonStyle.hpp"

#include <memory>
#include <optional>

namespace RozuriruveReverie {

using RozuriruveUI::ButtonLabel;
using RozuriruveUI::ButtonRole;
using RozuriruveUI::ButtonState;
using RozuriruveUI::Color;

/// The sky layer's button: a capsule of fixed height whose width follows its one-line label (Inter 15, weight
/// 500, 20 points each side), filled for the main action of a view or outlined for the others. Dims to half when
/// disabled and shrinks to 0.96 while pressed (not under reduced motion).
class BoutonPilule : public RozuriruveUI::ButtonStyle
{
public:
    explicit BoutonPilule(bool plein, double hauteur = 44) : plein_(plein), hauteur_(hauteur) {}

    /// Filled, 44 points high: the main action.
    static std::shared_ptr<const ButtonStyle> pilulePleine();
    /// Outlined, 44 points high.
    static std::shared_ptr<const ButtonStyle> piluleContour();

    bool plein() const { return plein_; }
    double hauteur() const { return hauteur_; }

    /// Fill, outline (absent: none) and text colours. A filled pill keeps its text colour whatever its role.
    struct Couleurs
    {
        Color fond;
        std::optional<Color> bord;
        Color texte;
    };
    static Couleurs couleurs(bool plein, ButtonRole role);

    QSizeF size(const ButtonLabel& label, const QWidget& widget) const override;
    void paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
               const QWidget& widget) const override;
    double opacity(bool enabled) const override { return enabled ? 1 : 0.5; }
    double pressedScale(bool reduceMotion) const override { return reduceMotion ? 1 : 0.96; }

    static constexpr double marge = 20;
    static constexpr double tailleTexte = 15;
    static constexpr double poidsTexte = 500;

private:
    bool plein_;
    double hauteur_;
};

} // namespace RozuriruveReverie
