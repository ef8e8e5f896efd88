#include "Zidedevovozez/Carnet/PremierPlanX11.hpp"

#include <cstring>

namespace Zidedevovozez {

std::optional<PremierPlan::Fenetre> PremierPlanX11::fenetreDevant()
{
    if (!x11_ || !x11_->estValide()) return std::nullopt;
    const xcb_window_t fenetre = x11_->fenetreActive();
    if (fenetre == XCB_WINDOW_NONE) return std::nullopt;
    return fenetre;
}

void PremierPlanX11::activer(Fenetre fenetre)
{
    if (!x11_ || !x11_->estValide() || fenetre == XCB_WINDOW_NONE) return;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = fenetre;
    message.type = x11_->atome("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // source: a pager
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x11_->xcb(), 0, x11_->racine(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x11_->xcb());
}

} // namespace Zidedevovozez
