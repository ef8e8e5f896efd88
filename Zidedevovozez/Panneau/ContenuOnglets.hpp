#pragma once

class QWidget;

namespace Zidedevovozez {

class Orchestre;
class Preferences;
struct ServicesPanneau;

// The content of the main panel's three other tabs, made afresh each time their tab is selected; the main panel
// puts each in its capped scrolling area.

/// "Aujourd'hui": today's sessions and thoughts.
QWidget* vueJournee(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services);
/// "Sons": the sounds and their mix.
QWidget* vueSons(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services);
/// "Réglages": every setting.
QWidget* vueReglages(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services);

} // namespace Zidedevovozez
