/*
 * Turns pointer events on a control into a delayed bubble. The event filter sends enter and leave
 * to survol, which records the state and schedules presenter; presenter builds the bubble and
 * gives it to the panel with the anchor's address as owner. Every hide passes that same address,
 * which is how the panel tells this control's bubble from another's.
 */
#include "RozuriruveUI/Hint.hpp"

#include "Plateforme/PlanificateurQt.hpp"
#include "RozuriruveUI/HintBubble.hpp"
#include "RozuriruveUI/HintPanel.hpp"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace RozuriruveUI {

HintModifier::HintModifier(QWidget& cible, Hint hint, HintPanel& panneau, Fondation::Planificateur& planificateur)
    : QObject(&cible), hint_(std::move(hint)), panneau_(panneau), planificateur_(planificateur), anchor_(&cible)
{
    cible.setAttribute(Qt::WA_Hover);
    cible.setAccessibleDescription(hint_.detail);
    cible.installEventFilter(this);
}

HintModifier::~HintModifier()
{
    // Runs while the anchor still exists, so the panel does not go on holding the address of a
    // destroyed owner.
    panneau_.hide(&anchor_);
}

bool HintModifier::eventFilter(QObject*, QEvent* evenement)
{
    switch (evenement->type()) {
    case QEvent::Enter:
        survol(true);
        break;
    case QEvent::Leave:
        survol(false);
        break;
    case QEvent::Hide:
        panneau_.hide(&anchor_);
        break;
    default:
        break;
    }
    // The filter only observes: the control still receives its events.
    return false;
}

void HintModifier::survol(bool dessus)
{
    hovering_ = dessus;
    if (!dessus) {
        panneau_.hide(&anchor_);
        return;
    }
    // The control may be destroyed during the delay and take this object with it; the QPointer is
    // then null. The flag is read when the delay ends, so a pointer that has left shows nothing.
    planificateur_.apres(delai, [moi = QPointer<HintModifier>(this)] {
        if (moi && moi->hovering_) moi->presenter();
    });
}

void HintModifier::presenter()
{
    const auto cadre = anchor_.screenFrame();
    // With no screen frame there is nothing to place the bubble against, so none is built.
    if (!cadre) return;
    auto bulle = std::make_unique<HintBubble>(hint_.title, hint_.detail, hint_.shortcut, largeurBulle);
    panneau_.show(std::move(bulle), *cadre, hint_.edge == Edge::bottom, &anchor_, anchor_.view()->window());
}

HintModifier* hint(QWidget& cible, Hint h)
{
    return hint(cible, std::move(h), HintPanel::shared(), planificateurDuKit());
}

HintModifier* hint(QWidget& cible, Hint h, HintPanel& panneau, Fondation::Planificateur& planificateur)
{
    return new HintModifier(cible, std::move(h), panneau, planificateur);
}

Fondation::Planificateur& planificateurDuKit()
{
    static auto* planificateur = new Plateforme::PlanificateurQt; // lives as long as the process
    return *planificateur;
}

} // namespace RozuriruveUI
