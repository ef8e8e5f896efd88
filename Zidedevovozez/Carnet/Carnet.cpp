#include "Zidedevovozez/Carnet/Carnet.hpp"

namespace Zidedevovozez {

Carnet::Carnet(Parties parties, PanneauSeance& panneauSeance, VueCarnet& vue, PremierPlan* premierPlan,
               Fondation::Planificateur& planificateur, const Fondation::Horloge& horloge)
    : parties_(std::move(parties)), panneauSeance_(panneauSeance), vue_(vue), premierPlan_(premierPlan),
      planificateur_(planificateur), horloge_(horloge)
{
    vue_.quandPerdClavier = [this, temoin = vie_.temoin()] { temoin.pendant([this] { perteClavier(); }); };
}

Carnet::~Carnet()
{
    vie_.finir();
    vue_.quandPerdClavier = nullptr;
}

Fondation::Rectangle Carnet::cadre(const std::optional<Fondation::Rectangle>& visible,
                                   const Fondation::Rectangle& actuel)
{
    if (!visible) return {actuel.x, actuel.y, taille.largeur, taille.hauteur};
    return {visible->midX() - taille.largeur / 2, visible->maxY() - taille.hauteur - ecartHaut, taille.largeur,
            taille.hauteur};
}

bool Carnet::ouvrir()
{
    if (!parties_.enSeance()) return false;
    ouvrirUneFois(false);
    return true;
}

void Carnet::ouvrirUneFois(bool reessai)
{
    if (!parties_.enSeance()) return;
    if (panneauSeance_.visible()) {
        // One retry only: a panel opened again meanwhile keeps the notebook shut rather than chasing it.
        if (reessai) return;
        panneauSeance_.fermer([this, temoin = vie_.temoin()] { temoin.pendant([this] { ouvrirUneFois(true); }); });
        return;
    }
    avant_ = premierPlan_ ? premierPlan_->fenetreDevant() : std::nullopt;
    // Before the window takes the keyboard: a loss that comes with the opening itself counts as early.
    ouvertLe_ = horloge_.maintenant();
    const auto temoin = vie_.temoin();
    // The thought goes to the session even when the notebook is gone by then.
    vue_.ouvrir(
        [this, temoin, noter = parties_.noter](const std::string& texte) {
            noter(texte);
            temoin.pendant([this] { fermer(true); });
        },
        [this, temoin] { temoin.pendant([this] { fermer(true); }); });
}

void Carnet::fermer(bool reactiver)
{
    if (!vue_.visible()) return;
    vue_.cacher();
    if (reactiver && avant_ && premierPlan_) premierPlan_->activer(*avant_);
    avant_.reset();
}

void Carnet::perteClavier()
{
    if (horloge_.maintenant() - ouvertLe_ < delaiPerteClavier) {
        planificateur_.prochainTour([this, temoin = vie_.temoin()] {
            temoin.pendant([this] {
                if (vue_.visible()) vue_.reprendreClavier();
            });
        });
        return;
    }
    fermer(false);
}

} // namespace Zidedevovozez
