/*
 * Lays out and paints a row of tabs with a pill sliding under the selected one. `cadresOnglets` is
 * the single source of geometry: the size hint, the buttons and the pill's target all come from
 * it. A click goes from a `Bouton` to the signal `ongletChoisi`; nothing moves until the owner
 * answers with `setSelection`, which runs `disposer`. The bar paints the track and the pill, and
 * its child buttons then paint icons and caption over them.
 */
#include "Zidedevovozez/Panneau/BarreOngletsRizaz.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/ButtonStyle.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/MiseEnPageTexte.hpp"
#include "RozuriruveUI/Motion.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Panneau/IconesEnCache.hpp"

#include <QAbstractButton>
#include <QPainter>
#include <cmath>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

QString legende(OngletRizaz onglet)
{
    return QString::fromStdString(Fondation::Loc::texte(fiche(onglet).legende));
}

// Both the width computation and the painting go through this function, so the room reserved for a
// caption matches the text drawn.
RozuriruveUI::MiseEnPageTexte miseEnPageLegende(OngletRizaz onglet, double hauteur)
{
    RozuriruveUI::OptionsTexte options;
    options.police = RozuriruveUI::Theme::themeFont(BarreOngletsRizaz::mesures(hauteur).police, 400);
    options.lignesMax = 1;
    return RozuriruveUI::MiseEnPageTexte(legende(onglet), options, -1);
}

} // namespace

/// A tab: a checkable button (checked while selected) that paints its icon, and its caption while selected; a
/// click tells the bar, which tells its owner.
class BarreOngletsRizaz::Bouton : public QAbstractButton
{
public:
    // Reads the bar's services, so the bar must have initialised its members before it creates its
    // buttons. The button is a child of the bar, so the reference it keeps stays valid.
    Bouton(BarreOngletsRizaz& barre, OngletRizaz onglet) : QAbstractButton(&barre), barre_(barre), onglet_(onglet)
    {
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(legende(onglet));
        connect(this, &QAbstractButton::clicked, &barre, [this] { emit barre_.ongletChoisi(onglet_); });
        RozuriruveUI::hint(*this,
                           {legende(onglet), QString::fromStdString(Fondation::Loc::texte(fiche(onglet).detail)),
                            std::nullopt, Qt::AlignHCenter, RozuriruveUI::Edge::top},
                           barre.services_.bulles, barre.services_.environnement.planificateur);
    }

protected:
    // By default a checkable button toggles itself when clicked. Emptied, this leaves `disposer`
    // alone to set the checked state, so a click cannot show a selection the owner has not made.
    void nextCheckState() override {}
    bool hitButton(const QPoint& position) const override
    {
        // Clicks in the corners outside the rounded ends are not taken.
        return RozuriruveUI::capsule(QRectF(rect())).contains(QPointF(position));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        const Mesures m = mesures(barre_.hauteur_);
        const QRectF cadre(rect());
        const bool selectionne = isChecked();
        const QColor couleur = (selectionne ? Reverie::surPilule() : Reverie::encreDouce()).resoudre(this);
        const std::string icone(fiche(onglet_).icone);
        if (!selectionne) {
            dessinerIcone(peintre, icone,
                          QRectF(cadre.center().x() - m.icone / 2, cadre.center().y() - m.icone / 2, m.icone, m.icone),
                          couleur);
            return;
        }
        const RozuriruveUI::MiseEnPageTexte texte = miseEnPageLegende(onglet_, barre_.hauteur_);
        const double contenu = m.icone + ecartLegende + texte.taille().width();
        // Centres the content together with its unequal margins. With an icon of 15 and a caption
        // 40 wide, the content is 15 + 7 + 40 = 62 and the button 88 wide, so the icon starts at
        // 12. When the minimum width is larger than needed, the surplus is split evenly on both
        // sides.
        const double x = (cadre.width() - (margeAvant + contenu + margeApres)) / 2 + margeAvant;
        dessinerIcone(peintre, icone, QRectF(x, cadre.center().y() - m.icone / 2, m.icone, m.icone), couleur);
        texte.dessiner(peintre, QPointF(x + m.icone + ecartLegende, cadre.center().y() - texte.taille().height() / 2),
                       couleur);
    }

private:
    BarreOngletsRizaz& barre_;
    OngletRizaz onglet_;
};

