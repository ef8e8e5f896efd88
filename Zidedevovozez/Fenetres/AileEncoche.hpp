#pragma once

#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <QAbstractButton>
#include <QPainterPath>
#include <QRectF>
#include <functional>

namespace Zidedevovozez {

class VueMascotte;

/// The wing's outline in a rectangle (y down, as in views): straight on the left, where it lies behind the
/// notch; a flare of `evasement` at the top right, where it joins the screen's top edge; a rounded bottom right
/// corner of radius `rayonBas`.
struct FormeAile
{
    double evasement = 7;
    double rayonBas = 10;

    QPainterPath chemin(const QRectF& r) const;
};

/// The notch wing: a black wing that slides out of the notch's right edge holding the mascot, 36 × 26 points,
/// 20 points from its left edge. While the wing is in (`decalage` -55) everything is moved behind the notch.
/// The whole rectangle takes clicks; a click runs `quandTouchee`. To assistive technologies it is one button,
/// "Tavo Rizaz".
class AileEncoche : public QAbstractButton
{
public:
    AileEncoche(Mascotte& mascotte, const Bureau& bureau, QWidget* parent = nullptr);

    /// The horizontal offset of the wing's content: 0 out, -55 in.
    double decalage() const { return decalage_; }
    void setDecalage(double decalage);

    VueMascotte& vueMascotte() { return *vue_; }
    std::function<void()> quandTouchee;

    static constexpr double decalageRentre = -55;
    static constexpr double largeurMascotte = 36;
    static constexpr double hauteurMascotte = 26;
    static constexpr double retraitMascotte = 20;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool hitButton(const QPoint& position) const override;

private:
    void poserMascotte();

    VueMascotte* vue_;
    double decalage_ = 0;
};

} // namespace Zidedevovozez
