#include "Sons/Pulse/LieuxDuServeurPulse.hpp"

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace Sons {

namespace {

/// The socket's name in a server's folder.
constexpr const char* nomDuSocket = "native";
/// The user's server's folder in the user's runtime folder.
constexpr const char* nomDuDossier = "pulse";
/// Where the client library looks for the system-wide server.
constexpr const char* dossierDuSystemeConnu = "/var/run/pulse";

std::string variableDeSession(const char* nom)
{
    const char* valeur = std::getenv(nom);
    return valeur != nullptr ? valeur : "";
}

} // namespace

LieuxDuServeurPulse LieuxDuServeurPulse::deCetteSession()
{
    return {variableDeSession("PULSE_SERVER"), variableDeSession("PULSE_RUNTIME_PATH"),
            variableDeSession("XDG_RUNTIME_DIR"), dossierDuSystemeConnu};
}

std::vector<LieuxDuServeurPulse::Socket> LieuxDuServeurPulse::sockets() const
{
    std::vector<Socket> resultat;
    std::istringstream liste(serveur);
    std::string element;
    bool nommes = false;
    while (liste >> element) {
        nommes = true;
        // "{machine}" restricts a server to one machine; what follows is the address.
        if (element.starts_with("{")) {
            const auto fin = element.find('}');
            element.erase(0, fin == std::string::npos ? element.size() : fin + 1);
        }
        if (element.starts_with("unix:")) element.erase(0, 5);
        if (element.starts_with("/")) resultat.push_back({fs::path(element), false});
    }
    if (nommes) return resultat;
    if (!dossierPulse.empty())
        resultat.push_back({dossierPulse / nomDuSocket, true});
    else if (!execution.empty())
        resultat.push_back({execution / nomDuDossier / nomDuSocket, true});
    if (!dossierSysteme.empty()) resultat.push_back({dossierSysteme / nomDuSocket, true});
    return resultat;
}

bool LieuxDuServeurPulse::serveurDeclare() const
{
    if (serveur.find_first_not_of(" \t\n") != std::string::npos) return true;
    for (const Socket& socket : sockets()) {
        std::error_code erreur;
        if (fs::exists(socket.chemin, erreur)) return true;
    }
    return false;
}

} // namespace Sons
