/*
 * Turns one session's record into a card: the intention and start time, a row of chips, then what
 * was done and the thoughts noted, when there are any. The constructor builds everything once from
 * the record, and the card does not follow later changes to it. `puces` decides which chips appear
 * as plain data, and the constructor gives each one its widget and colour.
 */
#include "Zidedevovozez/Panneau/CarteSeance.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/ButtonStyle.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/Dates.hpp"
#include "Zidedevovozez/Panneau/Filet.hpp"
#include "Zidedevovozez/Panneau/LignePensee.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

/// The ink's share in a chip's fill.
constexpr double opacitePuce = 0.07;
constexpr int margeHorizontalePuce = 10;
constexpr int margeVerticalePuce = 4;

/// A chip: its text at 11 in ink, 10 points each side and 4 above and below, on a capsule of `fond`.
class PastillePuce : public QWidget
{
public:
    // The fixed size policy set here keeps a chip at the size of its text, so the row's spare
    // width does not stretch the capsule.
    PastillePuce(const QString& texte, RozuriruveUI::Color fond) : fond_(fond)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        auto* libelle = texteTheme(texte, 11, Reverie::encre());
        libelle->setLignesMax(1);
        auto* boite = new QHBoxLayout(this);
        boite->setContentsMargins(margeHorizontalePuce, margeVerticalePuce, margeHorizontalePuce, margeVerticalePuce);
        boite->addWidget(libelle);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(texte);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.fillPath(RozuriruveUI::capsule(QRectF(rect())), fond_.resoudre(this));
    }

private:
    RozuriruveUI::Color fond_;
};

} // namespace

std::vector<CarteSeance::Puce> CarteSeance::puces(const Seance::Bilan& bilan)
{
    // The focused time is always the first chip. A session with 3 `decrochages` that is
    // `inachevee` gets three chips; one with none and another outcome gets this one alone.
    std::vector<Puce> puces{{Fondation::Loc::texte("%@ concentrée", {texteDuree(bilan.tempsConcentre)}), false}};
    if (bilan.decrochages >= 1) puces.push_back({texteAccorde("%lld décrochages", {bilan.decrochages}), false});
    // The flag asks for the solid sky colour instead of the faint ink, which sets this chip apart
    // from the ones that only count.
    if (bilan.aboutissement == Seance::Aboutissement::inachevee)
        puces.push_back({Fondation::Loc::texte("à reprendre"), true});
    return puces;
}

// The base takes ownership of the bare content widget. The two texts start without a parent and
// receive one when their row joins the column laid out on that widget.
CarteSeance::CarteSeance(const Seance::Bilan& bilan, QWidget* parent)
    : Carte(new QWidget, rayonParDefaut, paddingParDefaut, parent),
      intention_(texteTheme(versQt(bilan.intention), 15, Reverie::encre())),
      heure_(legende(Dates::texteHeure(bilan.debut)))
{
    auto* colonne = new QVBoxLayout(&contenu());
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(espacement);

    // The time sits on the intention's first baseline: both texts draw their first line from their top.
    heure_->setChiffresTabulaires(true);
    heure_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The distance between the two baselines is the difference of the ascents. If they were 14 and
    // 10.4, the 3.6 between them would round to a top margin of 4 for the smaller text.
    const double decalage = QFontMetricsF(RozuriruveUI::Theme::themeFont(15, 400)).ascent() -
                            QFontMetricsF(RozuriruveUI::Theme::themeFont(11, 400)).ascent();
    auto* entete = new QHBoxLayout;
    entete->setSpacing(ecartMinimal);
    // The stretch gives the intention all the width the time does not use, so a long one wraps
    // instead of pushing the time out.
    entete->addWidget(intention_, 1, Qt::AlignTop);
    // The time gets a layout of its own because the baseline offset is applied as that layout's
    // top margin.
    auto* cadreHeure = new QVBoxLayout;
    cadreHeure->setContentsMargins(0, static_cast<int>(std::lround(decalage)), 0, 0);
    cadreHeure->addWidget(heure_);
    // When the intention wraps to several lines, this takes up the extra height and the time stays
    // level with the first line.
    cadreHeure->addStretch(1);
    entete->addLayout(cadreHeure);
    colonne->addLayout(entete);

    auto* rangeePuces = new QHBoxLayout;
    rangeePuces->setSpacing(espacementPuces);
    for (const Puce& puce : puces(bilan)) {
        auto* pastille = new PastillePuce(versQt(puce.texte), puce.surAplat ? Ciels::journee().aplat
                                                                            : Reverie::encre().opacite(opacitePuce));
        pastilles_.push_back(pastille);
        rangeePuces->addWidget(pastille, 0, Qt::AlignVCenter);
    }
    // Absorbs the leftover width so that the chips stay together at the leading edge.
    rangeePuces->addStretch(1);
    colonne->addLayout(rangeePuces);

    if (bilan.ceQueJaiFait) {
        ceQueJaiFait_ = texteTheme(versQt(*bilan.ceQueJaiFait), 13, Reverie::encre());
        colonne->addWidget(ceQueJaiFait_);
    }
    // Without thoughts the rule is left out too, so the card does not end on a line with nothing
    // under it.
    if (!bilan.pensees.empty()) {
        filet_ = new Filet(Reverie::surfaceCreuse());
        auto* cadreFilet = new QVBoxLayout;
        // Adds 2 points above and below the rule on top of the column's normal spacing.
        cadreFilet->setContentsMargins(0, 2, 0, 2);
        cadreFilet->addWidget(filet_);
        colonne->addLayout(cadreFilet);
        for (const Seance::Pensee& pensee : bilan.pensees) {
            pensees_.push_back(new LignePensee(versQt(pensee.texte)));
            colonne->addWidget(pensees_.back());
        }
    }
}

} // namespace Zidedevovozez

#include "moc_CarteSeance.cpp"
