#pragma once

#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QWidget>
#include <memory>

namespace Zidedevovozez {

/// The main panel's content, for the main window and for the floating session panel: the coordinator's and the
/// settings' views, capped at `hauteurMax` points of height, with corners of `arrondi`.
std::unique_ptr<QWidget> fabriquerPanneau(Orchestre& orchestre, Preferences& prefs, ServicesPanneau services,
                                          double hauteurMax, double arrondi);

} // namespace Zidedevovozez
