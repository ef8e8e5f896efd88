/*
 * Small xcb helpers working on windows through a connection the caller passes, which can be the
 * one borrowed from Qt. Those that read send a request and block on its reply, which they must
 * free; those that write only queue a request, so nothing is certain to reach the server until the
 * connection is flushed. Errors are not reported in detail: a failed read comes back as a none
 * value, an empty list or an absent position.
 */
#include "Plateforme/X11DeQt.hpp"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace Plateforme {

xcb_connection_t* connexionDeQt()
{
    // The offscreen platform may answer for X11 too, without a connection.
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    // Qt keeps ownership of this connection: callers must not disconnect it.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atomeX11(xcb_connection_t* connexion, std::string_view nom)
{
    auto* reponse = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, 0, static_cast<std::uint16_t>(nom.size()), nom.data()), nullptr);
    const xcb_atom_t atome = reponse != nullptr ? reponse->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    // xcb allocates replies with malloc and leaves them to the caller. Freeing null is harmless,
    // so the failed case needs no branch.
    std::free(reponse);
    return atome;
}

xcb_window_t racineX11(xcb_connection_t* connexion)
{
    const xcb_screen_iterator_t ecrans = xcb_setup_roots_iterator(xcb_get_setup(connexion));
    // `data` may only be read while `rem`, the count of screens left, is above zero.
    return ecrans.rem > 0 ? ecrans.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

std::vector<xcb_atom_t> lireAtomes(xcb_connection_t* connexion, xcb_window_t fenetre, xcb_atom_t propriete)
{
    // Offset and length count 32-bit units: from the start, at most 64 atoms.
    auto* reponse = xcb_get_property_reply(
        connexion, xcb_get_property(connexion, 0, fenetre, propriete, XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<xcb_atom_t> atomes;
    // A missing property still gets a reply, with type none and format 0, so a non-null reply
    // alone proves nothing.
    if (reponse != nullptr && reponse->type == XCB_ATOM_ATOM && reponse->format == 32) {
        const auto* debut = static_cast<const xcb_atom_t*>(xcb_get_property_value(reponse));
        // The length is in bytes: 12 bytes make 3 atoms.
        atomes.assign(debut, debut + xcb_get_property_value_length(reponse) / 4);
    }
    std::free(reponse);
    return atomes;
}

void ecrireAtomes(xcb_connection_t* connexion, xcb_window_t fenetre, xcb_atom_t propriete,
                  const std::vector<xcb_atom_t>& atomes)
{
    xcb_change_property(connexion, XCB_PROP_MODE_REPLACE, fenetre, propriete, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atomes.size()), atomes.data());
}

std::optional<std::pair<int, int>> positionSurLaRacine(xcb_connection_t* connexion, xcb_window_t fenetre)
{
    auto* reponse = xcb_translate_coordinates_reply(
        connexion, xcb_translate_coordinates(connexion, fenetre, racineX11(connexion), 0, 0), nullptr);
    if (reponse == nullptr) return std::nullopt;
    const std::pair<int, int> position{reponse->dst_x, reponse->dst_y};
    std::free(reponse);
    return position;
}

void placerSurLaRacine(xcb_connection_t* connexion, xcb_window_t fenetre, int x, int y)
{
    // The protocol carries the coordinates as 32-bit values, the signed ones in two's complement.
    const std::uint32_t valeurs[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    // The values must follow the order of the mask bits, x before y.
    xcb_configure_window(connexion, fenetre, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, valeurs);
}

} // namespace Plateforme
