/*
 * Reads and requests the active window over a shared X11 connection, checked at each call because
 * it may be absent or no longer valid.
 */
#include "Zidedevovozez/Carnet/PremierPlanX11.hpp"

#include "Plateforme/MessageAuGestionnaireX11.hpp"

namespace Zidedevovozez {

std::optional<PremierPlan::Fenetre> PremierPlanX11::fenetreDevant()
{
    if (!x11_ || !x11_->estValide()) return std::nullopt;
    const xcb_window_t fenetre = x11_->fenetreActive();
    // Turned into an empty optional, so that the notebook has nothing to reactivate when it
    // closes.
    if (fenetre == XCB_WINDOW_NONE) return std::nullopt;
    return fenetre;
}

void PremierPlanX11::activer(Fenetre fenetre)
{
    if (!x11_ || !x11_->estValide() || fenetre == XCB_WINDOW_NONE) return;
    constexpr std::uint32_t sourcePager = 2;
    Plateforme::demanderAuGestionnaire(x11_->xcb(), x11_->racine(), fenetre, x11_->atome("_NET_ACTIVE_WINDOW"),
                                       {sourcePager, XCB_CURRENT_TIME});
}

} // namespace Zidedevovozez
