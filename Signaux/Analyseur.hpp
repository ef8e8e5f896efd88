#pragma once

#include "Signaux/EtatDesSignaux.hpp"
#include "Signaux/Evenement.hpp"
#include "Signaux/FicheApp.hpp"
#include "Signaux/Reglages.hpp"
#include "Signaux/Releve.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Signaux {

/// Turns the raw readings of the sources into events: debounces the application in front into distractions
/// and returns to work, turns idle time into presence, tracks the lock and sleep flags (while any is up nothing
/// is analysed) and the camera and microphone.
///
/// A pure state machine: it reads no clock; every operation takes the current instant `maintenant` (seconds of
/// the caller's monotonic clock) and returns its events in the order they arose.
class Analyseur
{
public:
    explicit Analyseur(Reglages reglages);

    const Reglages& reglages() const { return reglages_; }
    /// Replaces the settings at `maintenant` and judges the application in front with the new list at once, as
    /// if it had just come in front: newly listed, it becomes a candidate from `maintenant` (or, while another
    /// one's distraction waits for its return, the distraction at once); no longer listed, its candidate is
    /// dropped and its distraction left from `maintenant` (the return follows after its tolerance). Whatever the
    /// list does not change for it (the application in front, a distraction being left) goes on as it was.
    /// Returns the events that arise at once.
    std::vector<Evenement> changerReglages(Reglages reglages, double maintenant);
    /// Changes the settings in place (`f` receives a `Reglages&`), with the same effect as `changerReglages`.
    template <class Fonction> std::vector<Evenement> modifierReglages(Fonction&& f, double maintenant)
    {
        Reglages copie = reglages_;
        std::forward<Fonction>(f)(copie);
        return changerReglages(std::move(copie), maintenant);
    }

    const EtatDesSignaux& etat() const { return etat_; }

    /// Forgets the application in front and what was judged of it (a candidate, a distraction and its pending
    /// return): the next reading of the application in front is judged afresh, even if it names the same one.
    /// The other signals keep their state.
    void oublierPremierPlan();

    /// Applies one reading, then the time step; the reading's own events come first.
    std::vector<Evenement> analyser(const Releve& releve, double maintenant);
    /// The time step alone: confirms a distraction, declares a return to work, reports a prolonged distraction.
    std::vector<Evenement> avancer(double maintenant);

    /// False for an empty identifier; else whether the identifier, lower-cased, is listed as distracting.
    bool estDistrayante(std::string_view identifiant) const;

private:
    struct Candidate
    {
        FicheApp app;
        double depuis; ///< the instant it came to the front
    };

    bool estDistrayante(const std::optional<FicheApp>& app) const;

    void recevoir(const Releve::PremierPlan& releve, double maintenant, std::vector<Evenement>& evenements);
    void recevoir(const Releve::Inactivite& releve, double maintenant, std::vector<Evenement>& evenements);
    void recevoir(const Releve::Verrouillage& releve, double maintenant, std::vector<Evenement>& evenements);
    void recevoir(const Releve::EcranEteint& releve, double maintenant, std::vector<Evenement>& evenements);
    void recevoir(const Releve::MacEnVeille& releve, double maintenant, std::vector<Evenement>& evenements);
    void recevoir(const Releve::Camera& releve, double maintenant, std::vector<Evenement>& evenements);
    void recevoir(const Releve::Micro& releve, double maintenant, std::vector<Evenement>& evenements);
    /// Sets one of the three blocking flags and handles entering or leaving the blocked state. False when the
    /// flag already had that value (nothing happens then).
    bool changerDrapeauBloquant(bool EtatDesSignaux::*drapeau, bool valeur, double maintenant);

    Reglages reglages_;
    EtatDesSignaux etat_;
    std::optional<Candidate> candidate_;
    double debutDistraction_ = 0;
    bool prolongeeSignalee_ = false;
    /// Present while a return to work is pending: the instant the user left the distracting application.
    std::optional<double> retourDepuis_;
    double derniereInactivite_ = 0;
    /// `reglages_.appsDistrayantes`, lower-cased.
    std::set<std::string> listeNormalisee_;
};

} // namespace Signaux
