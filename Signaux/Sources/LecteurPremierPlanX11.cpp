#include "Signaux/Sources/LecteurPremierPlanX11.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Signaux {

LecteurPremierPlanX11::LecteurPremierPlanX11(std::shared_ptr<Plateforme::ConnexionX11> x11) : x11_(std::move(x11))
{}

LecteurPremierPlanX11::~LecteurPremierPlanX11()
{
    arreter();
}

void LecteurPremierPlanX11::demarrer(Rappel rappel)
{
    if (!x11_ || !x11_->estValide() || jeton_.estConnectee()) return;
    rappel_ = std::move(rappel);
    atomeFenetreActive_ = x11_->atome("_NET_ACTIVE_WINDOW");
    jeton_ = x11_->ecouter([this](const xcb_generic_event_t& evenement) { recevoir(evenement); });
    ecouterLesProprietesDeLaRacine();
    // Keep a copy: the callback may stop this reader, which drops `rappel_`.
    const Rappel rappelDuDemarrage = rappel_;
    if (const auto devant = lireMaintenant()) rappelDuDemarrage(*devant);
    x11_->recupererEvenements();
}

void LecteurPremierPlanX11::arreter()
{
    if (!jeton_.estConnectee()) return;
    // Only our listener goes. The root's event mask is left as it is: it belongs to the whole connection, and
    // another reader of it may want the root's property changes as well (events nobody listens to are dropped).
    jeton_.deconnecter();
    rappel_ = nullptr;
}

void LecteurPremierPlanX11::ecouterLesProprietesDeLaRacine()
{
    // The mask is one per connection and window: setting ours alone would take away what the other readers of
    // the shared connection selected on the root.
    auto* connexion = x11_->xcb();
    auto* attributs =
        xcb_get_window_attributes_reply(connexion, xcb_get_window_attributes(connexion, x11_->racine()), nullptr);
    const std::uint32_t actuel = attributs ? attributs->your_event_mask : std::uint32_t{XCB_EVENT_MASK_NO_EVENT};
    std::free(attributs);
    if (actuel & XCB_EVENT_MASK_PROPERTY_CHANGE) return;
    const std::uint32_t masque = actuel | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connexion, x11_->racine(), XCB_CW_EVENT_MASK, &masque);
    xcb_flush(connexion);
}

std::optional<LecteurPremierPlan::Devant> LecteurPremierPlanX11::lireMaintenant()
{
    if (!x11_ || !x11_->estValide()) return std::nullopt;
    // A window already destroyed is no window in front.
    const xcb_window_t active = x11_->fenetreActive();
    const auto indices = x11_->indicesFenetre(active);
    if (!indices) return Devant{};
    Fenetre fenetre{true, *indices};
    // Tells our own windows apart (Qt writes the property on each of them).
    const auto pid = x11_->propriete(active, x11_->atome("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (pid && pid->size() >= sizeof(std::uint32_t)) {
        std::uint32_t valeur = 0;
        std::memcpy(&valeur, pid->data(), sizeof valeur);
        fenetre.pid = static_cast<pid_t>(valeur);
    }
    return Devant{fenetre};
}

void LecteurPremierPlanX11::recevoir(const xcb_generic_event_t& evenement)
{
    if ((evenement.response_type & 0x7f) != XCB_PROPERTY_NOTIFY || !rappel_) return;
    const auto& propriete = reinterpret_cast<const xcb_property_notify_event_t&>(evenement);
    if (propriete.window != x11_->racine() || propriete.atom != atomeFenetreActive_) return;
    // Keep a copy: the callback may stop this reader.
    const Rappel rappel = rappel_;
    if (const auto devant = lireMaintenant()) rappel(*devant);
    x11_->recupererEvenements();
}

} // namespace Signaux
