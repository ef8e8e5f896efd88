/*
 * Runs the state machine behind the distraction, presence and device events. `analyser` hands a
 * reading to the `recevoir` overload of its case, which updates `etat_` and may append events at
 * once; `avancer` then compares the stored instants with the current one and issues what has come
 * due. A distraction moves from `candidate_` to `etat_.distraction`, then waits in `retourDepuis_`
 * until the return is confirmed. Delays expire only inside `avancer`, so it or `analyser` must be
 * called regularly, with instants from a single clock.
 */
#include "Signaux/Analyseur.hpp"

#include "Fondation/Texte.hpp"

#include <algorithm>

namespace Signaux {

namespace {

// Entries that differ only in letter case merge into one. A lookup in the result must lower-case
// its own side too.
std::set<std::string> enMinuscules(const std::set<std::string>& identifiants)
{
    std::set<std::string> resultat;
    for (const auto& identifiant : identifiants)
        resultat.insert(Fondation::Texte::enMinuscules(identifiant));
    return resultat;
}

} // namespace

// Members are initialised in the order the class declares them: `reglages_` must stay declared
// before `listeNormalisee_`, which is built from it.
Analyseur::Analyseur(Reglages reglages)
    : reglages_(std::move(reglages)), listeNormalisee_(enMinuscules(reglages_.appsDistrayantes))
{}

std::vector<Evenement> Analyseur::changerReglages(Reglages reglages, double maintenant)
{
    // Has to be judged before the list is replaced, since the comparison below needs the old
    // verdict.
    const bool distrayanteAvant = estDistrayante(etat_.appAuPremierPlan);
    reglages_ = std::move(reglages);
    listeNormalisee_ = enMinuscules(reglages_.appsDistrayantes);

    std::vector<Evenement> evenements;
    // Only an application whose standing changes is judged again: one still listed keeps the clock of its
    // candidate or of its distraction.
    if (estDistrayante(etat_.appAuPremierPlan) != distrayanteAvant) {
        // `recevoir` ignores an application equal to the one already in front, so the stored one
        // is taken out first to make the same application count as a new arrival.
        auto devant = std::exchange(etat_.appAuPremierPlan, std::nullopt);
        recevoir(Releve::PremierPlan{std::move(devant)}, maintenant, evenements);
    }
    return evenements;
}

void Analyseur::oublierPremierPlan()
{
    // A distraction in progress is dropped silently: no `retourAuTravail` event will follow for
    // it.
    etat_.appAuPremierPlan.reset();
    etat_.distraction.reset();
    candidate_.reset();
    retourDepuis_.reset();
    debutDistraction_ = 0;
    prolongeeSignalee_ = false;
}

bool Analyseur::estDistrayante(std::string_view identifiant) const
{
    if (identifiant.empty()) return false;
    return listeNormalisee_.contains(Fondation::Texte::enMinuscules(identifiant));
}

bool Analyseur::estDistrayante(const std::optional<FicheApp>& app) const
{
    return app && estDistrayante(app->identifiant);
}

std::vector<Evenement> Analyseur::analyser(const Releve& releve, double maintenant)
{
    std::vector<Evenement> evenements;
    std::visit([&](const auto& cas) { recevoir(cas, maintenant, evenements); }, releve.cas);
    // Runs after the reading so that both share one instant: with a tolerance of 0, a candidate
    // set just above is confirmed in this same call.
    auto suite = avancer(maintenant);
    evenements.insert(evenements.end(), std::make_move_iterator(suite.begin()), std::make_move_iterator(suite.end()));
    return evenements;
}

void Analyseur::recevoir(const Releve::PremierPlan& releve, double maintenant, std::vector<Evenement>& evenements)
{
    const auto& app = releve.app;
    // Repeated readings of the same application must not restart the candidate's clock, or
    // frequent polling would keep it from ever being confirmed.
    if (app == etat_.appAuPremierPlan) return;
    etat_.appAuPremierPlan = app;

    if (estDistrayante(app)) {
        // Coming back to a distracting application before the return is confirmed cancels that
        // return, and the distraction goes on with its original start.
        retourDepuis_.reset();
        if (etat_.distraction) {
            // Switching from one distracting application to another is not a new distraction: the clock of the
            // one in progress keeps running, and the new application is named at once.
            if (*etat_.distraction != *app) {
                etat_.distraction = app;
                if (!etat_.estBloque()) evenements.push_back(Evenement::distraction(*app));
            }
        } else {
            // Replaces any earlier candidate, so the wait starts over: with a tolerance of 10, one
            // application at 0 and another at 8 lead to a distraction at 18, naming the second.
            candidate_ = Candidate{*app, maintenant};
        }
        return;
    }

    candidate_.reset();
    // A return already pending keeps its first instant: wandering between work applications is still the return.
    if (etat_.distraction && !retourDepuis_) retourDepuis_ = maintenant;
}

void Analyseur::recevoir(const Releve::Inactivite& releve, double, std::vector<Evenement>& evenements)
{
    const double secondes = releve.secondes;
    const double precedente = std::exchange(derniereInactivite_, secondes);
    etat_.secondesInactivite = secondes;
    if (etat_.estBloque()) return;

    // The idle counter restarts at each input; half a second of slack absorbs the jitter between two readings.
    const bool retombe = secondes + 0.5 < precedente;
    // The second condition catches a drowsiness threshold raised above the current idle time. A
    // fall that stays above the threshold counts as well: with a threshold of 60, going from 400
    // to 200 while absent gives `revenu` (400), then `assoupi` below unless a call suppresses it.
    if (etat_.presence != Presence::active && (retombe || secondes < reglages_.seuilAssoupi)) {
        etat_.presence = Presence::active;
        evenements.push_back(Evenement::revenu(precedente));
    }

    // Placed after the return check, so a user who comes back during a call is still noticed; only
    // growing drowsy or absent is held off.
    if (reglages_.ignorerInactiviteEnAppel && etat_.estEnAppel()) return;

    if (etat_.presence == Presence::active && secondes >= reglages_.seuilAssoupi) {
        etat_.presence = Presence::assoupie;
        evenements.push_back(Evenement::assoupi());
    }
    // Tested separately, not as an `else`, so one large reading passes through both stages: with
    // thresholds of 60 and 300, a jump to 400 gives `assoupi`, then `absent`.
    if (etat_.presence == Presence::assoupie && secondes >= reglages_.seuilAbsent) {
        etat_.presence = Presence::absente;
        evenements.push_back(Evenement::absent());
    }
}

bool Analyseur::changerDrapeauBloquant(bool EtatDesSignaux::*drapeau, bool valeur, double maintenant)
{
    if (etat_.*drapeau == valeur) return false;
    // The three flags overlap, and only the first one raised and the last one cleared change the
    // blocked state. Locking and then losing the display still gives two events, but resets
    // nothing the second time.
    const bool bloqueAvant = etat_.estBloque();
    etat_.*drapeau = valeur;
    const bool bloqueApres = etat_.estBloque();

    if (!bloqueAvant && bloqueApres) {
        candidate_.reset();
    } else if (bloqueAvant && !bloqueApres) {
        // Time spent blocked counts neither as distraction nor as return, and says nothing of presence.
        etat_.presence = Presence::active;
        // With 0 as the previous reading, the next one cannot pass for a fall in idle time.
        // Presence becomes active without a `revenu` event.
        derniereInactivite_ = 0;
        if (etat_.distraction) {
            // The clock restarts instead of having the blocked span subtracted: a distraction
            // begun at 100 and blocked from 130 to 500 is counted from 500.
            if (!prolongeeSignalee_) debutDistraction_ = maintenant;
            if (retourDepuis_) retourDepuis_ = maintenant;
        } else if (estDistrayante(etat_.appAuPremierPlan)) {
            // The candidate was dropped on blocking and has to be rebuilt here, because a new
            // reading of the same application would be ignored.
            candidate_ = Candidate{*etat_.appAuPremierPlan, maintenant};
        }
    }
    return true;
}

void Analyseur::recevoir(const Releve::Verrouillage& releve, double maintenant, std::vector<Evenement>& evenements)
{
    if (changerDrapeauBloquant(&EtatDesSignaux::verrouille, releve.verrouille, maintenant))
        evenements.push_back(releve.verrouille ? Evenement::verrouille() : Evenement::deverrouille());
}

void Analyseur::recevoir(const Releve::EcranEteint& releve, double maintenant, std::vector<Evenement>& evenements)
{
    if (changerDrapeauBloquant(&EtatDesSignaux::ecranEteint, releve.eteint, maintenant))
        evenements.push_back(releve.eteint ? Evenement::ecranEteint() : Evenement::ecranRallume());
}

void Analyseur::recevoir(const Releve::MacEnVeille& releve, double maintenant, std::vector<Evenement>& evenements)
{
    if (changerDrapeauBloquant(&EtatDesSignaux::macEnVeille, releve.enVeille, maintenant))
        evenements.push_back(releve.enVeille ? Evenement::macEnVeille() : Evenement::macReveille());
}

void Analyseur::recevoir(const Releve::Camera& releve, double, std::vector<Evenement>& evenements)
{
    if (releve.enMarche == etat_.camera) return;
    etat_.camera = releve.enMarche;
    evenements.push_back(releve.enMarche ? Evenement::cameraAllumee() : Evenement::cameraEteinte());
}

void Analyseur::recevoir(const Releve::Micro& releve, double, std::vector<Evenement>& evenements)
{
    // Stored before the early exit below, so the list stays current even when the microphone's
    // status does not change.
    etat_.appsMicro = releve.apps;

    // Input with no known user counts; otherwise it counts unless every user is one of the ignored applications.
    bool actif = false;
    if (releve.enMarche) {
        if (releve.apps.empty()) {
            actif = true;
        } else {
            // Built from the current settings at each reading; a change to the ignored
            // applications therefore takes effect at the next microphone reading. With "A"
            // ignored, {A} does not count but {A, B} does.
            const auto ignorees = enMinuscules(reglages_.appsMicroIgnorees);
            actif = std::any_of(releve.apps.begin(), releve.apps.end(), [&](const std::string& app) {
                return !ignorees.contains(Fondation::Texte::enMinuscules(app));
            });
        }
    }

    if (actif == etat_.micro) return;
    etat_.micro = actif;
    evenements.push_back(actif ? Evenement::microAllume() : Evenement::microEteint());
}

std::vector<Evenement> Analyseur::avancer(double maintenant)
{
    std::vector<Evenement> evenements;
    if (etat_.estBloque()) return evenements;

    if (candidate_ && maintenant - candidate_->depuis >= reglages_.tolerance) {
        // The distraction is dated from the moment the application came to the front, not from its confirmation.
        Candidate confirmee = std::move(*candidate_);
        // A candidate and a distraction never coexist: one is set only when no distraction is in
        // progress, and is cleared here as it becomes one.
        candidate_.reset();
        etat_.distraction = confirmee.app;
        debutDistraction_ = confirmee.depuis;
        prolongeeSignalee_ = false;
        evenements.push_back(Evenement::distraction(std::move(confirmee.app)));
    }

    if (retourDepuis_) {
        const double r = *retourDepuis_;
        // While a return is pending the distraction is neither over nor prolonged.
        if (maintenant - r < reglages_.toleranceRetour) return evenements;
        retourDepuis_.reset();
        etat_.distraction.reset();
        prolongeeSignalee_ = false;
        // Measured up to the departure, not its confirmation: begun at 100, left at 140, confirmed
        // at 155 gives 40. The floor of 0 covers instants that arrive out of order.
        evenements.push_back(Evenement::retourAuTravail(std::max(r - debutDistraction_, 0.0)));
    }

    // Can follow a confirmation in the same call: a candidate since 0, first stepped at 400 with a
    // delay of 300, gives `distraction`, then `distractionProlongee` (400).
    if (etat_.distraction && !prolongeeSignalee_ &&
        maintenant - debutDistraction_ >= reglages_.delaiDistractionProlongee) {
        prolongeeSignalee_ = true;
        evenements.push_back(Evenement::distractionProlongee(*etat_.distraction, maintenant - debutDistraction_));
    }
    return evenements;
}

} // namespace Signaux
