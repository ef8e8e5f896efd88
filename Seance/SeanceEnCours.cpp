/*
 * Records a session as a list of slices, with absences and décrochages kept beside it, and derives
 * its figures from those lists on demand. `nouvelle` opens the first slice and `ouvrirTranche`
 * adds the following ones. The focus figures intersect the work ranges with the union of the
 * interruptions, while the cycle figures group the work slices by cycle number. `bilan` works on a
 * copy closed by `fermee`, and `instantane` reads the record while it is still open. Nothing
 * derived is stored, so no cached total has to follow a change to the lists.
 */
#include "Seance/SeanceEnCours.hpp"

#include "Fondation/Json.hpp"
#include "Fondation/Texte.hpp"
#include "Seance/EntierJson.hpp"

#include <algorithm>
#include <map>

namespace Seance {

namespace Json = Fondation::Json;
using Fondation::Instant;

namespace {

// Negative values become 0, and so does a NaN, since its comparison is false.
double positif(double x)
{
    return x > 0 ? x : 0;
}

// Appends to the list passed in, so that a nested call can gather absences and décrochages
// together. The result may overlap and be out of order; callers pass it through `Plage::reunion`.
std::vector<Plage> plagesDe(const std::vector<Intervalle>& intervalles, Instant a, std::vector<Plage> plages = {})
{
    plages.reserve(plages.size() + intervalles.size());
    for (const Intervalle& i : intervalles)
        plages.push_back(i.plage(a));
    return plages;
}

double somme(const std::vector<Plage>& plages)
{
    double total = 0;
    for (const Plage& p : plages)
        total += p.longueur();
    return total;
}

// Tells whether the binary search in `chevauchementAvec` may be used. Ranges that touch pass. The
// comparisons are negated so that a NaN bound fails the test.
bool estTrieeEtDisjointe(const std::vector<Plage>& plages)
{
    for (std::size_t k = 0; k < plages.size(); ++k)
        if (!(plages[k].debut <= plages[k].fin) || (k > 0 && !(plages[k - 1].fin <= plages[k].debut))) return false;
    return true;
}

// The time that one range shares with a list. Work ranges are sorted and disjoint by construction, so a binary
// search finds the first one that can meet the range; the ranges skipped would have added nothing.
double chevauchementAvec(const std::vector<Plage>& travail, bool trieEtDisjoint, const Plage& p)
{
    // Without the order, the search below could skip ranges that matter, so the general
    // computation takes over.
    if (!trieEtDisjoint) return Plage::chevauchement(travail, {p});
    // With work [0, 10], [20, 30], [40, 50] and the range [25, 45], the search skips the first
    // one; the loop then adds 5 and 5, giving 10.
    auto it = std::partition_point(travail.begin(), travail.end(), [&](const Plage& w) { return w.fin <= p.debut; });
    double total = 0;
    for (; it != travail.end() && it->debut < p.fin; ++it) {
        Instant debut = Fondation::plusTard(it->debut, p.debut);
        Instant fin = Fondation::plusTot(it->fin, p.fin);
        if (fin > debut) total += fin - debut;
    }
    return total;
}

// Work time per cycle, summed in slice order like `tempsDeTravail(a, cycle)`. Only the cycles that have a work
// slice appear, so a cycle number from an altered file costs nothing, however large.
std::map<int, double> travailParCycle(const std::vector<Tranche>& tranches, Instant a)
{
    // A first access creates the entry at 0, so several slices of one cycle, split by a suspension
    // for instance, add up.
    std::map<int, double> parCycle;
    for (const Tranche& t : tranches)
        if (auto* travail = t.genre.si<Tranche::Genre::Travail>()) parCycle[travail->cycle] += t.duree(a);
    return parCycle;
}

} // namespace

SeanceEnCours SeanceEnCours::nouvelle(Fondation::Uuid id, std::string intention, ModeDeSeance mode, Instant maintenant)
{
    SeanceEnCours s;
    s.id = id;
    s.intention = std::move(intention);
    s.mode = std::move(mode);
    s.debut = maintenant;
    // A slice without an end is the open one. Starting with it gives the queries on the last slice
    // something to read.
    s.tranches.push_back(Tranche{Tranche::Genre::travail(1), maintenant, std::nullopt});
    return s;
}

// -- Record queries ------------------------------------------------------------------------------------------------

bool SeanceEnCours::estAbsent() const
{
    return !absences.empty() && absences.back().estOuvert();
}

bool SeanceEnCours::estDecroche() const
{
    // Looking at the last one is enough, because no earlier décrochage may stay open.
    return !decrochages.empty() && decrochages.back().estOuvert();
}

bool SeanceEnCours::pauseEcoulee(Instant a) const
{
    if (tranches.empty()) return false;
    const Tranche& t = derniereTranche();
    const auto* pause = t.genre.si<Tranche::Genre::Pause>();
    const ReglagesPomodoro* reglages = mode.reglages();
    if (!pause || !reglages) return false;
    // The limit is inclusive: a pause of 300 s has elapsed at exactly 300 s.
    return reglages->duree(pause->genre) <= t.duree(a);
}

// The old slice ends at the very instant the new one starts, so time has neither gap nor overlap.
// If the last slice began at 100 and `a` is 90, it closes at 100 with no length and the new one
// starts at 100.
void SeanceEnCours::ouvrirTranche(const Tranche::Genre& genre, Instant a)
{
    Instant ouverture = a;
    if (!tranches.empty()) {
        Tranche& derniere = derniereTranche();
        // Slices never run backwards: an earlier instant closes the last slice with no length.
        ouverture = a > derniere.debut ? a : derniere.debut;
        // Must come before the push, which can reallocate the list and leave `derniere` dangling.
        derniere.fin = ouverture;
    }
    tranches.push_back(Tranche{genre, ouverture, std::nullopt});
}

// -- Time figures --------------------------------------------------------------------------------------------------

std::vector<Plage> SeanceEnCours::plagesDeTravail(Instant a, std::optional<int> cycle) const
{
    std::vector<Plage> plages;
    for (const Tranche& t : tranches) {
        const auto* travail = t.genre.si<Tranche::Genre::Travail>();
        if (travail && (!cycle || travail->cycle == *cycle)) plages.push_back(t.plage(a));
    }
    return plages;
}

double SeanceEnCours::tempsDeTravail(Instant a, std::optional<int> cycle) const
{
    // The sum of `plagesDeTravail`, in the same order, without building them: the coordinator's beat asks for it
    // twice a second.
    double total = 0;
    for (const Tranche& t : tranches) {
        const auto* travail = t.genre.si<Tranche::Genre::Travail>();
        if (travail && (!cycle || travail->cycle == *cycle)) total += t.duree(a);
    }
    return total;
}

double SeanceEnCours::tempsDePause(Instant a) const
{
    // Whatever is not work counts here, suspensions as well as pauses.
    double total = 0;
    for (const Tranche& t : tranches)
        if (!t.genre.estTravail()) total += t.duree(a);
    return total;
}

std::optional<double> SeanceEnCours::dureePrevue() const
{
    return mode.dureePrevue();
}

std::optional<double> SeanceEnCours::travailPrevu() const
{
    return mode.travailPrevu();
}

int SeanceEnCours::cyclesTermines(Instant a) const
{
    const std::optional<double> prevu = mode.travailParCycle();
    // Without a planned length per cycle there is nothing to reach, so no cycle counts as
    // finished.
    if (!prevu) return 0;
    // Cycles 1 to max(L, 1) are examined; those without any work slice have 0 s of work.
    const long long dernier = std::max(tranches.empty() ? 1 : derniereTranche().genre.cycle(), 1);
    long long termines = 0;
    long long avecTravail = 0;
    for (const auto& [cycle, travail] : travailParCycle(tranches, a)) {
        // A number outside the examined span must not count, or `dernier - avecTravail` would no
        // longer give the cycles without work.
        if (cycle < 1 || cycle > dernier) continue;
        ++avecTravail;
        // With 1500 s planned and cycles of 1500, 1600 and 700 s, two are finished.
        if (travail >= *prevu) ++termines;
    }
    // Cycles without work reach a plan of 0 or less too. They are counted by subtraction, with no
    // loop up to `dernier`: last cycle 5 with work in 3 of them adds 2.
    if (0 >= *prevu) termines += dernier - avecTravail;
    return static_cast<int>(termines);
}

double SeanceEnCours::depassement(Instant a) const
{
    const std::optional<double> prevu = mode.travailParCycle();
    if (!prevu) return 0;
    const long long dernier = std::max(tranches.empty() ? 1 : derniereTranche().genre.cycle(), 1);
    double total = 0;
    long long avecTravail = 0;
    for (const auto& [cycle, travail] : travailParCycle(tranches, a)) {
        if (cycle < 1 || cycle > dernier) continue;
        ++avecTravail;
        // Clamped per cycle, so a short cycle never makes up for a long one: 1600 s and 700 s
        // against 1500 s give 100, not 0.
        total += positif(travail - *prevu);
    }
    // Cycles without work overrun only a plan below zero, which no valid mode has.
    total += static_cast<double>(dernier - avecTravail) * positif(0 - *prevu);
    return total;
}

double SeanceEnCours::tempsAbsent(Instant a) const
{
    // The union comes first because `chevauchement` counts a stretch once per pair, and
    // overlapping absences would be counted twice.
    return Plage::chevauchement(plagesDeTravail(a), Plage::reunion(plagesDe(absences, a)));
}

// Absences and décrochages go into one union, so an instant under both counts once. With work [0,
// 100], an absence [10, 30] and a décrochage [20, 50], the union [10, 50] gives 40 s out of focus.
// That leaves 60 s of focus, 20 s absent and 20 s for `tempsDecroche`.
double SeanceEnCours::tempsHorsConcentration(Instant a) const
{
    return Plage::chevauchement(plagesDeTravail(a), Plage::reunion(plagesDe(decrochages, a, plagesDe(absences, a))));
}

double SeanceEnCours::tempsConcentre(Instant a) const
{
    return positif(tempsDeTravail(a) - tempsHorsConcentration(a));
}

double SeanceEnCours::tempsDecroche(Instant a) const
{
    // The absences are part of the time out of focus, so the difference is never below 0 but for rounding.
    return positif(tempsHorsConcentration(a) - tempsAbsent(a));
}

double SeanceEnCours::dureeEnTravail(const Intervalle& de, Instant a) const
{
    const std::vector<Plage> travail = plagesDeTravail(a);
    return chevauchementAvec(travail, estTrieeEtDisjointe(travail), de.plage(a));
}

// A décrochage that lies wholly within a pause or suspension takes no work time and is not
// counted.
int SeanceEnCours::nombreDeDecrochages(Instant a) const
{
    const std::vector<Plage> travail = plagesDeTravail(a);
    // Checked once for the whole list instead of again for each décrochage.
    const bool trie = estTrieeEtDisjointe(travail);
    return static_cast<int>(std::count_if(decrochages.begin(), decrochages.end(), [&](const Intervalle& d) {
        return chevauchementAvec(travail, trie, d.plage(a)) > 0;
    }));
}

bool SeanceEnCours::planAccompli(Instant a) const
{
    // Returns for any Pomodoro mode, with false when the series is open-ended. The dereference
    // below relies on a mode without Pomodoro settings being a free one.
    if (const ReglagesPomodoro* p = mode.reglages()) return p->cyclesPrevus && cyclesTermines(a) >= *p->cyclesPrevus;
    const std::optional<double> duree = mode.si<ModeDeSeance::Libre>()->duree;
    return duree && *duree <= tempsDeTravail(a);
}

// -- End -----------------------------------------------------------------------------------------------------------

SeanceEnCours SeanceEnCours::fermee(Instant a) const
{
    // Works on a copy: the running record keeps its open slice and intervals. A last slice that
    // already has an end keeps it.
    SeanceEnCours s = *this;
    if (!s.tranches.empty())
        if (Tranche& derniere = s.derniereTranche(); !derniere.fin)
            derniere.fin = Fondation::plusTard(derniere.debut, a);
    if (s.estAbsent()) s.absences.back().fermer(a);
    if (s.estDecroche()) s.decrochages.back().fermer(a);
    return s;
}

Bilan SeanceEnCours::bilan(Instant a, Aboutissement aboutissement, std::optional<std::string_view> ceQueJaiFait) const
{
    // The figures below come from this closed copy, so they describe the session as ended.
    const SeanceEnCours s = fermee(a);
    Bilan b;
    b.id = s.id;
    b.intention = s.intention;
    b.mode = s.mode;
    b.aboutissement = aboutissement;
    b.debut = s.debut;
    b.fin = Fondation::plusTard(s.debut, a);
    b.travailPrevu = s.travailPrevu();
    b.dureePrevue = s.dureePrevue();
    // If `a` precedes the start, this is 0, in step with `b.fin`, which is then the start itself.
    b.dureeReelle = positif(a - s.debut);
    b.tempsDeTravail = s.tempsDeTravail(a);
    b.tempsDePause = s.tempsDePause(a);
    b.tempsConcentre = s.tempsConcentre(a);
    b.tempsAbsent = s.tempsAbsent(a);
    b.decrochages = s.nombreDeDecrochages(a);
    b.tempsDecroche = s.tempsDecroche(a);
    b.depassement = s.depassement(a);
    b.cyclesTermines = s.cyclesTermines(a);
    b.pensees = s.pensees;
    if (ceQueJaiFait) {
        std::string ligne = Fondation::Texte::rogner(*ceQueJaiFait);
        // A line that trims to nothing leaves the field unset, as if none had been given.
        if (!ligne.empty()) b.ceQueJaiFait = std::move(ligne);
    }
    return b.enNombresFinis();
}

// -- Snapshot ------------------------------------------------------------------------------------------------------

std::optional<Instant> SeanceEnCours::echeance(Instant a) const
{
    if (tranches.empty()) return std::nullopt;
    const Tranche& t = derniereTranche();
    if (t.genre.estTravail()) {
        const std::optional<double> prevu = mode.travailParCycle();
        if (!prevu) return std::nullopt;
        // Earlier slices of the same cycle count as well. At 1000, with 600 s worked out of 1500,
        // the end is due at 1900. Once the plan is exceeded, the result lies before `a`.
        return a + (*prevu - tempsDeTravail(a, t.genre.cycle()));
    }
    // A pause is measured from its own start, so its due time does not depend on `a`.
    if (const auto* pause = t.genre.si<Tranche::Genre::Pause>())
        if (const ReglagesPomodoro* reglages = mode.reglages()) return t.debut + reglages->duree(pause->genre);
    // A suspension has no due time, because nothing tells when work will resume.
    return std::nullopt;
}

Instantane SeanceEnCours::instantane(Instant a) const
{
    // A record always has a slice; one without (never built by the engine) has no phase to show.
    if (tranches.empty()) return Instantane::vide();
    const Tranche& t = derniereTranche();
    const int n = t.genre.cycle();
    const ReglagesPomodoro* reglages = mode.reglages();

    Instantane i;
    i.etat = t.genre.etat();
    i.intention = intention;
    i.cycle = n;
    if (reglages) i.cyclesPrevus = reglages->cyclesPrevus;

    // Built once to serve both the work total and the focus figure below.
    const std::vector<Plage> travail = plagesDeTravail(a);
    if (const auto* pause = t.genre.si<Tranche::Genre::Pause>()) {
        i.tempsDansLaPhase = t.duree(a);
        if (reglages) i.tempsPrevuDeLaPhase = reglages->duree(pause->genre);
    } else {
        // Also taken during a suspension, which therefore shows the work already done in its cycle
        // rather than its own length.
        i.tempsDansLaPhase = tempsDeTravail(a, n);
        i.tempsPrevuDeLaPhase = mode.travailParCycle();
    }
    // At most one of the two is above 0: 1600 s against 1500 s gives 0 remaining and 100 over.
    // Without a planned length, both keep their initial values.
    if (i.tempsPrevuDeLaPhase) {
        i.tempsRestant = positif(*i.tempsPrevuDeLaPhase - i.tempsDansLaPhase);
        i.depassement = positif(i.tempsDansLaPhase - *i.tempsPrevuDeLaPhase);
    }
    i.echeance = echeance(a);
    i.tempsDeTravail = somme(travail);
    // The same computation as `tempsHorsConcentration`, reusing the work ranges at hand.
    const double horsConcentration =
        Plage::chevauchement(travail, Plage::reunion(plagesDe(decrochages, a, plagesDe(absences, a))));
    i.tempsConcentre = positif(i.tempsDeTravail - horsConcentration);
    i.estAbsent = estAbsent();
    i.estDecroche = estDecroche();
    i.nombreDePensees = static_cast<int>(pensees.size());
    return i;
}

// -- JSON ----------------------------------------------------------------------------------------------------------

SeanceEnCours SeanceEnCours::depuisJson(const Json::Valeur& v)
{
    Json::objet(v, "seance");
    SeanceEnCours s;
    s.id = Json::lireUuid(v, "id");
    s.intention = Json::lireTexte(v, "intention");
    s.mode = ModeDeSeance::depuisJson(Json::requis(v, "mode"));
    s.debut = Json::lireInstant(v, "debut");
    // The order of the slices is not checked on reading, which is why the overlap queries test it
    // before relying on it.
    s.tranches = Json::lireTableau(v, "tranches", Tranche::depuisJson);
    s.absences = Json::lireTableau(v, "absences", Intervalle::depuisJson);
    s.decrochages = Json::lireTableau(v, "decrochages", Intervalle::depuisJson);
    s.pensees = Json::lireTableau(v, "pensees", Pensee::depuisJson);
    s.dernierCycleAnnonce = EntierJson::lire(v, "dernierCycleAnnonce");
    s.pauseEcouleeAnnoncee = Json::lireBooleen(v, "pauseEcouleeAnnoncee");
    // Every query of a running session starts from its last slice, and its plan from a valid mode.
    if (s.tranches.empty()) throw Json::ErreurJson("La séance en cours n'a aucune tranche.");
    if (!s.mode.estValide()) throw Json::ErreurJson("Le mode de la séance en cours n'est pas valide.");
    return s;
}

Json::Valeur versJson(const SeanceEnCours& s)
{
    auto tableau = [](const auto& elements) {
        // Starts as an explicit array so that an empty list is written as [] and not as null.
        Json::Valeur t = Json::Valeur::array();
        for (const auto& e : elements)
            t.push_back(versJson(e));
        return t;
    };
    return Json::Valeur{{"id", Json::valeur(s.id)},
                        {"intention", s.intention},
                        {"mode", versJson(s.mode)},
                        {"debut", Json::valeur(s.debut)},
                        {"tranches", tableau(s.tranches)},
                        {"absences", tableau(s.absences)},
                        {"decrochages", tableau(s.decrochages)},
                        {"pensees", tableau(s.pensees)},
                        {"dernierCycleAnnonce", s.dernierCycleAnnonce},
                        {"pauseEcouleeAnnoncee", s.pauseEcouleeAnnoncee}};
}

std::ostream& operator<<(std::ostream& os, const SeanceEnCours& seance)
{
    // Invalid UTF-8 in the intention or a thought is replaced, so that printing a record does not
    // throw on it.
    return os << versJson(seance).dump(-1, ' ', false, Json::Valeur::error_handler_t::replace);
}

} // namespace Seance
