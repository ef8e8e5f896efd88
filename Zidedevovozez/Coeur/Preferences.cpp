/*
 * Loads a JSON object of settings, turns its keys into typed values with fallbacks, and carries
 * later assignments back to disk through a delayed write. Construction runs `lireMagasin` first,
 * then the reading helpers over `d_`, and gives the settings lambdas that lead to `ecrire`. That
 * method changes `d_` at once and rearms one task ending in `ecrireFichier`; `vider` reaches the
 * same write without the delay. `sale_` ties these together: `ecrire` sets it and a successful
 * file write clears it. A value corrected while being read stays as it was in `d_` until its
 * setting is assigned.
 */
#include "Zidedevovozez/Coeur/Preferences.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"
#include "Fondation/Loc.hpp"
#include "Fondation/MiseDeCote.hpp"
#include "Fondation/Nombres.hpp"

#include <cmath>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;
using Fondation::Json::Valeur;

namespace Zidedevovozez {

namespace {

// -- Reading the store, one rule per kind of setting -------------------------------------------------------------

const Valeur* trouver(const Valeur& d, std::string_view cle)
{
    const auto it = d.find(cle);
    // The pointer aims into `d`, so it must not be kept across a change of the store; the helpers
    // below copy what they need before returning.
    return it == d.end() ? nullptr : &*it;
}

/// A JSON integer (or a number with an exact integral value); anything else is the default.
std::int64_t lireEntier(const Valeur& d, std::string_view cle, std::int64_t parDefaut)
{
    const Valeur* v = trouver(d, cle);
    if (v == nullptr) return parDefaut;
    // A rejected value arrives as an exception; catching it here keeps one bad key from making the
    // construction of all the settings fail.
    try {
        return Fondation::Json::entier(*v, cle);
    } catch (const Fondation::Json::ErreurJson&) {
        return parDefaut;
    }
}

/// Any JSON number (an integer reads as a double too).
double lireDouble(const Valeur& d, std::string_view cle, double parDefaut)
{
    const Valeur* v = trouver(d, cle);
    return v != nullptr && v->is_number() ? v->get<double>() : parDefaut;
}

/// A JSON boolean only.
bool lireBooleen(const Valeur& d, std::string_view cle, bool parDefaut)
{
    const Valeur* v = trouver(d, cle);
    return v != nullptr && v->is_boolean() ? v->get<bool>() : parDefaut;
}

/// The settings store's loose boolean reading: a boolean as it is, a number as "not 0", the texts "YES" and "1"
/// as true; anything else, or nothing, false.
bool lireBooleenSouple(const Valeur& d, std::string_view cle)
{
    const Valeur* v = trouver(d, cle);
    if (v == nullptr) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    // The comparison is exact: "yes" and "true" both read as false.
    if (v->is_string()) return v->get_ref<const std::string&>() == "YES" || v->get_ref<const std::string&>() == "1";
    return false;
}

/// A text, or a number written as text; anything else is the default.
std::string lireTexte(const Valeur& d, std::string_view cle, std::string parDefaut)
{
    const Valeur* v = trouver(d, cle);
    if (v == nullptr) return parDefaut;
    if (v->is_string()) return v->get<std::string>();
    // Integers take their JSON text, so 12 becomes "12"; fractional numbers go through the
    // project's own formatter below. A boolean matches no branch and gives the default.
    if (v->is_number_integer()) return v->dump();
    if (v->is_number_float()) return Fondation::Nombres::formaterExact(v->get<double>());
    return parDefaut;
}

/// An array of texts only; one element of another type discards it all.
std::vector<std::string> lireTextes(const Valeur& d, std::string_view cle, std::vector<std::string> parDefaut)
{
    const Valeur* v = trouver(d, cle);
    if (v == nullptr || !v->is_array()) return parDefaut;
    std::vector<std::string> textes;
    textes.reserve(v->size());
    for (const Valeur& element : *v) {
        // With ["a", 3] the "a" already gathered is dropped too. An empty array is valid and gives
        // an empty list, not the default, so a user who turned every sound off does not get
        // "bruit-rose" back.
        if (!element.is_string()) return parDefaut;
        textes.push_back(element.get<std::string>());
    }
    return textes;
}

/// An object of numbers; one value that is not a number discards it all.
std::map<std::string, double> lireVolumes(const Valeur& d, std::string_view cle)
{
    const Valeur* v = trouver(d, cle);
    if (v == nullptr || !v->is_object()) return {};
    std::map<std::string, double> volumes;
    for (auto it = v->begin(); it != v->end(); ++it) {
        // {"a": 0.5, "b": "x"} therefore reads as empty, without keeping "a".
        if (!it.value().is_number()) return {};
        volumes.emplace(it.key(), it.value().get<double>());
    }
    return volumes;
}

// Two failures end in the default: a value that is not text, and a text that names no case. The
// inner call is qualified to reach the table lookup in `Fondation` and not this function.
template <Fondation::AvecNomsDeCas Enum> Enum lireCas(const Valeur& d, std::string_view cle, Enum parDefaut)
{
    const Valeur* v = trouver(d, cle);
    if (v == nullptr || !v->is_string()) return parDefaut;
    return Fondation::lireCas<Enum>(v->get_ref<const std::string&>()).value_or(parDefaut);
}

Valeur enJson(const std::map<std::string, double>& volumes)
{
    // Starting from an explicit object makes an empty map come out as {} and not as null.
    Valeur objet = Valeur::object();
    for (const auto& [id, volume] : volumes)
        objet[id] = volume;
    return objet;
}

} // namespace

// -- Cases -----------------------------------------------------------------------------------------------------------

std::string titre(Preferences::Facon facon)
{
    switch (facon) {
    case Preferences::Facon::pomodoro:
        return Fondation::Loc::texte("Pomodoro");
    case Preferences::Facon::libre:
        return Fondation::Loc::texte("Durée libre");
    case Preferences::Facon::sansFin:
        return Fondation::Loc::texte("Sans fin");
    }
    // Reached only by a value outside the three cases, which gets an empty title.
    return {};
}

std::string titre(Preferences::Emplacement emplacement)
{
    switch (emplacement) {
    case Preferences::Emplacement::automatique:
        return Fondation::Loc::texte("Automatique");
    case Preferences::Emplacement::encoche:
        return Fondation::Loc::texte("Encoche");
    case Preferences::Emplacement::fenetre:
        return Fondation::Loc::texte("Fenêtre");
    }
    return {};
}

// -- The settings ----------------------------------------------------------------------------------------------------

Preferences::Preferences(fs::path dossier, Fondation::Planificateur& planificateur)
    : chemin_(std::move(dossier) / nomFichier), planificateur_(planificateur),
      d_(lireMagasin(chemin_, ecritureInterdite_)),
      facon(lireCas(d_, "facon", Facon::pomodoro),
            [this](const Facon& v) { ecrire("facon", Fondation::Json::valeur(v)); }),
      minutesTravail(bornesMinutesTravail.borner(lireEntier(d_, "minutesTravail", 25)),
                     [this](const std::int64_t& v) { ecrire("minutesTravail", v); }),
      minutesPauseCourte(bornesMinutesPauseCourte.borner(lireEntier(d_, "minutesPauseCourte", 5)),
                         [this](const std::int64_t& v) { ecrire("minutesPauseCourte", v); }),
      minutesPauseLongue(bornesMinutesPauseLongue.borner(lireEntier(d_, "minutesPauseLongue", 15)),
                         [this](const std::int64_t& v) { ecrire("minutesPauseLongue", v); }),
      cycles(bornesCycles.borner(lireEntier(d_, "cycles", 4)), [this](const std::int64_t& v) { ecrire("cycles", v); }),
      minutesLibre(bornesMinutesLibre.borner(lireEntier(d_, "minutesLibre", 45)),
                   [this](const std::int64_t& v) { ecrire("minutesLibre", v); }),
      sonsActifs(lireTextes(d_, "sonsActifs", {"bruit-rose"}),
                 [this](const std::vector<std::string>& v) { ecrire("sonsActifs", v); }),
      volumes(lireVolumes(d_, "volumes"),
              [this](const std::map<std::string, double>& v) { ecrire("volumes", enJson(v)); }),
      volumeGeneral(lireDouble(d_, "volumeGeneral", 0.8), [this](const double& v) { ecrire("volumeGeneral", v); }),
      sonVivant(lireBooleen(d_, "sonVivant", true), [this](const bool& v) { ecrire("sonVivant", v); }),
      appsDistrayantes(lireTextes(d_, "appsDistrayantes", {}),
                       [this](const std::vector<std::string>& v) { ecrire("appsDistrayantes", v); }),
      demanderSiSur(lireBooleen(d_, "demanderSiSur", true), [this](const bool& v) { ecrire("demanderSiSur", v); }),
      couperNotifications(lireBooleenSouple(d_, "couperNotifications"),
                          [this](const bool& v) { ecrire("couperNotifications", v); }),
      raccourciDebut(lireTexte(d_, "raccourciDebut", Fondation::Loc::texte("Zidedevovozez début")),
                     [this](const std::string& v) { ecrire("raccourciDebut", v); }),
      raccourciFin(lireTexte(d_, "raccourciFin", Fondation::Loc::texte("Zidedevovozez fin")),
                   [this](const std::string& v) { ecrire("raccourciFin", v); }),
      emplacement(lireCas(d_, "emplacement", Emplacement::automatique),
                  [this](const Emplacement& v) { ecrire("emplacement", Fondation::Json::valeur(v)); }),
      mascotteToujours(lireBooleenSouple(d_, "mascotteToujours"),
                       [this](const bool& v) { ecrire("mascotteToujours", v); }),
      heureDeBascule(lireEntier(d_, "heureDeBascule", 4),
                     [this](const std::int64_t& v) { ecrire("heureDeBascule", v); })
{}

// Runs while the members are still alive: `vider` cancels the task that captured `this`, then
// writes what the delay was holding back.
Preferences::~Preferences()
{
    vider();
}

Preferences& Preferences::partage(Fondation::Planificateur& planificateur)
{
    // A function-local static is built once and destroyed at normal process exit, so the
    // destructor's last write happens then; the scheduler given at the first call must still exist
    // at that point.
    static Preferences instance(Fondation::dossierConfiguration(), planificateur);
    return instance;
}

// Called while `d_` is being initialised, with a reference to `ecritureInterdite_`. That flag must
// stay declared before `d_`: declared after it, its own initialiser would run later and wipe out a
// true set here.
Valeur Preferences::lireMagasin(const fs::path& chemin, bool& ecritureInterdite)
{
    std::string contenu;
    const std::error_code erreur = Fondation::lireFichier(chemin, contenu);
    // A first run is not a damaged store: nothing is set aside and writing stays allowed.
    if (erreur == std::errc::no_such_file_or_directory) return Valeur::object();
    if (!erreur) {
        try {
            Valeur d = Fondation::Json::analyser(contenu);
            // Valid JSON with another root, such as [1, 2], falls through to the same treatment as
            // a parse error or a failed read.
            if (d.is_object()) return d;
        } catch (const Fondation::Json::ErreurJson&) {
        }
    }
    // Set aside now, before any assignment writes a store that holds only the new key.
    if (Fondation::mettreDeCote(chemin, extensionIllisible)) ecritureInterdite = true;
    return Valeur::object();
}

void Preferences::ecrire(std::string_view cle, Valeur valeur)
{
    // Replaces or adds this key alone, which is how unknown keys survive. Memory is up to date
    // before `Preference` notifies its observers, so one that reads `d()` finds the new value.
    d_[std::string(cle)] = std::move(valeur);
    sale_ = true;
    // Cancelling restarts the delay: assignments at 0, 0.1 and 0.2 s lead to one write at about
    // 0.45 s. Assigning an equal value also comes through here and rearms the write.
    ecritureEnAttente_.annuler();
    // The preferences cancel this before they go, so `this` is alive whenever it runs.
    ecritureEnAttente_ = planificateur_.apres(delaiEcriture, [this] { ecrireFichier(); });
}

std::optional<Fondation::Rectangle> Preferences::cadreMemorise(std::string_view nom) const
{
    const Valeur* v = trouver(d_, std::string("cadre ") + std::string(nom));
    if (v == nullptr || !v->is_array() || v->size() != 4) return std::nullopt;
    double n[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!(*v)[i].is_number()) return std::nullopt;
        n[i] = (*v)[i].get<double>();
        // `memoriserCadre` stores what it is given unchecked, so a non-finite number can sit in
        // the memory store; it is refused here.
        if (!std::isfinite(n[i])) return std::nullopt;
    }
    // Only the size must be positive; the origin may be negative. [-200, 40, 300, 180] is
    // accepted, [0, 0, 300, 0] gives none.
    if (!(n[2] > 0) || !(n[3] > 0)) return std::nullopt;
    return Fondation::Rectangle{n[0], n[1], n[2], n[3]};
}

