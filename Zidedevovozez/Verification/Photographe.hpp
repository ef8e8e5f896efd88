#pragma once

#include <QImage>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace Zidedevovozez {
class PanneauSeanceQt;
}

/// What every developer mode that writes pictures shares: its folder, its PNG files, its waits on the event loop
/// and its off-screen photographs. Nothing here reports a failure to write a picture: that file is only missing.
/// Main thread only.
namespace Zidedevovozez::Verification {

/// Creates `dossier` with the folders above it, and makes sure a file can be written in it. False, with the
/// French reason in `raison`, when it cannot be made or written in (an empty path, a file in the way, no
/// permission, a read-only disk).
bool creerDossier(const std::filesystem::path& dossier, std::string& raison);

/// A fresh journal folder for a mode's shared coordinator, never the user's: "<prefixe><UUID>" in the temporary
/// folder. Only named: the journal makes it when it first writes.
std::filesystem::path dossierJournalJetable(std::string_view prefixe = "concentration-essai-");

/// Removes, with everything in it, the throw-away journal folder `dossierEssai` names, once its run is over.
/// Only a folder of the temporary folder whose name begins with "concentration-" is touched: never the user's.
void retirerJournalJetable();

/// Writes `image` as "<nom>.png" in `dossier`, replacing a file of that name. False when the image is null or
/// the file cannot be written.
bool ecrirePng(const QImage& image, const std::filesystem::path& dossier, const std::string& nom);

/// Turns the event loop for `secondes` of wall-clock time (nothing for 0 or less).
void attendre(double secondes);

/// Where off-screen windows stand: far from every screen, so that nothing shows on a desktop.
inline constexpr int horsEcran = -20000;

/// Photographs `vue` on its own: a borderless window far off screen, `largeur` points wide and as high as
/// `hauteurDeLaPhoto` says, holding the view on the kit's canvas colour (for the application's appearance), shown
/// without taking the keyboard; after 1.2 s of event loop (layout, first drawings, entry animations) the window is
/// grabbed into "<nom>.png" in `dossier`, then hidden whether or not the file was written.
void photographier(std::unique_ptr<QWidget> vue, const std::string& nom, double largeur, double hauteur,
                   const std::filesystem::path& dossier);

/// The height of the window that photographs `vue` at `largeur`: the view's own height for that width when it has
/// one (a fixed vertical size, as the main panel's), so that the picture fits it; else `hauteur`, which the view
/// fills.
int hauteurDeLaPhoto(const QWidget& vue, int largeur, int hauteur);

/// The seconds `photographier` lets a view settle, and the window's new height when the view's changed meanwhile.
inline constexpr double delaiPhotographie = 1.2;
inline constexpr double delaiRetouche = 0.2;

/// Photographs the session panel's window (its content and the padding around it) as it stands into "<nom>.png" in
/// `dossier` and writes its line on `sortie` (`ligneDuPanneau`), also when the picture could not be written. Neither
/// file nor line when the panel has no window yet, or its window no content.
void photographierPanneau(const std::string& nom, const PanneauSeanceQt& panneau, const std::filesystem::path& dossier,
                          std::ostream& sortie);

/// "<nom> : fenêtre L×H, clé oui|non, clavier à T": the window's size in whole points, whether it has the
/// keyboard, and the type of the widget that has its focus ("-" for none).
std::string ligneDuPanneau(const std::string& nom, double largeur, double hauteur, bool cle,
                           const std::optional<std::string>& clavier);

/// The full name of `widget`'s own type ("Zidedevovozez::ChampLignes"…).
std::string nomDeType(const QWidget& widget);

} // namespace Zidedevovozez::Verification
