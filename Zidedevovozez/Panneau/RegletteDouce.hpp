#pragma once

#include <QWidget>
#include <string>

namespace Zidedevovozez {

/// The panel's thin slider for a value from 0 to 1: a rail 4 high across the whole width (ink at 12 %), the
/// filled part in ink up to the knob's centre, and a knob of 14 in ink; 20 high. Drawn at 0.4 opacity while
/// disabled.
///
/// Controlled: pressing or dragging anywhere on it asks for the value under the pointer (`valeurDemandee`, the
/// knob's centre following the pointer, within 0…1) and changes nothing by itself; the owner writes its model and
/// shows the model's value back with `setValeur`. A shown value outside 0…1 is drawn at the nearer end and kept as
/// it is. Accessibility sees a slider named by the key `titre`, whose value reads "50 %" and which steps by 0.1
/// within 0…1.
class RegletteDouce : public QWidget
{
    Q_OBJECT

public:
    RegletteDouce(std::string titre, double valeur, QWidget* parent = nullptr);

    const std::string& titre() const { return titre_; }
    double valeur() const { return valeur_; }
    /// Shows the model's value (not clamped: drawn within the ends).
    void setValeur(double valeur);

    /// What the user's adjustments ask for: one step up or down from the shown value, within 0…1.
    void augmenter();
    void diminuer();
    /// The accessibility value: "%lld %" with the value in hundredths, halves away from zero.
    QString texteValeur() const;

    // The geometry, in the slider's points, for a width W.
    /// The knob's travel: W − 14, at least 1.
    static double longueurUtile(double largeur);
    /// The knob's left edge for a value (clamped to 0…1; what is not a number counts as 0).
    static double positionBouton(double valeur, double largeur);
    /// The value the pointer at `x` asks for.
    static double valeurPour(double x, double largeur);

    QSize sizeHint() const override { return {160, static_cast<int>(hauteur)}; }
    QSize minimumSizeHint() const override { return {0, static_cast<int>(hauteur)}; }

    static constexpr double hauteur = 20;
    static constexpr double epaisseurRail = 4;
    static constexpr double diametre = 14;
    static constexpr double pas = 0.1;
    static constexpr double opaciteInactif = 0.4;

signals:
    /// The user asks for `valeur` (within 0…1).
    void valeurDemandee(double valeur);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;

private:
    void demander(double valeur);
    void peindre(QPainter& peintre) const;

    std::string titre_;
    double valeur_;
};

} // namespace Zidedevovozez
