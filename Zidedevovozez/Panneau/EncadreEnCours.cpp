/*
 * Builds the card of a running session once, then refills it from one snapshot after another. The
 * constructor creates the labels, arranges them in a transparent content widget and hands that
 * widget to the sky frame. It ends with `setInstantane`, so the first display and later updates
 * take the same path. An update touches the texts, the clock's least width and the sky, while the
 * labels and their layout stay in place.
 */
#include "Zidedevovozez/Panneau/EncadreEnCours.hpp"

#include "RozuriruveReverie/PastilleCiel.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Seance/Instantane.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/EmplacementMascotte.hpp"
#include "Zidedevovozez/Panneau/EncadreCiel.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"

#include <QBoxLayout>
#include <cmath>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

/// The padding around the card's content: top, leading, bottom, trailing.
constexpr int margeHaut = 20, margeAvant = 22, margeBas = 20, margeApres = 18;

} // namespace

// Static and reading only the state, so the constructor can pick the first sky before `encadre_`
// exists.
const RozuriruveReverie::Ciel& EncadreEnCours::cielPour(const Seance::Etat& etat)
{
    return etat.estSuspendue() || etat.estPause() ? Ciels::pause() : Ciels::seance();
}

EncadreEnCours::EncadreEnCours(const Seance::Instantane& instantane, Mascotte& mascotte,
                               const ServicesPanneau& services, double tailleTitre, double tailleTemps,
                               QSizeF tailleMascotte, double hauteurMin, QWidget* parent)
    : QWidget(parent), phase_(new RozuriruveUI::Texte), titre_(new TitreEncadre({}, tailleTitre)),
      temps_(new RozuriruveUI::Texte), sousLeTemps_(legende()),
      mascotte_(new EmplacementMascotte(mascotte, services, tailleMascotte))
{
    setAttribute(Qt::WA_TranslucentBackground);
    phase_->setPolice(RozuriruveUI::Theme::themeFont(11, 400));
    phase_->setCouleur(Reverie::encre());
    phase_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titre_->setLignesMax(3);
    temps_->setPolice(RozuriruveReverie::ReveriePolices::sans(tailleTemps, 600));
    // With digits of one width, the clock does not shift sideways as its figures change.
    temps_->setChiffresTabulaires(true);
    temps_->setCouleur(Reverie::encre());
    temps_->setLignesMax(1);
    temps_->setEchelleMin(echelleMinTemps);
    temps_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* contenu = new QWidget;
    contenu->setAttribute(Qt::WA_TranslucentBackground);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(margeAvant, margeHaut, margeApres, margeBas);
    colonne->setSpacing(10);
    colonne->addWidget(new RozuriruveReverie::PastilleCiel(phase_), 0, Qt::AlignLeft);
    // The title keeps a quarter of the mascot's width free on its trailing side.
    auto* titre = new QHBoxLayout;
    // Rounded to a whole point: a mascot 90 wide gives 22.5, so 23 points stay free.
    titre->setContentsMargins(0, 0, static_cast<int>(std::lround(tailleMascotte.width() / 4)), 0);
    titre->addWidget(titre_);
    colonne->addLayout(titre);
    // The padding belongs to the layout inside `contenu`, so this minimum already counts it: 200
    // leaves 200 − 20 − 20 = 160 for the rows and their gaps.
    if (hauteurMin > 0) {
        // At least `hauteurMin` with the padding: the content's own least height is `hauteurMin` − 40.
        contenu->setMinimumHeight(static_cast<int>(std::ceil(hauteurMin)));
        colonne->addStretch(1);
        espaceur_ = true;
    }
    // The clock and its line sit at the bottom of the row, level with the mascot's foot.
    auto* horloge = new QVBoxLayout;
    horloge->setSpacing(4);
    horloge->addStretch(1);
    horloge->addWidget(temps_);
    horloge->addWidget(sousLeTemps_);
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    rangee->addLayout(horloge, 1);
    rangee->addWidget(mascotte_, 0, Qt::AlignBottom);
    colonne->addLayout(rangee);

    // The least height is already set on `contenu`, so the frame is given 0 for its own.
    encadre_ = new EncadreCiel(cielPour(instantane.etat), contenu, 0, 28);
    auto* boite = new QVBoxLayout(this);
    boite->setContentsMargins(0, 0, 0, 0);
    boite->addWidget(encadre_);
    // Comes last because it writes to `encadre_`, which has no value before the frame is made
    // above.
    setInstantane(instantane);
}

void EncadreEnCours::setInstantane(const Seance::Instantane& i)
{
    phase_->setTexte(versQt(textePhase(i)));
    titre_->setTexte(versQt(i.intention.value_or(std::string())));
    const QString temps = versQt(texteTemps(i));
    // Set before the size hint is read, since the least width derives from the new text: a hint of
    // 151 gives 90.6, rounded up to 91.
    temps_->setTexte(temps);
    // Kept at its width unless the row is too narrow: then it shrinks, down to 0.6 of its size.
    temps_->setMinimumWidth(static_cast<int>(std::ceil(temps_->sizeHint().width() * echelleMinTemps)));
    sousLeTemps_->setTexte(versQt(texteSousLeTemps(i)));
    encadre_->setCiel(cielPour(i.etat));
}

} // namespace Zidedevovozez

#include "moc_EncadreEnCours.cpp"
