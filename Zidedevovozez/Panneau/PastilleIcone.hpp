#pragma once

#include "RozuriruveUI/Color.hpp"

#include <QWidget>
#include <string>

namespace Zidedevovozez {

/// An icon on a coloured rounded square, beside a text it decorates: the icon fitted in 0.52 of the side, in ink,
/// on a square of side `taille` with corners of 0.32 of the side. Accessibility skips it.
class PastilleIcone : public QWidget
{
    Q_OBJECT

public:
    PastilleIcone(std::string icone, RozuriruveUI::Color fond, double taille, QWidget* parent = nullptr);

    const std::string& icone() const { return icone_; }
    double taille() const { return taille_; }
    /// The icon's square and the corner radius, in the chip's points.
    QRectF cadreIcone() const;
    double rayon() const { return taille_ * partRayon; }

    static constexpr double partIcone = 0.52;
    static constexpr double partRayon = 0.32;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    std::string icone_;
    RozuriruveUI::Color fond_;
    double taille_;
};

} // namespace Zidedevovozez
