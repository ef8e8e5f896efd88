#include "Sons/SortieAudioDeRepli.hpp"

#include <utility>

namespace Sons {

namespace {

/// "PulseAudio : Connection refused": what one way said, named.
std::string direDeLaVoie(const std::string& nom, const std::string& raison)
{
    return raison.empty() ? nom : nom + " : " + raison;
}

} // namespace

Melangeur::FabriqueSortie SortieAudioDeRepli::fabrique(Voie premiere, Voie repli, std::function<bool()> serveurDeclare)
{
    return [premiere = std::move(premiere), repli = std::move(repli), serveurDeclare = std::move(serveurDeclare)](
               MoteurDeRendu& moteur, Fondation::Planificateur& planificateur) -> std::unique_ptr<SortieAudio> {
        return std::make_unique<SortieAudioDeRepli>(moteur, planificateur, premiere, repli, serveurDeclare);
    };
}

SortieAudioDeRepli::SortieAudioDeRepli(MoteurDeRendu& moteur, Fondation::Planificateur& planificateur, Voie premiere,
                                       Voie repli, std::function<bool()> serveurDeclare)
    : moteur_(moteur), planificateur_(planificateur), voiePremiere_(std::move(premiere)), voieRepli_(std::move(repli)),
      serveurDeclare_(std::move(serveurDeclare)), premiere_(voiePremiere_.fabrique(moteur_, planificateur_))
{
    changementPremiere_ = premiere_->changement.connecter([this] { surChangementPremiere(); });
    apparitionPremiere_ = premiere_->serveurApparu.connecter([this] { surServeurApparu(); });
}

void SortieAudioDeRepli::ouvrir()
{
    if (etat_ == Etat::joue || etat_ == Etat::ouverture) return;
    // A fallback that failed is left: the first is asked again, as if for the first time.
    if (repli_ && repli_->etat() != Etat::fermee) repli_->fermer();
    enRepli_ = false;
    etat_ = Etat::ouverture;
    raison_.clear();
    apparuPendantLeRepli_ = false;
    // It may have missed changes while the fallback was in use.
    premiere_->reactive(vif_);
    premiere_->ouvrir();
}

void SortieAudioDeRepli::fermer()
{
    if (premiere_->etat() != Etat::fermee) premiere_->fermer();
    if (repli_ && repli_->etat() != Etat::fermee) repli_->fermer();
    enRepli_ = false;
    etat_ = Etat::fermee;
    raison_.clear();
    apparuPendantLeRepli_ = false;
}

void SortieAudioDeRepli::reactive(bool vif)
{
    vif_ = vif;
    enUsage().reactive(vif);
}

double SortieAudioDeRepli::retard() const
{
    return enUsage().retard();
}

void SortieAudioDeRepli::surChangementPremiere()
{
    // Closed, or the fallback in use: what the first does is no longer heard.
    if (etat_ == Etat::fermee || enRepli_) return;
    switch (premiere_->etat()) {
    case Etat::joue:
        etat_ = Etat::joue;
        raison_.clear();
        changement.emettre();
        return;
    case Etat::muette:
        if (!serveurDeclare_()) {
            replier();
            return;
        }
        etat_ = Etat::muette;
        raison_ = premiere_->raison();
        changement.emettre();
        return;
    case Etat::ouverture:
    case Etat::fermee:
        return;
    }
}

void SortieAudioDeRepli::replier()
{
    raisonPremiere_ = premiere_->raison();
    enRepli_ = true;
    if (!repli_) {
        repli_ = voieRepli_.fabrique(moteur_, planificateur_);
        changementRepli_ = repli_->changement.connecter([this] { surChangementRepli(); });
    }
    repli_->reactive(vif_);
    // The first stays asked, and so watches for its server to appear; it does not play meanwhile.
    const bool change = etat_ != Etat::ouverture;
    etat_ = Etat::ouverture;
    raison_.clear();
    repli_->ouvrir();
    // A first that played and lost its server: the output is opening again.
    if (change) changement.emettre();
}

void SortieAudioDeRepli::surChangementRepli()
{
    if (etat_ == Etat::fermee || !enRepli_) return;
    switch (repli_->etat()) {
    case Etat::joue:
        etat_ = Etat::joue;
        raison_.clear();
        apparuPendantLeRepli_ = false;
        changement.emettre();
        return;
    case Etat::muette: {
        etat_ = Etat::muette;
        raison_ =
            direDeLaVoie(voiePremiere_.nom, raisonPremiere_) + " ; " + direDeLaVoie(voieRepli_.nom, repli_->raison());
        const bool apparu = std::exchange(apparuPendantLeRepli_, false);
        changement.emettre();
        if (apparu && etat_ == Etat::muette) serveurApparu.emettre();
        return;
    }
    case Etat::ouverture:
    case Etat::fermee:
        return;
    }
}

void SortieAudioDeRepli::surServeurApparu()
{
    // Worth asking again only while nothing plays: the next `ouvrir` asks the first.
    if (etat_ == Etat::muette)
        serveurApparu.emettre();
    else if (etat_ == Etat::ouverture && enRepli_)
        apparuPendantLeRepli_ = true;
}

} // namespace Sons
