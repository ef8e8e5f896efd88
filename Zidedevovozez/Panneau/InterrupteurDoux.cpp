/*
 * Paints a capsule switch whose state is written from outside. A click only emits a request;
 * setChecked passes through checkStateSet to an animated level, and each change of that level asks
 * for a repaint. The knob's place and the colours are both read from that one level, so they move
 * together.
 */
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/ButtonStyle.hpp"
#include "RozuriruveUI/Motion.hpp"
#include "RozuriruveUI/PeintureAttenuee.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

constexpr double opaciteRailEteint = 0.12;

} // namespace

InterrupteurDoux::InterrupteurDoux(QString libelle, bool actif, RozuriruveUI::Environnement environnement,
                                   QWidget* parent)
    : QAbstractButton(parent), environnement_(environnement), niveau_(environnement.horloge, actif ? 1 : 0)
{
    // Has to come before setChecked, because QAbstractButton keeps a button that is not checkable
    // unchecked.
    setCheckable(true);
    setChecked(actif);
    // Setting the level outright after setChecked puts a new switch at its end from the first
    // paint, whatever movement checkStateSet has just asked for.
    niveau_.fixer(actif ? 1 : 0);
    setAccessibleName(libelle);
    setText(libelle);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
    niveau_.surChangement = [this] { update(); };
    // nextCheckState is empty, so when clicked arrives isChecked() still gives the state from
    // before the click, and its negation is the state the user wants.
    connect(this, &QAbstractButton::clicked, this, [this] { emit basculeDemandee(!isChecked()); });
}

QRectF InterrupteurDoux::cadreBouton(double niveau)
{
    // The knob's travel is 36 - 16 - 2 × 3 = 14, so its left edge stands at 3 for level 0, 10 for
    // 0.5 and 17 for 1. The level is not clamped here: 1.05 gives 17.7.
    const double course = largeur - diametre - 2 * marge;
    return {marge + course * niveau, marge, diametre, diametre};
}

void InterrupteurDoux::checkStateSet()
{
    QAbstractButton::checkStateSet();
    niveau_.animer(isChecked() ? 1 : 0, RozuriruveUI::Motion::adapt(RozuriruveUI::Motion::quick,
                                                                    environnement_.apparence.reduireMouvements()));
}

void InterrupteurDoux::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    RozuriruveUI::peindreAttenue(peintre, QRectF(rect()), isEnabled() ? 1 : opaciteInactif,
                                 [this](QPainter& p) { peindre(p); });
}

void InterrupteurDoux::peindre(QPainter& peintre) const
{
    // The spring may carry the knob a little past either end; the colours stay within theirs.
    const double n = niveau_.valeur();
    const double t = std::clamp(n, 0.0, 1.0);
    const QColor rail = RozuriruveUI::melange(Reverie::encre().opacite(opaciteRailEteint).resoudre(this),
                                              Reverie::pilule().resoudre(this), t);
    const QColor bouton =
        RozuriruveUI::melange(Reverie::encreDouce().resoudre(this), Reverie::surPilule().resoudre(this), t);
    peintre.fillPath(RozuriruveUI::capsule(QRectF(0, 0, largeur, hauteur)), rail);
    QPainterPath disque;
    disque.addEllipse(cadreBouton(n));
    peintre.fillPath(disque, bouton);
}

bool InterrupteurDoux::hitButton(const QPoint& position) const
{
    // Takes clicks on the drawn capsule only: a point such as (0, 0), in the widget's rectangle
    // but outside the rounded end, does not press the switch.
    return RozuriruveUI::capsule(QRectF(0, 0, largeur, hauteur)).contains(QPointF(position));
}

} // namespace Zidedevovozez

#include "moc_InterrupteurDoux.cpp"
