#pragma once

#include "RozuriruveUI/Animated.hpp"
#include "Zidedevovozez/Panneau/OngletRizaz.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QAbstractButton;

namespace Zidedevovozez {

/// The main panel's tab bar: one button per tab on a paper capsule outlined with ink at 7 %, 2 points apart. An
/// unselected tab shows its icon alone in a button `hauteur` + 8 wide; the selected one also shows its caption and
/// sits on a pill of the full pill's colour, in that pill's text colour, as wide as it needs. A `hauteur` of 36 or
/// less is compact (bar padding 3, icons 15, captions 11), above it large (4, 18, 13). The bar takes its own size.
///
/// The selection is the owner's: a click asks for a tab (`ongletChoisi`, also for the selected one) and the owner
/// shows its choice with `setSelection`, the pill sliding there with the kit's quick spring (a 0.15 s ease-out under
/// reduced motion) or jumping. Resting on a tab shows its hint (its caption and detail) above it. Each tab is a
/// checkable button named by its caption, checked while selected.
class BarreOngletsRizaz : public QWidget
{
    Q_OBJECT

public:
    BarreOngletsRizaz(OngletRizaz selection, double hauteur, ServicesPanneau services, QWidget* parent = nullptr);
    ~BarreOngletsRizaz() override;

    OngletRizaz selection() const { return selection_; }
    /// Shows `onglet` as selected; the pill slides there when `animer`, else jumps.
    void setSelection(OngletRizaz onglet, bool animer);

    /// The sizes that follow from a height.
    struct Mesures
    {
        double marge;
        double icone;
        double police;
    };
    static Mesures mesures(double hauteur);
    /// The width of a tab's button: `hauteur` + 8 unselected; selected, 12 + icon + 7 + caption + 14 at least.
    static double largeurOnglet(OngletRizaz onglet, bool selectionne, double hauteur);

    double hauteur() const { return hauteur_; }
    /// The tabs' rectangles in the bar, in order.
    std::vector<QRectF> cadresOnglets() const;
    /// The pill as drawn now.
    QRectF cadrePilule() const { return pilule_.valeur(); }
    bool piluleEnMouvement() const { return pilule_.enMouvement(); }
    QAbstractButton* bouton(OngletRizaz onglet) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double espacement = 2;
    static constexpr double ecartLegende = 7;
    static constexpr double margeAvant = 12;
    static constexpr double margeApres = 14;
    static constexpr double hauteurCompacteMax = 36;
    static constexpr double opaciteBord = 0.07;

signals:
    /// The user pressed the tab `onglet`.
    void ongletChoisi(OngletRizaz onglet);

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    class Bouton;

    void disposer(bool animer);

    OngletRizaz selection_;
    double hauteur_;
    ServicesPanneau services_;
    std::array<Bouton*, 4> boutons_{};
    RozuriruveUI::Animated<QRectF> pilule_;
};

} // namespace Zidedevovozez
