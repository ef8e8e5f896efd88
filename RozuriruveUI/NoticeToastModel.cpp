/*
 * Takes notices from a queue one by one and times their display with delayed tasks on a scheduler.
 * Posts, activation and the pause after a hiding all lead to showNext, which does nothing while
 * the window is inactive or a notice shows. A timer, a withdrawal or an outside call leads to
 * hide. When either changes what is displayed, `changement` is emitted after the state is updated.
 */
#include "RozuriruveUI/NoticeToastModel.hpp"

namespace RozuriruveUI {

NoticeToastModel::NoticeToastModel(Notices& notices, Fondation::Planificateur& planificateur)
    : notices_(notices), planificateur_(planificateur), etat_(std::make_shared<Etat>())
{
    // Notices already waiting count as known, so they start nothing here; `appear` brings out the
    // first.
    etat_->nombreConnu = notices_.pending().size();
    file_ = notices_.changement.connecter([this] {
        const std::size_t nombre = notices_.pending().size();
        if (nombre == etat_->nombreConnu) return;
        etat_->nombreConnu = nombre;
        // Taking a notice out from inside showNext is the toast's own doing, not a post.
        if (!etat_->dansShowNext) showNext();
    });
    retraits_ = notices_.withdrawn.connecter([this](const Notice& notice) {
        if (etat_->shown && etat_->current == notice) hide();
    });
}

NoticeToastModel::~NoticeToastModel()
{
    etat_->hideTask.annuler();
    // Disconnected before putBack, whose change to the queue would otherwise call back into this
    // model during its destruction.
    file_.deconnecter();
    retraits_.deconnecter();
    // Still true when its toast goes: the next toast on the queue says it again.
    if (etat_->shown && etat_->current && etat_->current->sticky) notices_.putBack(*etat_->current);
}

int NoticeToastModel::loveForBubble() const
{
    return etat_->current && etat_->current->kind() == Notice::Kind::success ? etat_->love : 0;
}

void NoticeToastModel::appear(bool active)
{
    etat_->active = active;
    showNext();
}

void NoticeToastModel::setActive(bool active)
{
    if (active == etat_->active) return;
    etat_->active = active;
    showNext();
}

void NoticeToastModel::showNext()
{
    Etat& e = *etat_;
    if (!e.active || e.shown) return;
    // Taking a notice makes the queue emit `changement` while `shown` is still false; without this
    // flag the listener would call showNext again and take a second notice.
    e.dansShowNext = true;
    auto suivante = notices_.next();
    e.dansShowNext = false;
    if (!suivante) return;
    e.current = std::move(suivante);
    e.shown = true;
    const std::weak_ptr<Etat> faible = etat_;
    if (e.current->kind() == Notice::Kind::success)
        planificateur_.apres(delaiAmour, [this, faible] {
            const auto etat = faible.lock();
            if (!etat) return;
            ++etat->love;
            signaler();
        });
    e.hideTask.annuler();
    if (!e.current->sticky)
        e.hideTask = planificateur_.apres(e.current->kind() == Notice::Kind::error ? dureeErreur : dureeAffichage,
                                          [this, faible] {
                                              if (faible.lock()) hide();
                                          });
    signaler();
}

void NoticeToastModel::hide()
{
    etat_->hideTask.annuler();
    const bool changement = etat_->shown;
    etat_->shown = false;
    const std::weak_ptr<Etat> faible = etat_;
    // If a post shows a notice 0.1 s after the hiding, this call at 0.35 s finds `shown` true and
    // leaves it alone.
    planificateur_.apres(delaiSuivant, [this, faible] {
        if (faible.lock()) showNext();
    });
    if (changement) signaler();
}

void NoticeToastModel::signaler()
{
    changement.emettre();
}

} // namespace RozuriruveUI
