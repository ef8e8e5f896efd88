#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Json.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/TableDeCas.hpp"
#include "Zidedevovozez/Coeur/BornesEntieres.hpp"
#include "Zidedevovozez/Coeur/Preference.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

/// Every user setting of the application, each an observable `Preference` named after its key.
///
/// The settings store `d` is one JSON object kept in memory and written to "preferences.json" in the settings
/// folder: pretty-printed with sorted keys, atomically, and coalesced (one write `delaiEcriture` seconds after the
/// last assignment, so that a slider dragged at 60 frames a second does not rewrite the file 60 times a second;
/// `vider()` writes at once and the application calls it when it quits). Keys it does not know are kept.
///
/// Every key is read once, at creation, with its own rule; a value of another JSON type than the setting's reads
/// as the default, never as a conversion. An unreadable file is set aside as "preferences.json.illisible"
/// (".illisible.2"... when taken) before anything is written, so that no assignment can destroy the other
/// settings it held. Disk problems are never reported: the settings live on in memory.
///
/// Main thread only.
class Preferences
{
    // Declared first: the settings below are read from the store when they are built.
    std::filesystem::path chemin_;
    Fondation::Planificateur& planificateur_;
    /// Set when an unreadable file could be neither moved nor copied aside: it is then never written over.
    bool ecritureInterdite_ = false;
    Fondation::Json::Valeur d_;

public:
    /// The way of working of a new session.
    enum class Facon
    {
        pomodoro,
        libre,
        sansFin,
    };

    /// Where the mascot lives.
    enum class Emplacement
    {
        automatique,
        encoche,
        fenetre,
    };

    /// The file of the store in the settings folder.
    static constexpr std::string_view nomFichier = "preferences.json";
    /// Where an unreadable file goes: "preferences.json.illisible".
    static constexpr std::string_view extensionIllisible = ".illisible";
    /// Seconds between the last assignment and the write of the file.
    static constexpr double delaiEcriture = 0.25;

    /// What a user can give the durations and the cycles: the settings tab's steppers stay within these, and a
    /// stored value beyond them (a hand-edited file) reads as the nearer end, so that what the tab shows and what
    /// a session uses is always a value a user could have set.
    static constexpr BornesEntieres bornesMinutesTravail{5, 120, 5};
    static constexpr BornesEntieres bornesMinutesPauseCourte{1, 30, 1};
    static constexpr BornesEntieres bornesMinutesPauseLongue{5, 60, 5};
    static constexpr BornesEntieres bornesCycles{1, 12, 1};
    static constexpr BornesEntieres bornesMinutesLibre{5, 240, 5};

    /// Reads `<dossier>/preferences.json` (a missing file or folder: every default). `planificateur` runs the
    /// coalesced writes; it must outlive the preferences.
    Preferences(std::filesystem::path dossier, Fondation::Planificateur& planificateur);
    /// Writes what is still pending.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// The application's one instance, over the user's settings folder, created at the first call with the
    /// application's main scheduler (later calls get the same instance).
    static Preferences& partage(Fondation::Planificateur& planificateur);

    // The settings, in the order they are read. Integers default when the stored value is not a JSON integer,
    // and the durations and cycles are brought within their bounds;
    // `volumeGeneral` accepts any JSON number; `couperNotifications` and `mascotteToujours` read a number as
    // "not 0" and a text as "YES" or "1", like the other booleans they default to false.