// The pill takes its clock from `services_`, not from the parameter, which has been moved from by
// then; `services_` must therefore stay declared before `pilule_`.
BarreOngletsRizaz::BarreOngletsRizaz(OngletRizaz selection, double hauteur, ServicesPanneau services, QWidget* parent)
    : QWidget(parent), selection_(selection), hauteur_(hauteur), services_(std::move(services)),
      pilule_(services_.environnement.horloge, QRectF())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (OngletRizaz onglet : tousLesOnglets)
        boutons_[static_cast<std::size_t>(onglet)] = new Bouton(*this, onglet);
    pilule_.surChangement = [this] { update(); };
    // Gives the pill its first rectangle without a slide; until here it is empty.
    disposer(false);
}

BarreOngletsRizaz::~BarreOngletsRizaz() = default;

BarreOngletsRizaz::Mesures BarreOngletsRizaz::mesures(double hauteur)
{
    if (hauteur <= hauteurCompacteMax) return {3, 15, 11};
    return {4, 18, 13};
}

double BarreOngletsRizaz::largeurOnglet(OngletRizaz onglet, bool selectionne, double hauteur)
{
    const double minimum = hauteur + 8;
    if (!selectionne) return minimum;
    const double contenu = mesures(hauteur).icone + ecartLegende + miseEnPageLegende(onglet, hauteur).taille().width();
    // At a height of 36 the minimum is 44; an icon of 15 and a caption 40 wide need 12 + 62 + 14 =
    // 88, so 88 is kept. A very short caption falls back to the minimum, so selecting a tab never
    // makes it narrower.
    return std::max(minimum, margeAvant + contenu + margeApres);
}

std::vector<QRectF> BarreOngletsRizaz::cadresOnglets() const
{
    std::vector<QRectF> cadres;
    const double marge = mesures(hauteur_).marge;
    double x = marge;
    // The rectangles come out in the order of `tousLesOnglets`, while `disposer` looks them up by
    // the tab's enum value: the two orders must agree. At a height of 36 an unselected first tab
    // spans 3 to 47, and the next starts at 49.
    for (OngletRizaz onglet : tousLesOnglets) {
        const double largeur = largeurOnglet(onglet, onglet == selection_, hauteur_);
        cadres.emplace_back(x, marge, largeur, hauteur_);
        x += largeur + espacement;
    }
    return cadres;
}

QSize BarreOngletsRizaz::sizeHint() const
{
    const auto cadres = cadresOnglets();
    const double marge = mesures(hauteur_).marge;
    // Rounded up so that fractional caption widths are not cut off at the trailing edge.
    return {static_cast<int>(std::ceil(cadres.back().right() + marge)),
            static_cast<int>(std::ceil(hauteur_ + 2 * marge))};
}

QAbstractButton* BarreOngletsRizaz::bouton(OngletRizaz onglet) const
{
    return boutons_[static_cast<std::size_t>(onglet)];
}

void BarreOngletsRizaz::setSelection(OngletRizaz onglet, bool animer)
{
    const bool change = onglet != selection_;
    selection_ = onglet;
    // The selected tab is wider by its caption, so the bar's own width changes and the parent
    // layout must ask for it again.
    if (change) updateGeometry();
    disposer(animer && change);
}

void BarreOngletsRizaz::disposer(bool animer)
{
    const auto cadres = cadresOnglets();
    for (OngletRizaz onglet : tousLesOnglets) {
        const auto i = static_cast<std::size_t>(onglet);
        // Whole points for the buttons; the pill keeps the exact rectangle.
        boutons_[i]->setGeometry(cadres[i].toAlignedRect());
        // Setting the state from code does not emit `clicked`, so showing a selection cannot ask
        // the owner for it again.
        boutons_[i]->setChecked(onglet == selection_);
    }
    const QRectF cible = cadres[static_cast<std::size_t>(selection_)];
    // A pill already sliding is sent on to the new target even when `animer` is false. Otherwise a
    // repeated call for the same tab, which passes false, would cut the slide short.
    if (animer || pilule_.enMouvement())
        pilule_.animer(cible, RozuriruveUI::Motion::adapt(RozuriruveUI::Motion::quick,
                                                          services_.environnement.apparence.reduireMouvements()));
    else
        pilule_.fixer(cible);
    update();
}

void BarreOngletsRizaz::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF piste(rect());
    peintre.fillPath(RozuriruveUI::capsule(piste), Reverie::surface().resoudre(this));
    // Inset by half a point so that the 1-point stroke, centred on its path, lies wholly inside
    // the bar.
    peintre.strokePath(RozuriruveUI::capsule(piste.adjusted(0.5, 0.5, -0.5, -0.5)),
                       QPen(Reverie::encre().opacite(opaciteBord).resoudre(this), 1));
    peintre.fillPath(RozuriruveUI::capsule(pilule_.valeur()), Reverie::pilule().resoudre(this));
}

} // namespace Zidedevovozez

#include "moc_BarreOngletsRizaz.cpp"
