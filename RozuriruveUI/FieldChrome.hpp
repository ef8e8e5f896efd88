#pragma once

#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/Environnement.hpp"

#include <QWidget>

namespace RozuriruveUI {

/// The kit's field look around an editor: 12 points each side and 7 above and below, on the surface colour in a
/// rounded rectangle of radius 16, outlined inside its edge with 1 point of the separator colour at rest and 1.5
/// points of the accent while focused. The outline's colour and width ease over 0.12 s when the focus comes or
/// goes, whatever the motion setting.
class FieldChrome : public QWidget
{
    Q_OBJECT

public:
    /// Wraps `contenu` (the chrome becomes its parent).
    FieldChrome(QWidget* contenu, Environnement environnement, QWidget* parent = nullptr);

    QWidget& contenu() const { return *contenu_; }
    bool focused() const { return focused_; }
    void setFocused(bool focused);
    /// How far the outline stands between rest (0) and focus (1).
    double focusLevel() const { return niveau_.valeur(); }
    /// The outline's width and colour at a focus level.
    static double lineWidth(double niveau);
    static QColor lineColour(double niveau, const QWidget& widget);

    static constexpr double rayon = 16;
    static constexpr int margeHorizontale = 12;
    static constexpr int margeVerticale = 7;
    static constexpr double duree = 0.12;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QWidget* contenu_;
    bool focused_ = false;
    Animated<double> niveau_;
};

} // namespace RozuriruveUI
