/*
 * Puts a breathing card in one floating panel that is made on first use and then reused, while
 * each showing gets a fresh card. The card's two buttons lead to `revenir` or `continuer`, which
 * both act on the remembered application and then end in `fermer`, which forgets it. Permissions
 * outlast the card, and `montrer` consults them before it changes anything.
 */
#include "Zidedevovozez/Fenetres/RespirationQt.hpp"

#include "Zidedevovozez/Fenetres/CarteRespiration.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"

namespace Zidedevovozez {

RespirationQt::RespirationQt(const Bureau& bureau, Mascotte& mascotte,
                             std::shared_ptr<Plateforme::FenetresApplications> fenetres)
    : bureau_(bureau), mascotte_(mascotte), fenetres_(std::move(fenetres))
{}

RespirationQt::~RespirationQt()
{
    vie_.finir();
}

CarteRespiration* RespirationQt::carte() const
{
    return carte_.data();
}

Fondation::Rectangle RespirationQt::cadre(Fondation::Taille taille, const std::optional<Fondation::Rectangle>& visible,
                                          const Fondation::Rectangle& actuel)
{
    if (!visible) return {actuel.x, actuel.y, taille.largeur, taille.hauteur};
    // Y grows upwards here: in a visible frame 1920 wide whose top is at 1040, a 400 by 300 card
    // gets x = 960 - 200 = 760 and y = 1040 - 300 - 60 = 680.
    return {visible->midX() - taille.largeur / 2, visible->maxY() - taille.hauteur - ecartHaut, taille.largeur,
            taille.hauteur};
}

void RespirationQt::montrer(const Signaux::FicheApp& app, const std::string& intention)
{
    const Fondation::Instant maintenant = bureau_.horloge.maintenant();
    // An early return leaves the card on screen and `app_` as they were. The comparison is strict,
    // so a permission ending exactly now no longer counts.
    if (const auto it = autorisees_.find(app.identifiant); it != autorisees_.end() && it->second > maintenant) return;
    app_ = app;

    // The card's own mascot, breathing from now: in step with the card's line.
    auto mascotte = std::make_unique<Mascotte>(
        bureau_.planificateur, std::shared_ptr<const Fondation::Horloge>(std::shared_ptr<void>(), &bureau_.horloge));
    mascotte->respiration = maintenant;
    const auto temoin = vie_.temoin();
    auto* carte = new CarteRespiration(
        bureau_, std::move(mascotte), app.nom, intention, [this, temoin] { temoin.pendant([this] { revenir(); }); },
        [this, temoin] { temoin.pendant([this] { continuer(); }); }, maintenant);

    if (!panneau_) {
        panneau_ = std::make_unique<PanneauFlottant>(false, PanneauFlottant::niveauFlottant, QString(), "respiration");
        Plateforme::Apparence::forcerSombre(*panneau_);
    }
    // Must come before `carte_` takes the new card, since it retires whatever `carte_` points to.
    retirerCarte();
    carte->setParent(panneau_.get());
    carte_ = carte;
    const QSize taille = carte->tailleIdeale();
    carte->setGeometry(0, 0, taille.width(), taille.height());
    carte->show();

    const auto ecran = bureau_.ecrans.principal();
    panneau_->placer(cadre({static_cast<double>(taille.width()), static_cast<double>(taille.height())},
                           ecran ? std::optional(ecran->cadreVisible) : std::nullopt, panneau_->cadre()));
    panneau_->decouper(carte->contour());
    panneau_->show();
}

void RespirationQt::retirerCarte()
{
    // Later: the card may be the one whose button is being clicked.
    if (carte_) {
        carte_->hide();
        carte_->deleteLater();
    }
    // Deletion is deferred, so the pointer is cleared by hand for `carte()` to return null at
    // once.
    carte_ = nullptr;
}

void RespirationQt::fermer()
{
    if (panneau_) panneau_->hide();
    retirerCarte();
    app_.reset();
}

void RespirationQt::revenir()
{
    // Reads `app_` before `fermer` resets it.
    if (app_ && fenetres_ && !app_->identifiant.empty()) fenetres_->iconifier(app_->identifiant);
    mascotte_.membrane.onduler(amplitudeOndulation);
    fermer();
}

void RespirationQt::continuer()
{
    // Allowed at 1000 s, the application gets no card before 1600 s; a later permission overwrites
    // the entry.
    if (app_) autorisees_[app_->identifiant] = bureau_.horloge.maintenant() + dureeAutorisation;
    fermer();
}

} // namespace Zidedevovozez
