/*
 * Turns environment variables into a small description of the desktop session. One function reads
 * the process environment into a map and hands it to another that applies the rules, so those
 * rules also work on any map given by a caller.
 */
#include "Plateforme/SessionBureau.hpp"

#include "Fondation/Texte.hpp"

#include <cstdlib>
#include <string_view>

namespace Plateforme {

bool SessionBureau::estBureau(const std::string& nom) const
{
    const std::string cherche = Fondation::Texte::enMinuscules(nom);
    std::string_view reste = bureaux;
    while (!reste.empty()) {
        const auto deuxPoints = reste.find(':');
        // Whole names are compared: for "ubuntu:GNOME", `gnome` fails on "ubuntu" and matches the
        // second pass, while `gno` matches neither.
        if (Fondation::Texte::enMinuscules(reste.substr(0, deuxPoints)) == cherche) return true;
        // The last name has no colon. Without this exit `npos + 1` would wrap to 0, nothing would
        // be removed and the loop would never end.
        if (deuxPoints == std::string_view::npos) break;
        reste.remove_prefix(deuxPoints + 1);
    }
    return false;
}

SessionBureau SessionBureau::depuis(const std::map<std::string, std::string>& variables)
{
    const auto valeur = [&](const char* nom) {
        const auto trouvee = variables.find(nom);
        return trouvee == variables.end() ? std::string() : trouvee->second;
    };
    SessionBureau session;
    session.affichageWayland = valeur("WAYLAND_DISPLAY");
    session.wayland = valeur("XDG_SESSION_TYPE") == "wayland" || !session.affichageWayland.empty();
    session.bureaux = valeur("XDG_CURRENT_DESKTOP");
    return session;
}

SessionBureau SessionBureau::actuelle()
{
    std::map<std::string, std::string> variables;
    for (const char* nom : {"XDG_SESSION_TYPE", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"})
        if (const char* valeur = std::getenv(nom)) variables.emplace(nom, valeur);
    return depuis(variables);
}

} // namespace Plateforme
