/*
 * Builds the view of one tab per call and returns it without a parent, so the caller has to take
 * ownership. The three functions share one signature, even where a view needs less than it is
 * given.
 */
#include "Zidedevovozez/Panneau/ContenuOnglets.hpp"

#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Panneau/JourneeVue.hpp"
#include "Zidedevovozez/Panneau/ReglagesVue.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/Panneau/SonsVue.hpp"

namespace Zidedevovozez {

QWidget* vueJournee(Orchestre& orchestre, Preferences&, const ServicesPanneau&)
{
    return new JourneeVue(orchestre.seance().journal());
}

QWidget* vueSons(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services)
{
    return new SonsVue(orchestre, prefs, services);
}

QWidget* vueReglages(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services)
{
    // Settings services supplied by the panel come first; otherwise the application's own are made
    // around the companion.
    return new ReglagesVue(orchestre, prefs, services,
                           services.reglages ? *services.reglages
                                             : ServicesReglages::application(orchestre.compagnon()));
}

} // namespace Zidedevovozez
