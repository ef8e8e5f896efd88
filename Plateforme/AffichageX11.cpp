#include "Plateforme/AffichageX11.hpp"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace Plateforme::AffichageX11 {

std::optional<std::string> pourquoiInaccessible(const std::optional<std::string>& affichage)
{
    if (!affichage || affichage->empty()) return "la variable DISPLAY n'est pas définie";
    // A server that refuses us sends its reason, which the library writes in English on standard error: the
    // sentence said instead is ours.
    std::fflush(stderr);
    const int erreurs = ::dup(STDERR_FILENO);
    const int neant = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (erreurs >= 0 && neant >= 0) ::dup2(neant, STDERR_FILENO);
    xcb_connection_t* connexion = xcb_connect(affichage->c_str(), nullptr);
    const int erreur = xcb_connection_has_error(connexion);
    xcb_disconnect(connexion);
    if (erreurs >= 0 && neant >= 0) ::dup2(erreurs, STDERR_FILENO);
    if (neant >= 0) ::close(neant);
    if (erreurs >= 0) ::close(erreurs);
    const std::string nom = "« " + *affichage + " »";
    switch (erreur) {
    case 0:
        return std::nullopt;
    case XCB_CONN_CLOSED_PARSE_ERR:
        return nom + " ne désigne pas un affichage";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "l'écran demandé par " + nom + " n'existe pas";
    default:
        // No server there, or one that refuses us (another user's, or one that wants a key we lack).
        return "le serveur X " + nom + " est injoignable ou refuse la connexion";
    }
}

bool passeParX11(const std::optional<std::string>& plateforme)
{
    return !plateforme || plateforme->empty() || plateforme->starts_with("xcb");
}

} // namespace Plateforme::AffichageX11
