#include "Plateforme/RaccourciGlobalDuBureau.hpp"

#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/RaccourciGlobalPortail.hpp"
#include "Plateforme/RaccourciGlobalX11.hpp"
#include "Plateforme/SessionBureau.hpp"

#include <QDBusConnection>

namespace Plateforme {

using Etat = RaccourciGlobal::Inscription::Etat;

RaccourciGlobalDuBureau::RaccourciGlobalDuBureau(std::unique_ptr<RaccourciGlobal> service, Fabrique x11)
    : service_(std::move(service)), fabriqueX11_(std::move(x11))
{
    if (service_)
        ecouteService_ = service_->inscriptionChangee.connecter([this](const Inscription& i) { surService(i); });
}

RaccourciGlobalDuBureau::~RaccourciGlobalDuBureau() = default;

RaccourciGlobalDuBureau& RaccourciGlobalDuBureau::partage(Fondation::Planificateur& planificateur)
{
    static auto* const raccourci = [&planificateur] {
        std::unique_ptr<RaccourciGlobal> portail;
        if (SessionBureau::actuelle().wayland)
            portail = std::make_unique<RaccourciGlobalPortail>(QDBusConnection::sessionBus(), planificateur);
        // A connection of its own: the detectable auto-repeat the grab asks for holds for a whole connection.
        return new RaccourciGlobalDuBureau(std::move(portail), [&planificateur] {
            return std::make_unique<RaccourciGlobalX11>(ConnexionX11::ouvrir(), planificateur);
        });
    }();
    return *raccourci;
}

void RaccourciGlobalDuBureau::definirAction(std::function<void()> action)
{
    action_ = action;
    if (service_) service_->definirAction(action);
    if (x11_) x11_->definirAction(std::move(action));
}

RaccourciGlobal::Inscription RaccourciGlobalDuBureau::inscrire()
{
    demande_ = true;
    if (etat_().estInscrite()) return etat_();
    if (x11_) {
        changer(avecLaCauseDuService(x11_->inscrire()));
        return etat_();
    }
    if (!service_) return repli();
    const Inscription inscription = service_->inscrire();
    if (inscription.estInscrite() || inscription.etat == Etat::enAttente) {
        changer(inscription);
        return inscription;
    }
    causeDuService_ = inscription.cause;
    return repli();
}

void RaccourciGlobalDuBureau::surService(const Inscription& inscription)
{
    if (inscription.estInscrite()) {
        // The service's keys work everywhere: the X server's grab, if one was made meanwhile, is given back.
        causeDuService_ = Inscription::Cause::aucune;
        ecouteX11_.deconnecter();
        x11_.reset();
        changer(inscription);
        inscriptionChangee.emettre(inscription);
        return;
    }
    // Asked again, it has not answered yet: the last reason it gave still holds.
    if (inscription.etat != Etat::enAttente && inscription.etat != Etat::nonInscrite)
        causeDuService_ = inscription.cause;
    if (!demande_) return;
    if (!x11_) {
        inscriptionChangee.emettre(repli());
        return;
    }
    // The grab stands in for it still; what is said of it follows the service's latest reason.
    const Inscription avant = etat_();
    changer(avecLaCauseDuService(avant));
    if (etat_() != avant) inscriptionChangee.emettre(etat_());
}

RaccourciGlobal::Inscription RaccourciGlobalDuBureau::repli()
{
    x11_ = fabriqueX11_();
    x11_->definirAction(action_);
    ecouteX11_ = x11_->inscriptionChangee.connecter([this](const Inscription& inscription) {
        changer(avecLaCauseDuService(inscription));
        inscriptionChangee.emettre(etat_());
    });
    changer(avecLaCauseDuService(x11_->inscrire()));
    return etat_();
}

RaccourciGlobal::Inscription RaccourciGlobalDuBureau::avecLaCauseDuService(Inscription inscription) const
{
    // A grab that works says why it works in front of X11 windows only; a failed one says its own reason.
    if (inscription.estInscrite() && inscription.voie == Inscription::Voie::x11 && service_)
        inscription.cause = causeDuService_;
    return inscription;
}

void RaccourciGlobalDuBureau::changer(const Inscription& inscription)
{
    etat_.modifier(inscription);
}

} // namespace Plateforme
