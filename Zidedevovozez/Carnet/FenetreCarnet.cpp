/*
 * Keeps one panel for the life of the object and replaces the field inside it at each opening. The
 * panel's callbacks are set once and read the members when they fire, so they follow the latest
 * `annuler` and whatever loss handler is set at that time.
 */
#include "Zidedevovozez/Carnet/FenetreCarnet.hpp"

#include "Zidedevovozez/Carnet/Carnet.hpp"
#include "Zidedevovozez/Carnet/ChampCarnet.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"

namespace Zidedevovozez {

FenetreCarnet::FenetreCarnet(const Bureau& bureau, RozuriruveUI::HintPanel& bulles) : bureau_(bureau), bulles_(bulles)
{}

// Defined here, where `PanneauFlottant` is a complete type, as `unique_ptr` needs to delete it.
FenetreCarnet::~FenetreCarnet() = default;

// Null before the first opening.
ChampCarnet* FenetreCarnet::champ() const
{
    return champ_.data();
}

void FenetreCarnet::ouvrir(Valider valider, std::function<void()> annuler)
{
    if (!panneau_) {
        panneau_ = std::make_unique<PanneauFlottant>(true, PanneauFlottant::niveauFlottant, "carnet");
        panneau_->setWindowTitle("Carnet");
        Plateforme::Apparence::forcerSombre(*panneau_);
        panneau_->quandPerdClavier = [this] {
            if (quandPerdClavier) quandPerdClavier();
        };
        panneau_->quandEchap = [this] {
            if (annuler_) annuler_();
        };
    }
    // Copied, not moved: the new field receives `annuler` too, further down.
    annuler_ = annuler;
    // Later: the old field may be the one whose Return is being handled.
    if (champ_) {
        // Hidden at once, since the deferred deletion leaves it alive until control returns to the
        // event loop.
        champ_->hide();
        champ_->deleteLater();
    }
    champ_ = new ChampCarnet(bureau_, bulles_, std::move(valider), std::move(annuler), panneau_.get());
    // At the panel's origin, so the capsule's coordinates are also the panel's when it is cut
    // below.
    champ_->setGeometry(0, 0, champ_->width(), champ_->height());
    champ_->show();

    const auto ecran = bureau_.ecrans.principal();
    panneau_->placer(Carnet::cadre(ecran ? std::optional(ecran->cadreVisible) : std::nullopt, panneau_->cadre()));
    panneau_->decouper(champ_->capsule());
    panneau_->show();
    reprendreClavier();
}

void FenetreCarnet::cacher()
{
    if (panneau_) panneau_->hide();
}

bool FenetreCarnet::visible() const
{
    return panneau_ && panneau_->isVisible();
}

void FenetreCarnet::reprendreClavier()
{
    if (!panneau_) return;
    panneau_->raise();
    panneau_->activateWindow();
    donnerLeClavier(*panneau_, bureau_.planificateur);
}

} // namespace Zidedevovozez