    /// "facon": the raw value of the case (its name); any other text reads `pomodoro`.
    Preference<Facon> facon;
    /// "minutesTravail", 25.
    Preference<std::int64_t> minutesTravail;
    /// "minutesPauseCourte", 5.
    Preference<std::int64_t> minutesPauseCourte;
    /// "minutesPauseLongue", 15.
    Preference<std::int64_t> minutesPauseLongue;
    /// "cycles", 4.
    Preference<std::int64_t> cycles;
    /// "minutesLibre", 45.
    Preference<std::int64_t> minutesLibre;
    /// "sonsActifs", ["bruit-rose"]; an array holding anything but texts reads as the default.
    Preference<std::vector<std::string>> sonsActifs;
    /// "volumes", {}; an object any of whose values is not a number reads as empty.
    Preference<std::map<std::string, double>> volumes;
    /// "volumeGeneral", 0.8.
    Preference<double> volumeGeneral;
    /// "sonVivant", true.
    Preference<bool> sonVivant;
    /// "appsDistrayantes", [].
    Preference<std::vector<std::string>> appsDistrayantes;
    /// "demanderSiSur", true.
    Preference<bool> demanderSiSur;
    /// "couperNotifications", false.
    Preference<bool> couperNotifications;
    /// "raccourciDebut", the localised "Zidedevovozez début"; a stored number reads as its text.
    Preference<std::string> raccourciDebut;
    /// "raccourciFin", the localised "Zidedevovozez fin".
    Preference<std::string> raccourciFin;
    /// "emplacement": the raw value of the case; any other text reads `automatique`.
    Preference<Emplacement> emplacement;
    /// "mascotteToujours", false.
    Preference<bool> mascotteToujours;
    /// "heureDeBascule", 4.
    Preference<std::int64_t> heureDeBascule;

    /// The frame remembered for the window whose autosave name is `nom` (the companion window's is "compagnon"),
    /// in screen points; none when nothing was remembered, or when the stored value is not four finite numbers
    /// of a positive size. Kept in the store under "cadre <nom>" as [x, y, largeur, hauteur].
    std::optional<Fondation::Rectangle> cadreMemorise(std::string_view nom) const;
    /// Remembers `cadre` for the window `nom`, written like an assignment of a setting (nobody is told).
    void memoriserCadre(std::string_view nom, const Fondation::Rectangle& cadre);

    /// Writes the store now if an assignment is waiting for its write.
    void vider();

    /// The store as it stands in memory (every key assigned since the start, and those read from the file).
    const Fondation::Json::Valeur& d() const { return d_; }
    /// "<dossier>/preferences.json".
    const std::filesystem::path& chemin() const { return chemin_; }

    /// Seconds in `minutes` minutes, in floating point: a huge hand-edited number of minutes stays a huge
    /// duration instead of wrapping around.
    static double enSecondes(std::int64_t minutes) { return static_cast<double>(minutes) * 60.0; }

private:
    /// Reads the file into `d_`, setting an unreadable one aside.
    static Fondation::Json::Valeur lireMagasin(const std::filesystem::path& chemin, bool& ecritureInterdite);
    void ecrire(std::string_view cle, Fondation::Json::Valeur valeur);
    void ecrireFichier();

    Fondation::Tache ecritureEnAttente_;
    bool sale_ = false;
};

/// The raw values, equal to the cases' names ("pomodoro", "libre", "sansFin"; "automatique", "encoche",
/// "fenetre"), read and written with `Fondation::texte` and `Fondation::lireCas`.
constexpr Fondation::TableDeCas<Preferences::Facon, 3> nomsDesCas(Preferences::Facon)
{
    return {"une façon de travailler connue",
            {{{Preferences::Facon::pomodoro, "pomodoro"},
              {Preferences::Facon::libre, "libre"},
              {Preferences::Facon::sansFin, "sansFin"}}}};
}
constexpr Fondation::TableDeCas<Preferences::Emplacement, 3> nomsDesCas(Preferences::Emplacement)
{
    return {"un emplacement connu",
            {{{Preferences::Emplacement::automatique, "automatique"},
              {Preferences::Emplacement::encoche, "encoche"},
              {Preferences::Emplacement::fenetre, "fenetre"}}}};
}
using Fondation::texte;
using Fondation::operator<<;

/// The localised titles: "Pomodoro", "Durée libre", "Sans fin"; "Automatique", "Encoche", "Fenêtre".
std::string titre(Preferences::Facon facon);
std::string titre(Preferences::Emplacement emplacement);

} // namespace Zidedevovozez
