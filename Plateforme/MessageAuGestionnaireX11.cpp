/*
 * Builds one client message in 32-bit format on the stack, sends it to the root window and
 * flushes, keeping nothing between calls.
 */
#include "Plateforme/MessageAuGestionnaireX11.hpp"

#include <algorithm>

namespace Plateforme {

static_assert(sizeof(xcb_client_message_event_t) == 32, "xcb_send_event sends 32 bytes");

void demanderAuGestionnaire(xcb_connection_t* connexion, xcb_window_t racine, xcb_window_t fenetre, xcb_atom_t type,
                            std::initializer_list<std::uint32_t> donnees)
{
    if (connexion == nullptr || fenetre == XCB_WINDOW_NONE || type == XCB_ATOM_NONE) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = fenetre;
    message.type = type;
    // Values past the fifth are dropped; with fewer, say two, the other three stay zero from the
    // `{}` above.
    std::copy_n(donnees.begin(), std::min<std::size_t>(donnees.size(), 5), message.data.data32);
    xcb_send_event(connexion, 0, racine, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connexion);
}

} // namespace Plateforme
