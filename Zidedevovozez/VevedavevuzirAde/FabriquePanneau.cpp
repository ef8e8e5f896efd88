/*
 * Builds the panel's content as a `MenuBarre` and returns it as a plain `QWidget`, so that callers
 * depend on no concrete view class.
 */
#include "Zidedevovozez/VevedavevuzirAde/FabriquePanneau.hpp"

#include "Zidedevovozez/Panneau/MenuBarre.hpp"

namespace Zidedevovozez {

std::unique_ptr<QWidget> fabriquerPanneau(Orchestre& orchestre, Preferences& prefs, ServicesPanneau services,
                                          double hauteurMax, double arrondi)
{
    return std::make_unique<MenuBarre>(orchestre, prefs, std::move(services), hauteurMax, arrondi);
}

} // namespace Zidedevovozez
