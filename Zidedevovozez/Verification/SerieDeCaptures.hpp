#pragma once

#include "Fondation/HorlogeReglable.hpp"
#include "Zidedevovozez/Panneau/OngletRizaz.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <string_view>

/// The reference screenshots of the application: the main panel on each face of the session tab and on each other
/// tab, after a false start, and the breathing card, the notebook field and the notch wing. A staged day of two
/// sessions on an adjustable clock and a throw-away journal gives every face realistic content. Main thread only.
namespace Zidedevovozez {
class Orchestre;
}

namespace Zidedevovozez::Verification {

/// What a picture shows.
enum class SujetCliche
{
    panneau,
    carteRespiration,
    carnet,
    aile,
};

/// One picture of the series: its file name (without ".png"), what it shows, its window in points (the main
/// panel's window takes the panel's own height: `hauteur` is for the views that fill their window) and, for the
/// main panel, the tab it opens on and the height its scrolling part may take.
struct Cliche
{
    std::string_view nom;
    SujetCliche sujet;
    double largeur;
    double hauteur;
    OngletRizaz onglet = OngletRizaz::seance;
    double hauteurMax = 460;
};

/// The pictures, in the order they are taken.
inline constexpr std::array<Cliche, 14> clichesDeLaSerie{{
    {"1-panneau-nouvelle", SujetCliche::panneau, 420, 520},
    {"2-panneau-travail", SujetCliche::panneau, 420, 500},
    {"3-panneau-temps-ecoule", SujetCliche::panneau, 420, 500},
    {"4-panneau-pause", SujetCliche::panneau, 420, 480},
    {"5-panneau-bilan", SujetCliche::panneau, 420, 620},
    {"6-onglet-journee", SujetCliche::panneau, 420, 760, OngletRizaz::journee, 2000},
    {"7-onglet-sons", SujetCliche::panneau, 420, 1300, OngletRizaz::sons, 2000},
    {"8-onglet-reglages", SujetCliche::panneau, 420, 1700, OngletRizaz::reglages, 2000},
    {"8b-onglet-sons-defile", SujetCliche::panneau, 420, 640, OngletRizaz::sons, 460},
    {"12-faux-depart-pensee", SujetCliche::panneau, 420, 560},
    {"13-journee-pensee-gardee", SujetCliche::panneau, 420, 900, OngletRizaz::journee, 2000},
    {"9-tu-es-sur", SujetCliche::carteRespiration, 416, 420},
    {"10-carnet", SujetCliche::carnet, 576, 72},
    {"11-encoche", SujetCliche::aile, 88, 72},
}};

/// The staged day's texts.
inline constexpr std::string_view intentionDuDevis = "Rédiger le devis de la cuisine Moreau";
inline constexpr std::string_view penseeDuDevis = "Rappeler le plombier";
inline constexpr std::string_view ligneDuDevis = "Devis envoyé, reste la variante en chêne";
inline constexpr std::string_view intentionDuFauxDepart = "Trier les factures";
inline constexpr std::string_view penseeDuFauxDepart = "Acheter des ampoules";
inline constexpr std::string_view appDistrayante = "YouTube";

/// The staged day, `prendre` being called for each picture of `clichesDeLaSerie` in order, at the moment it is
/// due. `orchestre`'s engine runs on `horloge`, which only this moves: a first session (12 minutes of work and
/// a thought, then 26 minutes in all, 2 minutes into the pause, 10 minutes of a second cycle, ended and its
/// summary closed with a line), then a false start of one minute with a thought. An engine command that is
/// refused (other settings than the defaults) is passed over and the day goes on with the engine as it is.
void mettreEnScene(Orchestre& orchestre, Fondation::HorlogeReglable& horloge,
                   const std::function<void(const Cliche&)>& prendre);

/// The series into `dossier`, light or `sombre`: the application's shared coordinator made on an adjustable
/// clock and a journal in a fresh "concentration-essai-<UUID>" folder of the temporary folder (never the user's),
/// the way of working set to Pomodoro (kept in the settings), then the staged day, each picture taken off
/// screen.
void capturer(const std::filesystem::path& dossier, bool sombre);

} // namespace Zidedevovozez::Verification
