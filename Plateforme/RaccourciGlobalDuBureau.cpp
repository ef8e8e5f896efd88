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
        changer(x11_->inscrire());
        return etat_();
    }
    if (!service_) return repli();
    const Inscription inscription = service_->inscrire();
    if (inscription.estInscrite() || inscription.etat == Etat::enAttente) {
        changer(inscription);
        return inscription;
    }
    return repli();
}

void RaccourciGlobalDuBureau::surService(const Inscription& inscription)
{
    if (inscription.estInscrite()) {
        // The service's keys work everywhere: the X server's grab, if one was made meanwhile, is given back.
        ecouteX11_.deconnecter();
        x11_.reset();
        changer(inscription);
        inscriptionChangee.emettre(inscription);
        return;
    }
    if (!demande_ || x11_) return;
    inscriptionChangee.emettre(repli());
}

RaccourciGlobal::Inscription RaccourciGlobalDuBureau::repli()
{
    x11_ = fabriqueX11_();
    x11_->definirAction(action_);
    ecouteX11_ = x11_->inscriptionChangee.connecter([this](const Inscription& inscription) {
        changer(inscription);
        inscriptionChangee.emettre(inscription);
    });
    changer(x11_->inscrire());
    return etat_();
}

void RaccourciGlobalDuBureau::changer(const Inscription& inscription)
{
    etat_.modifier(inscription);
}

} // namespace Plateforme
