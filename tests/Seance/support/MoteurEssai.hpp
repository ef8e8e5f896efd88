#pragma once

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/Iso8601.hpp"
#include "Fondation/Json.hpp"
#include "Fondation/Signal.hpp"
#include "Fondation/Uuid.hpp"
#include "Seance/Calendrier.hpp"
#include "Seance/Evenement.hpp"
#include "Seance/MoteurDeSeance.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/TempsManuel.hpp"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Fondation {
/// Instants in test output, as their ISO-8601 text.
inline void PrintTo(const Instant& instant, std::ostream* os)
{
    *os << Iso8601::ecrire(instant);
}
inline void PrintTo(const Uuid& id, std::ostream* os)
{
    *os << id.texte();
}
} // namespace Fondation

/// Helpers for the engine's and the journal's tests: a throw-away folder, an adjustable clock, an engine on
/// them and the events it emitted.
namespace SeanceEssai {

using Essai::DossierTemporaire;

/// "2026-12-06T21:47:05.120Z" as an instant; fails the test on another form.
Fondation::Instant utc(const char* texte);
std::string texte(Fondation::Instant instant);

/// Reads and parses a JSON file; fails the test when it cannot.
Fondation::Json::Valeur lireJson(const std::filesystem::path& chemin);
/// Writes `contenu` as it stands (possibly not JSON), creating the folders on the way.
void ecrireTexte(const std::filesystem::path& chemin, const std::string& contenu);

/// An engine in a temporary folder, on the test's time (an adjustable clock and a manual scheduler that moves
/// it), with every event recorded.
struct Banc
{
    static constexpr double seuilFauxDepart = 300;
    static constexpr double seuilDecrochageProlonge = 120;

    explicit Banc(const char* depart = "2026-12-07T09:00:00.000Z", int heureDeBascule = 4, const char* zone = "UTC");

    /// Moves the time (the engine notices at its next tick or command, or through its follow loop when one runs
    /// on `temps.planificateur`).
    void avancer(double secondes) { temps.avancer(secondes); }
    /// A new engine on the same folder and clock, as after a restart; events are recorded afresh.
    void redemarrer();
    /// The events recorded since the last call.
    std::vector<Seance::Evenement> prendre();

    std::filesystem::path fichierEnCours() const;
    std::filesystem::path fichierJournee(const std::string& journee) const;

    DossierTemporaire dossier;
    Seance::Calendrier calendrier;
    int heureDeBascule;
    Essai::TempsManuel temps;
    const std::shared_ptr<Fondation::HorlogeReglable> horloge = temps.horloge;
    std::unique_ptr<Seance::MoteurDeSeance> moteur;
    std::vector<Seance::Evenement> evenements;
    Fondation::Connexion abonnement;
};

/// Pomodoro settings given in seconds, with planned cycles (0 for none).
Seance::ModeDeSeance pomodoro(double travail = 1500, double pauseCourte = 300, double pauseLongue = 900,
                              int cyclesAvantPauseLongue = 4, int cyclesPrevus = 4);
/// A free session, with a duration in seconds or none (a negative number).
Seance::ModeDeSeance libre(double duree = -1);

} // namespace SeanceEssai
