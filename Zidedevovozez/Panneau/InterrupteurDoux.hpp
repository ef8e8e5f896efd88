#pragma once

#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/Environnement.hpp"

#include <QAbstractButton>

namespace Zidedevovozez {

/// The panel's own switch: a capsule 36 × 22, in ink at 12 % when off and in the full pill's colour when on,
/// with a knob of 16 (soft ink off, the full pill's text colour on) 3 points inside it, at the leading edge when
/// off and at the trailing edge when on. Drawn at 0.4 opacity while disabled.
///
/// Controlled: a click asks to flip (`basculeDemandee` with the wanted state) and changes nothing by itself; the
/// owner writes its model and shows the model's value back with `setChecked`. A change of the shown state moves
/// the knob and the colours with the kit's quick spring, or a 0.15 s ease-out under reduced motion. The label is
/// not drawn (callers draw their caption); it names the switch for accessibility, which sees a checkable button
/// with its state.
class InterrupteurDoux : public QAbstractButton
{
    Q_OBJECT

public:
    InterrupteurDoux(QString libelle, bool actif, RozuriruveUI::Environnement environnement, QWidget* parent = nullptr);

    /// Where the knob stands, from 0 (off) to 1 (on); in between while it moves.
    double niveau() const { return niveau_.valeur(); }
    /// The knob's rectangle at a level.
    static QRectF cadreBouton(double niveau);

    QSize sizeHint() const override { return {static_cast<int>(largeur), static_cast<int>(hauteur)}; }

    static constexpr double largeur = 36;
    static constexpr double hauteur = 22;
    static constexpr double diametre = 16;
    static constexpr double marge = 3;
    static constexpr double opaciteInactif = 0.4;

signals:
    /// The user asks for the switch to be `actif`.
    void basculeDemandee(bool actif);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override {}
    void checkStateSet() override;

private:
    void peindre(QPainter& peintre) const;

    RozuriruveUI::Environnement environnement_;
    RozuriruveUI::Animated<double> niveau_;
};

} // namespace Zidedevovozez