void Preferences::memoriserCadre(std::string_view nom, const Fondation::Rectangle& cadre)
{
    // The prefix and the order of the four numbers must match what `cadreMemorise` reads back.
    ecrire(std::string("cadre ") + std::string(nom), Valeur::array({cadre.x, cadre.y, cadre.largeur, cadre.hauteur}));
}

void Preferences::vider()
{
    // Cancelled first, so that the task cannot write a second time later. With nothing changed
    // since the last successful write, the call leaves the file alone.
    ecritureEnAttente_.annuler();
    if (sale_) ecrireFichier();
}

void Preferences::ecrireFichier()
{
    // Returns with `sale_` still set: settings go on changing in memory while the file that could
    // not be set aside stays untouched.
    if (ecritureInterdite_) return;
    std::string texte;
    // The whole text is built before the disk is touched, so a serialisation error cannot leave a
    // partial file.
    try {
        texte = Fondation::Json::ecrire(d_);
    } catch (const Fondation::Json::ErreurJson&) {
        // A value that cannot be written (not a number) is no reason to crash: the file keeps what it had.
        return;
    }
    // A failure shows in the write just below.
    (void)Fondation::creerDossierPrive(chemin_.parent_path());
    // A failed write leaves the store marked, so that the next assignment or `vider()` tries again.
    if (!Fondation::ecrireFichierAtomique(chemin_, texte)) sale_ = false;
}

} // namespace Zidedevovozez
