#include "Signaux/Sources/LecteurInactiviteX11.hpp"

#include <cstdlib>
#include <xcb/screensaver.h>

namespace Signaux {

std::optional<double> LecteurInactiviteX11::inactivite()
{
    if (!x11_ || !x11_->aExtension(&xcb_screensaver_id)) return std::nullopt;
    auto* connexion = x11_->xcb();
    const auto cookie = xcb_screensaver_query_info(connexion, x11_->racine());
    auto* reponse = xcb_screensaver_query_info_reply(connexion, cookie, nullptr);
    x11_->recupererEvenements();
    if (!reponse) return std::nullopt;
    const double secondes = reponse->ms_since_user_input / 1000.0;
    std::free(reponse);
    return secondes;
}

} // namespace Signaux
