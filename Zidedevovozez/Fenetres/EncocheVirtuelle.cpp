/*
 * Paints a black notch in a panel of its own and keeps it in step with the placement setting and
 * the screens. Both signals lead to `actualiser`, which reads the state afresh and either hides
 * the panel or places, cuts out and shows it. The same outline serves for the painting and for the
 * cut.
 */
#include "Zidedevovozez/Fenetres/EncocheVirtuelle.hpp"

#include "Zidedevovozez/Fenetres/Couleurs.hpp"
#include "Zidedevovozez/Fenetres/Encoche.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"

#include <QPainter>
#include <QPainterPath>

namespace Zidedevovozez {

namespace {

/// The notch's outline: square at the top, where it meets the screen's edge, rounded at the bottom.
QPainterPath forme(const QRectF& r)
{
    const double k = EncocheVirtuelle::rayon;
    QPainterPath chemin;
    chemin.moveTo(r.topLeft());
    chemin.lineTo(r.topRight());
    chemin.lineTo(r.right(), r.bottom() - k);
    // The corner itself is the control point: on a 200 by 32 panel, the right edge is straight
    // down to y 24, then curves to x 192 at the bottom.
    chemin.quadTo(r.bottomRight(), QPointF(r.right() - k, r.bottom()));
    chemin.lineTo(r.left() + k, r.bottom());
    chemin.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - k));
    chemin.closeSubpath();
    return chemin;
}

class Noir : public PanneauFlottant
{
public:
    Noir() : PanneauFlottant(false, niveauEncoche, QStringLiteral("encoche virtuelle")) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.fillPath(forme(QRectF(rect())), Couleurs::qt(Couleurs::encoche));
    }
};

} // namespace

EncocheVirtuelle::EncocheVirtuelle(const Bureau& bureau, const Preferences& preferences)
    : bureau_(bureau), preferences_(preferences), panneau_(std::make_unique<Noir>())
{
    panneau_->ignorerSouris(true);
    ecrans_ = bureau_.ecrans.changement.connecter([this] { actualiser(); });
    emplacement_ = preferences_.emplacement.changement().connecter([this](const auto&) { actualiser(); });
    // The signals only tell of changes, so the starting state is applied here.
    actualiser();
}

// Defined here, where `PanneauFlottant` is complete, since the owning pointer must delete it.
EncocheVirtuelle::~EncocheVirtuelle() = default;

void EncocheVirtuelle::actualiser()
{
    const auto ecrans = bureau_.ecrans.liste();
    const auto encoche = Encoche::rectangle(ecrans);
    if (!encoche || !Encoche::mode(preferences_.emplacement(), ecrans)) {
        panneau_->hide();
        return;
    }
    panneau_->placer(*encoche);
    // The outline is taken from the panel's own rectangle, so the panel must be placed first.
    panneau_->decouper(forme(QRectF(panneau_->rect())));
    panneau_->show();
}

} // namespace Zidedevovozez
