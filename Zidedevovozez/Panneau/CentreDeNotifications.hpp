#pragma once

#include "Fondation/Signal.hpp"
#include "Zidedevovozez/Panneau/OngletRizaz.hpp"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Zidedevovozez {

/// Named notifications posted from anywhere in the application to whoever observes that name, each carrying an
/// optional object of any type. Delivered synchronously, in the order the observers came, on the thread that
/// posts (the main thread). Main thread only.
class CentreDeNotifications
{
public:
    CentreDeNotifications() = default;
    CentreDeNotifications(const CentreDeNotifications&) = delete;
    CentreDeNotifications& operator=(const CentreDeNotifications&) = delete;

    /// The application's centre, made on first use and kept for the process's life.
    static CentreDeNotifications& defaut();

    /// Calls `recepteur` with the object of every notification `nom` posted from now on, until the connection
    /// ends.
    [[nodiscard]] Fondation::Connexion observer(std::string_view nom, std::function<void(const std::any&)> recepteur);
    /// Posts `nom` with `objet` (none: an empty object).
    void poster(std::string_view nom, const std::any& objet = {});

private:
    std::map<std::string, std::unique_ptr<Fondation::Signal<const std::any&>>, std::less<>> signaux_;
};

/// The notification that selects a tab of the main panel; its object is the tab's raw value as a text
/// (`std::string`, `std::string_view` or `const char*`).
inline constexpr std::string_view notificationChangerOnglet = "Zidedevovozez.changerOnglet";

/// The tab a "changerOnglet" object names: a text that is exactly a tab's raw value; none for anything else (no
/// object, another type, another text).
std::optional<OngletRizaz> ongletNotifie(const std::any& objet);

} // namespace Zidedevovozez
