/*
 * Builds the floating windows in one go and hands the earlier ones to those that work with them.
 */
#include "Zidedevovozez/Fenetres/FenetresFlottantes.hpp"

namespace Zidedevovozez {

// Members are built in declaration order: `genie` must stay ahead of `panneauSeance`, and both
// ahead of `compagnon`.
FenetresFlottantes::FenetresFlottantes(const Bureau& bureau, Preferences& preferences, Mascotte& mascotte,
                                       PanneauSeanceQt::FabriqueContenu contenu,
                                       std::shared_ptr<Plateforme::FenetresApplications> fenetres)
    : genie(bureau, preferences, mascotte), panneauSeance(bureau, genie, std::move(contenu)),
      compagnon(bureau, preferences, mascotte, panneauSeance, genie),
      respiration(bureau, mascotte, std::move(fenetres)), encoche(bureau, preferences)
{}

} // namespace Zidedevovozez
