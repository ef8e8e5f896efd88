#include "Seance/MoteurDeSeance.hpp"

#include "Fondation/Texte.hpp"
#include "Seance/ErreurDeSeance.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <type_traits>
#include <utility>

namespace Seance {

using Fondation::Instant;

namespace {

double longueur(const Intervalle& intervalle)
{
    return intervalle.fin ? std::max(*intervalle.fin - intervalle.debut, 0.0) : 0.0;
}

// The step of a return: closes the last interval of `liste` (the absences or the décrochages) at now and gives
// its length; nothing when none is open.
auto fermetureDuDernier(std::vector<Intervalle> SeanceEnCours::*liste)
{
    return [liste](SeanceEnCours& s, Instant a) -> std::optional<double> {
        std::vector<Intervalle>& intervalles = s.*liste;
        if (intervalles.empty() || !intervalles.back().estOuvert()) return std::nullopt;
        intervalles.back().fermer(a);
        return longueur(intervalles.back());
    };
}

void passeDeSurveillance(Fondation::Vie::Temoin vie, MoteurDeSeance* moteur, Fondation::Tache tache,
                         Fondation::Planificateur& planificateur)
{
    if (tache.estAnnulee()) return;
    vie.pendant([&] {
        moteur->actualiser();
        // A subscriber may have cancelled the loop or destroyed the engine during the tick.
        if (tache.estAnnulee() || !vie.estVivant()) return;
        const double d = moteur->prochaineEcheance() - moteur->horloge()->maintenant();
        planificateur.apres(MoteurDeSeance::delaiDeSurveillance(d), [vie, moteur, tache, &planificateur] {
            passeDeSurveillance(vie, moteur, tache, planificateur);
        });
    });
}

} // namespace

// -- Construction -------------------------------------------------------------------------------------------

MoteurDeSeance::MoteurDeSeance(std::filesystem::path dossier, std::shared_ptr<Fondation::Horloge> horloge,
                               int heureDeBascule, double seuilFauxDepart, double seuilDecrochageProlonge,
                               Calendrier calendrier)
    : MoteurDeSeance(std::make_unique<Journal>(std::move(dossier), horloge, heureDeBascule, calendrier), horloge,
                     seuilFauxDepart, seuilDecrochageProlonge)
{}

MoteurDeSeance::MoteurDeSeance(std::unique_ptr<Journal> journal, std::shared_ptr<Fondation::Horloge> horloge,
                               double seuilFauxDepart, double seuilDecrochageProlonge)
    : journal_(std::move(journal)), reglages_{seuilFauxDepart, seuilDecrochageProlonge}, horloge_(std::move(horloge)),
      filPrincipal_(std::this_thread::get_id())
{
    seance_.modifier(journal_->lireSeanceEnCours());
}

MoteurDeSeance::~MoteurDeSeance()
{
    vie_.finir();
}

// -- Readings -----------------------------------------------------------------------------------------------

Etat MoteurDeSeance::etat() const
{
    return seance() ? seance()->etat() : Etat::aucuneSeance();
}

std::optional<std::string> MoteurDeSeance::intention() const
{
    return seance() ? std::optional(seance()->intention) : std::nullopt;
}

std::optional<ModeDeSeance> MoteurDeSeance::mode() const
{
    return seance() ? std::optional(seance()->mode) : std::nullopt;
}

std::vector<Pensee> MoteurDeSeance::pensees() const
{
    return seance() ? seance()->pensees : std::vector<Pensee>{};
}

Instantane MoteurDeSeance::instantane() const
{
    return seance() ? seance()->instantane(maintenant()) : Instantane::vide();
}

bool MoteurDeSeance::estAbsent() const
{
    return seance() && seance()->estAbsent();
}

bool MoteurDeSeance::estDecroche() const
{
    return seance() && seance()->estDecroche();
}

// -- The change step ----------------------------------------------------------------------------------------

template <class Etape> auto MoteurDeSeance::modifier(Etape etape)
{
    actualiser();
    return appliquer(std::move(etape));
}

template <class Etape> auto MoteurDeSeance::appliquer(Etape etape)
{
    if (!seance()) throw ErreurDeSeance::aucuneSeanceEnCours();
    SeanceEnCours copie = *seance();
    const Instant a = maintenant();
    // A step that throws leaves the stored record and the file untouched.
    auto resultat = etape(copie, a);
    changerSeance(std::move(copie));
    return resultat;
}

template <class Etape> auto MoteurDeSeance::signaler(Etape etape)
{
    actualiser();
    using Resultat = decltype(etape(std::declval<SeanceEnCours&>(), Instant{}));
    if (!seance()) return Resultat{};
    return appliquer(std::move(etape));
}

bool MoteurDeSeance::changerSeance(SeanceEnCours seance)
{
    if (!seance_.stocker(std::move(seance))) return false;
    journal_->ecrireSeanceEnCours(*seance_.valeur());
    seance_.notifier();
    return true;
}

// -- Commands -----------------------------------------------------------------------------------------------

void MoteurDeSeance::commencer(std::string_view intention, const ModeDeSeance& mode)
{
    actualiser();
    if (seance()) throw ErreurDeSeance::seanceDejaEnCours();
    std::string rognee = Fondation::Texte::rogner(intention);
    if (rognee.empty()) throw ErreurDeSeance::intentionVide();
    if (!mode.estValide()) throw ErreurDeSeance::reglagesInvalides();
    changerSeance(SeanceEnCours::nouvelle(Fondation::Uuid::aleatoire(), rognee, mode, maintenant()));
    emettre(Evenement::seanceCommencee(std::move(rognee), mode));
    emettre(Evenement::travailCommence(1));
}

void MoteurDeSeance::suspendre()
{
    const int cycle = modifier([](SeanceEnCours& s, Instant a) {
        const auto* travail = s.derniereTranche().genre.si<Tranche::Genre::Travail>();
        if (travail == nullptr) throw ErreurDeSeance::transitionRefusee(Action::suspendre, s.etat());
        const int c = travail->cycle;
        s.ouvrirTranche(Tranche::Genre::suspension(c), a);
        return c;
    });
    emettre(Evenement::suspendue(cycle));
}

void MoteurDeSeance::reprendre()
{
    const bool depuisSuspension = etat().estSuspendue();
    const int cycle = modifier([](SeanceEnCours& s, Instant a) {
        const Tranche::Genre& genre = s.derniereTranche().genre;
        int c = 0;
        if (const auto* suspension = genre.si<Tranche::Genre::Suspension>())
            c = suspension->cycle;
        else if (const auto* pause = genre.si<Tranche::Genre::Pause>())
            c = pause->apresCycle + 1; // a pause may end before its planned length
        else
            throw ErreurDeSeance::transitionRefusee(Action::reprendre, s.etat());
        s.ouvrirTranche(Tranche::Genre::travail(c), a);
        return c;
    });
    emettre(depuisSuspension ? Evenement::reprise(cycle) : Evenement::travailCommence(cycle));
}

namespace {

// The cycle of Pomodoro work whose planned work is done, for a pause or a skip; refuses anything else.
int cycleAchevePourPause(const SeanceEnCours& s, Instant a, Action action)
{
    const auto* travail = s.derniereTranche().genre.si<Tranche::Genre::Travail>();
    const ReglagesPomodoro* reglages = s.mode.reglages();
    if (travail == nullptr || reglages == nullptr) throw ErreurDeSeance::transitionRefusee(action, s.etat());
    // Work of the cycle counts across its suspensions.
    if (s.tempsDeTravail(a, travail->cycle) < reglages->travail) throw ErreurDeSeance::cycleNonTermine();
    return travail->cycle;
}

} // namespace

void MoteurDeSeance::commencerPause()
{
    // The planned length is taken from the record the step changed: by the time the event goes out, an observer
    // may already have ended the session.
    const auto [genre, duree] = modifier([](SeanceEnCours& s, Instant a) {
        const int c = cycleAchevePourPause(s, a, Action::commencerPause);
        const ReglagesPomodoro& reglages = *s.mode.reglages();
        const PauseGenre g = reglages.estPauseLongue(c) ? PauseGenre::longue : PauseGenre::courte;
        s.ouvrirTranche(Tranche::Genre::pause(g, c), a);
        s.pauseEcouleeAnnoncee = false;
        return std::pair{g, reglages.duree(g)};
    });
    emettre(Evenement::pauseCommencee(genre, duree));
}

void MoteurDeSeance::sauterPause()
{
    const int apresCycle = modifier([](SeanceEnCours& s, Instant a) {
        int c = 0;
        if (const auto* pause = s.derniereTranche().genre.si<Tranche::Genre::Pause>())
            c = pause->apresCycle;
        else
            c = cycleAchevePourPause(s, a, Action::sauterPause);
        s.ouvrirTranche(Tranche::Genre::travail(c + 1), a);
        return c;
    });
    emettre(Evenement::pauseSautee(apresCycle));
    emettre(Evenement::travailCommence(apresCycle + 1));
}

Pensee MoteurDeSeance::noterPensee(std::string_view texte)
{
    actualiser();
    std::string rogne = Fondation::Texte::rogner(texte);
    if (!seance()) throw ErreurDeSeance::aucuneSeanceEnCours();
    if (rogne.empty()) throw ErreurDeSeance::texteVide();
    Pensee pensee = appliquer([&](SeanceEnCours& s, Instant a) {
        Pensee p{Fondation::Uuid::aleatoire(), std::move(rogne), a};
        s.pensees.push_back(p);
        return p;
    });
    emettre(Evenement::penseeNotee(pensee));
    return pensee;
}

FinDeSeance MoteurDeSeance::terminer(std::optional<std::string_view> ceQueJaiFait)
{
    actualiser();
    if (!seance()) throw ErreurDeSeance::aucuneSeanceEnCours();
    const Instant t = maintenant();
    const SeanceEnCours s = seance()->fermee(t);
    // The outcome, in this order: planned work done; too little work; no planned end; cut short.
    const bool planFait = s.planAccompli(t);
    const bool fauxDepart = !planFait && s.tempsDeTravail(t) < reglages_.seuilFauxDepart;

    seance_.stocker(std::nullopt);
    // What the session leaves is written before the running-session file goes, so that a stop in between
    // leaves the session to restore rather than lose it; the journal drops the file at the restore once the
    // session is found recorded. A failed write keeps the file for the same reason.
    // A receiver of the journal's lists, told of the record, may already have started the next session, whose
    // file is not ours to delete.
    auto effacerSiToujoursSansSeance = [this] {
        if (!seance()) journal_->effacerSeanceEnCours();
    };
    if (fauxDepart) {
        if (!s.pensees.empty()) journal_->noterPenseesHorsSeance(s.pensees);
        if (s.pensees.empty() || !journal_->erreurDisque()) effacerSiToujoursSansSeance();
        if (!seance()) seance_.notifier();
        emettre(Evenement::fauxDepart());
        return FinDeSeance::fauxDepart();
    }

    const Aboutissement aboutissement =
        planFait || !s.travailPrevu() ? Aboutissement::terminee : Aboutissement::inachevee;
    journal_->enregistrer(s.bilan(t, aboutissement, ceQueJaiFait));
    const bool enregistre = !journal_->erreurDisque();
    // The journal stamps the day it recorded the summary in.
    const auto& seances = journal_->seancesDuJour();
    const auto enregistree =
        std::find_if(seances.rbegin(), seances.rend(), [&](const Bilan& b) { return b.id == s.id; });
    Bilan bilan = enregistree != seances.rend() ? *enregistree : s.bilan(t, aboutissement, ceQueJaiFait);
    if (enregistre) effacerSiToujoursSansSeance();
    if (!seance()) seance_.notifier();
    dernierBilan_.modifier(bilan);
    if (aboutissement == Aboutissement::inachevee) {
        emettre(Evenement::seanceInachevee(bilan));
        return FinDeSeance::inachevee(std::move(bilan));
    }
    emettre(Evenement::seanceTerminee(bilan));
    return FinDeSeance::terminee(std::move(bilan));
}

void MoteurDeSeance::noterCeQueJaiFait(std::string_view texte, const Fondation::Uuid& pour)
{
    journal_->modifierCeQueJaiFait(texte, pour);
    if (!dernierBilan() || dernierBilan()->id != pour) return;
    const auto& seances = journal_->seancesDuJour();
    const auto trouve = std::find_if(seances.begin(), seances.end(), [&](const Bilan& b) { return b.id == pour; });
    dernierBilan_.modifier(trouve != seances.end() ? std::optional(*trouve) : std::nullopt);
}

// -- Signals ------------------------------------------------------------------------------------------------

bool MoteurDeSeance::signalerAbsence(std::optional<Instant> depuis, RaisonAbsence raison)
{
    const bool ouverte = signaler([&](SeanceEnCours& s, Instant a) {
        if (s.estAbsent()) return false;
        // Never before the session's start nor the end of the previous absence, never after now.
        Instant plancher = s.debut;
        if (!s.absences.empty() && s.absences.back().fin)
            plancher = Fondation::plusTard(*s.absences.back().fin, s.debut);
        const Instant debut =
            Fondation::plusTot(Fondation::plusTard(plancher, depuis.value_or(a)), Fondation::plusTard(plancher, a));
        s.absences.push_back(Intervalle{debut, std::nullopt, raison, std::nullopt, false});
        return true;
    });
    if (ouverte) emettre(Evenement::absence(raison));
    return ouverte;
}

bool MoteurDeSeance::signalerRetour()
{
    const std::optional<double> apres = signaler(fermetureDuDernier(&SeanceEnCours::absences));
    if (apres) emettre(Evenement::retour(*apres));
    return apres.has_value();
}

bool MoteurDeSeance::signalerDecrochage(std::optional<std::string> app)
{
    const bool ouvert = signaler([&](SeanceEnCours& s, Instant a) {
        if (s.estDecroche()) return false;
        s.decrochages.push_back(Intervalle{Fondation::plusTard(s.debut, a), std::nullopt, std::nullopt, app, false});
        return true;
    });
    if (ouvert) emettre(Evenement::decrochage(std::move(app)));
    return ouvert;
}

bool MoteurDeSeance::signalerRetourAuTravail()
{
    const std::optional<double> apres = signaler(fermetureDuDernier(&SeanceEnCours::decrochages));
    if (apres) emettre(Evenement::retourAuTravail(*apres));
    return apres.has_value();
}

// -- Time ---------------------------------------------------------------------------------------------------

void MoteurDeSeance::actualiser()
{
    if (journal_->basculerSiNecessaire()) emettre(Evenement::nouvelleJournee());
    if (!seance()) return;
    const Instant a = maintenant();

    SeanceEnCours s = *seance();
    std::vector<Evenement> annonces;
    const Tranche::Genre& genre = s.derniereTranche().genre;
    if (const auto* travail = genre.si<Tranche::Genre::Travail>()) {
        const int c = travail->cycle;
        const std::optional<double> prevu = s.mode.travailParCycle();
        if (s.dernierCycleAnnonce < c && prevu && s.tempsDeTravail(a, c) >= *prevu) {
            s.dernierCycleAnnonce = c;
            annonces.push_back(Evenement::tempsEcoule(c, s.planAccompli(a)));
        }
        if (s.estDecroche()) {
            Intervalle& decrochage = s.decrochages.back();
            // Only the part of the décrochage spent in work counts.
            if (!decrochage.prolongementAnnonce &&
                reglages_.seuilDecrochageProlonge <= s.dureeEnTravail(decrochage, a)) {
                decrochage.prolongementAnnonce = true;
                annonces.push_back(Evenement::decrochageProlonge());
            }
        }
    } else if (genre.estPause()) {
        if (!s.pauseEcouleeAnnoncee && s.pauseEcoulee(a)) {
            s.pauseEcouleeAnnoncee = true;
            annonces.push_back(Evenement::pauseEcoulee());
        }
    }
    if (annonces.empty()) return;

    // The flags are written with the record, so that a restart neither repeats nor loses an announcement.
    changerSeance(std::move(s));
    for (const Evenement& e : annonces)
        emettre(e);
}

Instant MoteurDeSeance::prochaineEcheance() const
{
    const Instant a = maintenant();
    Instant prochaine = journal_->debutDeJourneeSuivante(a);
    if (!seance()) return prochaine;
    const SeanceEnCours& s = *seance();
    const Tranche::Genre& genre = s.derniereTranche().genre;
    if (const auto* travail = genre.si<Tranche::Genre::Travail>()) {
        if (s.dernierCycleAnnonce < travail->cycle)
            if (auto echeance = s.echeance(a)) prochaine = Fondation::plusTot(prochaine, *echeance);
        if (s.estDecroche() && !s.decrochages.back().prolongementAnnonce) {
            const double reste = reglages_.seuilDecrochageProlonge - s.dureeEnTravail(s.decrochages.back(), a);
            prochaine = Fondation::plusTot(prochaine, a + reste);
        }
    } else if (genre.estPause() && !s.pauseEcouleeAnnoncee) {
        if (auto echeance = s.echeance(a)) prochaine = Fondation::plusTot(prochaine, *echeance);
    }
    return prochaine;
}

double MoteurDeSeance::delaiDeSurveillance(double d)
{
    return std::clamp(d, delaiMinimal, delaiMaximal);
}

Fondation::Tache MoteurDeSeance::surveiller(Fondation::Planificateur& planificateur)
{
    Fondation::Tache tache = Fondation::Tache::nouvelle();
    planificateur.apres(0, [vie = vie_.temoin(), moteur = this, tache, &planificateur] {
        passeDeSurveillance(vie, moteur, tache, planificateur);
    });
    return tache;
}

// -- Events -------------------------------------------------------------------------------------------------

Fondation::Connexion MoteurDeSeance::abonner(std::function<void(const Evenement&)> rappel)
{
    // An event goes out once its change is stored and written: a subscriber that fails can neither undo that nor
    // make the command look failed, and must not keep the subscribers after it from hearing of the change.
    return evenement_.connecter([rappel = std::move(rappel)](const Evenement& evenement) {
        try {
            rappel(evenement);
        } catch (...) {
            // The subscriber's own failure, which it had to handle; there is no one to report it to.
        }
    });
}

Fondation::Flux<Evenement> MoteurDeSeance::evenements(Fondation::Planificateur& planificateur)
{
    const std::uint64_t numero = prochainFlux_++;
    auto [flux, emetteur] = Fondation::Flux<Evenement>::creer([vie = vie_.temoin(), this, numero, &planificateur] {
        // The end may come from the reader's thread; the subscribers belong to the main thread.
        planificateur.prochainTour([vie, this, numero] { vie.pendant([&] { flux_.erase(numero); }); });
    });
    // Captured by copy under a name of its own: clang 14 (the sanitizer builds) cannot capture a structured binding.
    flux_.emplace(numero, evenement_.connecter([emetteur = emetteur](const Evenement& e) { emetteur.envoyer(e); }));
    return std::move(flux);
}

std::size_t MoteurDeSeance::nombreDAbonnes() const
{
    return evenement_.nombreDeRecepteurs();
}

void MoteurDeSeance::verifierFilPrincipal() const
{
    if (std::this_thread::get_id() == filPrincipal_) return;
    std::fputs("MoteurDeSeance : événement émis hors du fil principal\n", stderr);
    std::abort();
}

void MoteurDeSeance::emettre(const Evenement& evenement)
{
    verifierFilPrincipal();
    evenement_.emettre(evenement);
}

} // namespace Seance
