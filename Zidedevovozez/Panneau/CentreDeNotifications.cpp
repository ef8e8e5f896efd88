/*
 * Routes notifications by name: the map holds one signal for a name, observer() creates it on
 * first need, and poster() only looks it up. Receivers run inside the poster() call.
 * ongletNotifie() then turns the untyped object into a tab.
 */
#include "Zidedevovozez/Panneau/CentreDeNotifications.hpp"

namespace Zidedevovozez {

CentreDeNotifications& CentreDeNotifications::defaut()
{
    static auto* centre = new CentreDeNotifications; // lives as long as the process
    return *centre;
}

Fondation::Connexion CentreDeNotifications::observer(std::string_view nom,
                                                     std::function<void(const std::any&)> recepteur)
{
    auto it = signaux_.find(nom);
    if (it == signaux_.end())
        it = signaux_.emplace(std::string(nom), std::make_unique<Fondation::Signal<const std::any&>>()).first;
    return it->second->connecter(std::move(recepteur));
}

void CentreDeNotifications::poster(std::string_view nom, const std::any& objet)
{
    const auto it = signaux_.find(nom);
    // A name nobody has observed has no signal: the post is dropped, not kept for later observers.
    if (it != signaux_.end()) it->second->emettre(objet);
}

std::optional<OngletRizaz> ongletNotifie(const std::any& objet)
{
    if (const auto* texte = std::any_cast<std::string>(&objet)) return ongletDepuisBrut(*texte);
    if (const auto* vue = std::any_cast<std::string_view>(&objet)) return ongletDepuisBrut(*vue);
    // A null pointer is stopped here, since building a string_view from one is undefined.
    if (const auto* c = std::any_cast<const char*>(&objet)) return *c != nullptr ? ongletDepuisBrut(*c) : std::nullopt;
    return std::nullopt;
}

} // namespace Zidedevovozez
