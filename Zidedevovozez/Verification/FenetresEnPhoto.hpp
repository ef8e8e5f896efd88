#pragma once

#include "Fondation/Geometrie.hpp"
#include "Plateforme/Ecrans.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

class QWidget;

/// Photographs of the application's windows as they stand on the desktop, with a notes file that says where each
/// one is, for the launch scenarios. Main thread only.
namespace Zidedevovozez::Verification {

/// Writes into `dossier` (made with the folders above it) one picture "<nom>-fenetre<i>.png" per visible window
/// of the application, `i` being the window's index in the application's list of windows (hidden windows
/// counted, so indices may skip), and "<nom>-notes.txt", written whole or not at all: the first screen's line,
/// then one line per visible window in list order (see `ligneEcran`, `ligneFenetre`). Files of the same names
/// are replaced; others stay. Nothing is reported: a folder that cannot be made, a picture or a notes file that
/// cannot be written is only missing.
void capturerFenetre(const std::filesystem::path& dossier, const std::string& nom);

/// "(x, y, w, h)", each number in its shortest form with ".0" for whole numbers ("(0.0, 0.0, 1512.0, 982.0)").
std::string texteRectangle(const Fondation::Rectangle& rectangle);

/// "écran <frame> · encoche <W> pt · marge haute <T>" and a line feed: the screen's frame, the notch's width and
/// the screen's top inset, numbers as in `texteRectangle`.
std::string ligneEcran(const Plateforme::Ecran& ecran, double largeurEncoche);

/// "fenêtre <i> <classe> <identifiant or -> cadre <frame> niveau <N>" and a line feed.
std::string ligneFenetre(std::size_t indice, std::string_view classe, std::string_view identifiant,
                         const Fondation::Rectangle& cadre, int niveau);

/// The name of `widget`'s own type without its namespaces ("PanneauFlottant").
std::string classeDe(const QWidget& widget);

/// Where `fenetre` stands, in screen points (origin bottom-left), its title bar included.
Fondation::Rectangle cadreDe(const QWidget& fenetre);

} // namespace Zidedevovozez::Verification
