#include "Seance/Journal.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"
#include "Fondation/Json.hpp"
#include "Fondation/MiseDeCote.hpp"
#include "Fondation/Texte.hpp"
#include "Seance/ErreurDeSeance.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_set>

namespace Seance {

namespace fs = std::filesystem;
namespace Json = Fondation::Json;

namespace {

constexpr int versionDesFichiers = 1;
// Far above a year of sessions in one day; a file past it is no journal file and is not read into memory.
constexpr std::size_t tailleMaximaleDesFichiers = 16 * 1024 * 1024;

std::string formater(DateCivile d)
{
    return fmt::format("{:04d}-{:02d}-{:02d}", d.annee, d.mois, d.jour);
}

// A day file's name: "YYYY-MM-DD.json".
bool estNomDeJournee(const std::string& nom)
{
    if (nom.size() != 15 || nom.substr(10) != ".json") return false;
    for (std::size_t i = 0; i < 10; ++i) {
        const bool tiret = i == 4 || i == 7;
        if (tiret ? nom[i] != '-' : (nom[i] < '0' || nom[i] > '9')) return false;
    }
    return true;
}

// Reads and decodes a whole file. Gives the record, or the French description of what went wrong; a missing
// file gives neither.
template <class Fichier> struct Lecture
{
    std::optional<Fichier> fichier;
    std::optional<std::string> erreur;
};

template <class Fichier> Lecture<Fichier> lire(const fs::path& chemin)
{
    std::string contenu;
    if (std::error_code e = Fondation::lireFichier(chemin, contenu, tailleMaximaleDesFichiers)) {
        // A path through a regular file names no file either.
        if (e == std::errc::no_such_file_or_directory || e == std::errc::not_a_directory) return {};
        return {std::nullopt, Fondation::descriptionErreur(e)};
    }
    try {
        return {Fichier::depuisJson(Json::analyser(contenu)), std::nullopt};
    } catch (const std::exception& e) {
        // Json::ErreurJson carries a French description; nothing else is expected from a decoder.
        return {std::nullopt, std::string(e.what())};
    }
}

} // namespace

// -- File records -------------------------------------------------------------------------------------------

Journal::FichierJournee Journal::FichierJournee::depuisJson(const Json::Valeur& v)
{
    const Json::Valeur& o = Json::objet(v, "journée");
    FichierJournee f;
    f.version = Json::lireEntier(o, "version");
    f.journee = Json::lireTexte(o, "journee");
    f.seances = Json::lireTableau(o, "seances", Bilan::depuisJson);
    if (Json::optionnel(o, "pensees") != nullptr) f.pensees = Json::lireTableau(o, "pensees", Pensee::depuisJson);
    return f;
}

Journal::FichierEnCours Journal::FichierEnCours::depuisJson(const Json::Valeur& v)
{
    const Json::Valeur& o = Json::objet(v, "séance en cours");
    FichierEnCours f;
    f.version = Json::lireEntier(o, "version");
    f.seance = SeanceEnCours::depuisJson(Json::requis(o, "seance"));
    return f;
}

Json::Valeur versJson(const Journal::FichierJournee& fichier)
{
    Json::Valeur o = Json::Valeur::object();
    o["version"] = fichier.version;
    o["journee"] = fichier.journee;
    Json::Valeur seances = Json::Valeur::array();
    for (const Bilan& b : fichier.seances)
        seances.push_back(versJson(b));
    o["seances"] = std::move(seances);
    if (!fichier.pensees.empty()) {
        Json::Valeur pensees = Json::Valeur::array();
        for (const Pensee& p : fichier.pensees)
            pensees.push_back(versJson(p));
        o["pensees"] = std::move(pensees);
    }
    return o;
}

Json::Valeur versJson(const Journal::FichierEnCours& fichier)
{
    Json::Valeur o = Json::Valeur::object();
    o["version"] = fichier.version;
    o["seance"] = versJson(fichier.seance);
    return o;
}

// -- Construction -------------------------------------------------------------------------------------------

fs::path Journal::dossierParDefaut()
{
    return Fondation::dossierDonnees();
}

Journal::Journal(fs::path dossier, std::shared_ptr<Fondation::Horloge> horloge, int heureDeBascule,
                 Calendrier calendrier)
    : dossier_(std::move(dossier)), heureDeBascule_(std::clamp(heureDeBascule, 0, 23)), horloge_(std::move(horloge)),
      calendrier_(calendrier)
{
    charger();
}

// -- Journal days -------------------------------------------------------------------------------------------

DateCivile Journal::dateDeJournee(Fondation::Instant pour) const
{
    // The day is named after the date on which it began: the roll-over hour of the instant's own date when
    // that is already past, else the one of the date before.
    const DateCivile date = calendrier_.date(pour);
    if (calendrier_.instant(date, heureDeBascule()) <= pour) return date;
    return Calendrier::ajouterJours(date, -1);
}

Fondation::Instant Journal::debutDeJournee(Fondation::Instant pour) const
{
    return calendrier_.instant(dateDeJournee(pour), heureDeBascule());
}

std::string Journal::identifiant(Fondation::Instant pour) const
{
    return formater(dateDeJournee(pour));
}

Fondation::Instant Journal::debutDeJourneeSuivante(Fondation::Instant apres) const
{
    // The roll-over hour of the next date, not the day's start moved by 24 h: on a daylight-saving date the
    // start may have been pushed out of a skipped hour that the next date has.
    return calendrier_.instant(Calendrier::ajouterJours(dateDeJournee(apres), 1), heureDeBascule());
}

// -- Loading ------------------------------------------------------------------------------------------------

void Journal::charger()
{
    // The whole day is in place before anyone hears of it: a receiver of the new day sees its lists.
    const bool nouvelleJournee = journee_.stocker(identifiant(horloge_->maintenant()));
    FichierJournee fichier;
    if (const auto enAttente = joursEnAttente_.find(journee()); enAttente != joursEnAttente_.end()) {
        // What could not be written is newer than what the file holds.
        fichier = enAttente->second;
    } else {
        const fs::path chemin = cheminJournee(journee());
        Lecture<FichierJournee> lecture = lire<FichierJournee>(chemin);
        if (lecture.erreur) mettreDeCote(chemin, *lecture.erreur);
        if (lecture.fichier) fichier = std::move(*lecture.fichier);
    }
    const bool nouvellesSeances = seancesDuJour_.stocker(std::move(fichier.seances));
    const bool nouvellesPensees = penseesHorsSeance_.stocker(std::move(fichier.pensees));
    if (nouvelleJournee) journee_.notifier();
    if (nouvellesSeances) seancesDuJour_.notifier();
    if (nouvellesPensees) penseesHorsSeance_.notifier();
}

bool Journal::basculerSiNecessaire()
{
    if (identifiant(horloge_->maintenant()) == journee()) return false;
    charger();
    return true;
}

void Journal::reglerHeureDeBascule(int heure)
{
    heureDeBascule_.modifier(std::clamp(heure, 0, 23));
    charger();
}

// -- Changes of the day -------------------------------------------------------------------------------------

// Each change of the day first checks the roll-over: work done after it lands in the new day even when the
// engine's tick has not noticed it yet. Then it is stored, written, and only then announced.

void Journal::enregistrer(Bilan bilan)
{
    basculerSiNecessaire();
    bilan.journee = journee();
    // A figure that is not a number could never be written, and would keep the whole day from being saved.
    seancesDuJour_.stockerEnPlace([&](std::vector<Bilan>& seances) { seances.push_back(bilan.enNombresFinis()); });
    sauvegarder();
    seancesDuJour_.notifier();
}

void Journal::noterPenseesHorsSeance(const std::vector<Pensee>& pensees)
{
    if (pensees.empty()) return;
    basculerSiNecessaire();
    penseesHorsSeance_.stockerEnPlace(
        [&](std::vector<Pensee>& liste) { liste.insert(liste.end(), pensees.begin(), pensees.end()); });
    sauvegarder();
    penseesHorsSeance_.notifier();
}

void Journal::modifierCeQueJaiFait(std::string_view texte, const Fondation::Uuid& pour)
{
    basculerSiNecessaire();
    const auto& seances = seancesDuJour();
    const auto trouvee = std::find_if(seances.begin(), seances.end(), [&](const Bilan& b) { return b.id == pour; });
    if (trouvee == seances.end()) throw ErreurDeSeance::seanceIntrouvable();
    const auto rang = static_cast<std::size_t>(trouvee - seances.begin());
    std::string rogne = Fondation::Texte::rogner(texte);
    std::optional<std::string> ligne = rogne.empty() ? std::nullopt : std::optional<std::string>(std::move(rogne));
    seancesDuJour_.stockerEnPlace([&](std::vector<Bilan>& liste) { liste[rang].ceQueJaiFait = std::move(ligne); });
    sauvegarder();
    seancesDuJour_.notifier();
}

void Journal::sauvegarder()
{
    FichierJournee fichier;
    fichier.version = versionDesFichiers;
    fichier.journee = journee();
    fichier.seances = seancesDuJour();
    fichier.pensees = penseesHorsSeance();
    ecrire(fichier, cheminJournee(journee()));
}

void Journal::reessayerLesEcritures()
{
    // A write that goes through calls this again: once is enough.
    if (enReessai_) return;
    enReessai_ = true;
    // A copy: each write takes its day out of the list, or puts it back.
    const auto jours = joursEnAttente_;
    for (const auto& [id, fichier] : jours)
        ecrire(fichier, cheminJournee(id));
    if (seanceEnCoursEnAttente_) {
        // A session whose end the days now hold needs no file: the next launch would only delete it.
        if (joursEnAttente_.empty() && estDejaEnregistree(seanceEnCoursEnAttente_->seance))
            effacerSeanceEnCours();
        else
            ecrire(FichierEnCours(*seanceEnCoursEnAttente_), cheminSeanceEnCours());
    }
    enReessai_ = false;
}

// -- The running session ------------------------------------------------------------------------------------

std::optional<SeanceEnCours> Journal::lireSeanceEnCours()
{
    const fs::path chemin = cheminSeanceEnCours();
    Lecture<FichierEnCours> lecture = lire<FichierEnCours>(chemin);
    if (lecture.erreur) {
        mettreDeCote(chemin, *lecture.erreur);
        return std::nullopt;
    }
    if (!lecture.fichier) return std::nullopt;
    // The decoder refuses a record without a slice or with an invalid mode: it could not run.
    SeanceEnCours& seance = lecture.fichier->seance;
    // Ending a session writes its summary first and deletes this file second; a stop between the two leaves
    // both, and restoring the session would record it twice.
    if (estDejaEnregistree(seance)) {
        effacerSeanceEnCours();
        return std::nullopt;
    }
    return std::move(seance);
}

bool Journal::estDejaEnregistree(const SeanceEnCours& seance)
{
    std::unordered_set<Fondation::Uuid> pensees;
    for (const Pensee& p : seance.pensees)
        pensees.insert(p.id);
    auto contient = [&](const std::vector<Bilan>& seances, const std::vector<Pensee>& horsSeance) {
        for (const Bilan& b : seances)
            if (b.id == seance.id) return true;
        for (const Pensee& p : horsSeance)
            if (pensees.contains(p.id)) return true;
        return false;
    };
    if (contient(seancesDuJour(), penseesHorsSeance())) return true;

    // The end may have been recorded in an earlier day than the loaded one (the program restarted days later),
    // but never before the day the session began. One day of margin covers a roll-over hour changed since.
    const std::string premierJour = formater(Calendrier::ajouterJours(dateDeJournee(seance.debut), -1)) + ".json";
    // Stepped with error codes: the range-for's increment would throw on a read error in the middle of the
    // listing, at launch.
    std::error_code e;
    for (fs::directory_iterator it(dossier_ / nomDossierJournees, e), fin; !e && it != fin; it.increment(e)) {
        const std::string nom = it->path().filename().string();
        if (!estNomDeJournee(nom) || nom < premierJour || nom == journee() + ".json") continue;
        Lecture<FichierJournee> lecture = lire<FichierJournee>(it->path());
        if (lecture.fichier && contient(lecture.fichier->seances, lecture.fichier->pensees)) return true;
    }
    return false;
}

void Journal::ecrireSeanceEnCours(const SeanceEnCours& seance)
{
    ecrire(FichierEnCours{versionDesFichiers, seance}, cheminSeanceEnCours());
}

void Journal::effacerSeanceEnCours()
{
    // The session is over: its file is wanted no more, whether it could be written or not.
    if (seanceEnCoursEnAttente_) {
        seanceEnCoursEnAttente_.reset();
        actualiserEcritureEnEchec();
    }
    // An unreadable file that could not be set aside is kept, as it is.
    if (nonMisDeCote_.contains(cheminSeanceEnCours())) return;
    std::error_code e;
    fs::remove(cheminSeanceEnCours(), e);
    // A path through a regular file names no file either: there was nothing to remove.
    if (e && e != std::errc::not_a_directory)
        erreurDisque_.modifier("Effacement de la séance en cours impossible : " + Fondation::descriptionErreur(e));
}

// -- Files --------------------------------------------------------------------------------------------------

void Journal::ecrire(const FichierJournee& fichier, const fs::path& vers)
{
    const std::optional<std::string> raison = ecrireJson(versJson(fichier), vers);
    // Kept until a write goes through: the next change of the day, a later write of any file, or the quit.
    if (raison)
        joursEnAttente_.insert_or_assign(fichier.journee, fichier);
    else
        joursEnAttente_.erase(fichier.journee);
    rendreCompte(vers, raison);
}

void Journal::ecrire(const FichierEnCours& fichier, const fs::path& vers)
{
    const std::optional<std::string> raison = ecrireJson(versJson(fichier), vers);
    if (raison)
        seanceEnCoursEnAttente_ = fichier;
    else
        seanceEnCoursEnAttente_.reset();
    rendreCompte(vers, raison);
}

std::optional<std::string> Journal::ecrireJson(const Json::Valeur& contenu, const fs::path& vers)
{
    if (auto raison = libererPour(vers)) return raison;
    std::error_code e;
    if (vers.has_parent_path()) e = Fondation::creerDossierPrive(vers.parent_path());
    if (e) return Fondation::descriptionErreur(e);
    std::string texte;
    try {
        texte = Json::ecrire(contenu);
    } catch (const std::exception& erreur) {
        return erreur.what();
    }
    if ((e = Fondation::ecrireFichierAtomique(vers, texte))) return Fondation::descriptionErreur(e);
    return std::nullopt;
}

void Journal::rendreCompte(const fs::path& vers, const std::optional<std::string>& raison)
{
    if (raison) derniereRaison_ = *raison;
    actualiserEcritureEnEchec();
    if (raison) {
        erreurDisque_.modifier(std::string(debutEchecEcriture) + vers.filename().string() + " impossible : " + *raison);
        return;
    }
    erreurDisque_.modifier(std::nullopt);
    // The disk takes writes again: the days kept need wait no longer.
    reessayerLesEcritures();
}

void Journal::actualiserEcritureEnEchec()
{
    const bool enAttente = seanceEnCoursEnAttente_.has_value() || !joursEnAttente_.empty();
    ecritureEnEchec_.modifier(enAttente ? std::optional<std::string>(derniereRaison_) : std::nullopt);
}

void Journal::mettreDeCote(const fs::path& chemin, std::string_view erreur)
{
    const std::string nom = chemin.filename().string();
    if (const std::error_code e = Fondation::mettreDeCote(chemin, extensionIllisible)) {
        // Left in place, it must survive: no save may write over it until it has been set aside.
        nonMisDeCote_.insert(chemin);
        erreurDisque_.modifier(nom + " illisible, n'a pas pu être mis de côté (" + Fondation::descriptionErreur(e) +
                               ") : " + std::string(erreur));
        return;
    }
    nonMisDeCote_.erase(chemin);
    erreurDisque_.modifier(nom + " illisible, mis de côté : " + std::string(erreur));
}

std::optional<std::string> Journal::libererPour(const fs::path& vers)
{
    if (!nonMisDeCote_.contains(vers)) return std::nullopt;
    if (const std::error_code e = Fondation::mettreDeCote(vers, extensionIllisible))
        return "le fichier illisible de ce nom n'a pas pu être mis de côté (" + Fondation::descriptionErreur(e) + ")";
    nonMisDeCote_.erase(vers);
    return std::nullopt;
}

fs::path Journal::cheminSeanceEnCours() const
{
    return dossier_ / nomSeanceEnCours;
}

fs::path Journal::cheminJournee(std::string_view journee) const
{
    return dossier_ / nomDossierJournees / (std::string(journee) + ".json");
}

} // namespace Seance
