/*
 * Reads the window manager's client list, ties each window to an application identity, and serves
 * from that both the list of open applications and the iconify requests. Each public call goes
 * through fenetres(), which asks the X server afresh, so no window list is kept between calls. A
 * window gets through only if its indices can be read and the resolver gives it a non-empty
 * identifier.
 */
#include "Plateforme/FenetresX11.hpp"

#include "Plateforme/MessageAuGestionnaireX11.hpp"

#include <algorithm>
#include <cstring>

namespace Plateforme {

namespace {

/// The iconic state of the inter-client conventions.
constexpr std::uint32_t etatIconique = 3;

/// The 32-bit values of a property's bytes.
template <class T> std::vector<T> valeurs32(const std::optional<std::string>& octets)
{
    static_assert(sizeof(T) == 4);
    std::vector<T> liste;
    if (!octets || octets->size() < 4) return liste; // an empty list has no data to copy into
    // The division drops an incomplete tail: 10 bytes give 2 values, and the last 2 bytes are left
    // out.
    liste.resize(octets->size() / 4);
    std::memcpy(liste.data(), octets->data(), liste.size() * 4);
    return liste;
}

} // namespace

FenetresX11::FenetresX11(std::shared_ptr<ConnexionX11> x11, std::shared_ptr<ResolveurIdentite> resolveur)
    : x11_(std::move(x11)), resolveur_(std::move(resolveur))
{}

std::vector<xcb_atom_t> FenetresX11::atomes(xcb_window_t fenetre, std::string_view propriete)
{
    return valeurs32<xcb_atom_t>(x11_->propriete(fenetre, x11_->atome(propriete), XCB_ATOM_ATOM));
}

std::vector<FenetresX11::Fenetre> FenetresX11::fenetres()
{
    std::vector<Fenetre> liste;
    if (!x11_ || !x11_->estValide()) return liste;
    const auto clients =
        valeurs32<xcb_window_t>(x11_->propriete(x11_->racine(), x11_->atome("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW));
    const xcb_atom_t horsBarre = x11_->atome("_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t dock = x11_->atome("_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_atom_t bureau = x11_->atome("_NET_WM_WINDOW_TYPE_DESKTOP");
    for (const auto fenetre : clients) {
        // A window closed since the list was written has no indices.
        const auto indices = x11_->indicesFenetre(fenetre);
        if (!indices) continue;
        auto identite = resolveur_->resoudre(*indices);
        if (identite.identifiant.empty()) continue;
        const auto etats = atomes(fenetre, "_NET_WM_STATE");
        const auto types = atomes(fenetre, "_NET_WM_WINDOW_TYPE");
        // One match rules a window out, even when its type list names other types beside the dock.
        // It stays in the list with the flag false, because iconifier() goes by the identifier
        // alone.
        const bool deLApplication = std::find(etats.begin(), etats.end(), horsBarre) == etats.end() &&
                                    std::find(types.begin(), types.end(), dock) == types.end() &&
                                    std::find(types.begin(), types.end(), bureau) == types.end();
        liste.push_back({fenetre, std::move(identite), deLApplication});
    }
    x11_->recupererEvenements();
    return liste;
}

std::vector<ResolveurIdentite::Identite> FenetresX11::applicationsOuvertes()
{
    std::vector<ResolveurIdentite::Identite> applications;
    for (auto& fenetre : fenetres()) {
        if (!fenetre.deLApplication) continue;
        const bool dejaVue = std::any_of(applications.begin(), applications.end(), [&](const auto& application) {
            return application.identifiant == fenetre.identite.identifiant;
        });
        // The first window of an application gives its entry and its place in the order; later
        // ones with the same identifier add nothing.
        if (!dejaVue) applications.push_back(std::move(fenetre.identite));
    }
    return applications;
}

std::size_t FenetresX11::iconifier(const std::string& identifiant)
{
    std::size_t demandes = 0;
    // The connection is tested here too, because the atom below is asked for before fenetres()
    // makes its own check.
    if (identifiant.empty() || !x11_) return demandes;
    const xcb_atom_t changerEtat = x11_->atome("WM_CHANGE_STATE");
    for (const auto& fenetre : fenetres()) {
        if (fenetre.identite.identifiant != identifiant) continue;
        demanderAuGestionnaire(x11_->xcb(), x11_->racine(), fenetre.id, changerEtat, {etatIconique});
        ++demandes;
    }
    // Counts the requests made, one per matching window; whether the window manager acts on them
    // is not checked.
    return demandes;
}

} // namespace Plateforme
