#pragma once

#include "Fondation/Horloge.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/Signal.hpp"
#include "Fondation/Uuid.hpp"
#include "Fondation/ValeurJson.hpp"
#include "Seance/Bilan.hpp"
#include "Seance/Calendrier.hpp"
#include "Seance/Pensee.hpp"
#include "Seance/SeanceEnCours.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Seance {

/// The user's history on disk: one JSON file per journal day (the summaries of that day's sessions and the
/// thoughts noted outside any session) and one file for the running session, so that it survives a restart.
///
/// A journal day begins at the roll-over hour in the user's time zone, so that work after midnight still counts
/// for the evening before; it is named after the date on which it began (YYYY-MM-DD).
///
/// Every change is stored, written to disk, and only then announced, so that a receiver meets the journal and
/// its files in agreement. Disk problems never throw: they leave a French message in `erreurDisque`, cleared by
/// the next successful write. Main thread only; no lock.
class Journal
{
public:
    /// A day file: "journees/YYYY-MM-DD.json".
    struct FichierJournee
    {
        /// Always written as 1; required when read, its value not examined.
        std::int64_t version = 1;
        /// The day's identifier; required when read, its value not examined (the file's name decides).
        std::string journee;
        std::vector<Bilan> seances;
        /// Loose thoughts; the key is left out when there are none.
        std::vector<Pensee> pensees;

        /// Throws `Fondation::Json::ErreurJson`.
        static FichierJournee depuisJson(const Fondation::Json::Valeur& v);

        friend bool operator==(const FichierJournee&, const FichierJournee&) = default;
    };

    /// The running-session file "seance-en-cours.json".
    struct FichierEnCours
    {
        /// Always written as 1; required when read, its value not examined.
        std::int64_t version = 1;
        SeanceEnCours seance;

        /// Throws `Fondation::Json::ErreurJson`.
        static FichierEnCours depuisJson(const Fondation::Json::Valeur& v);

        friend bool operator==(const FichierEnCours&, const FichierEnCours&) = default;
    };

    static constexpr std::string_view nomSeanceEnCours = "seance-en-cours.json";
    static constexpr std::string_view nomDossierJournees = "journees";
    static constexpr std::string_view extensionIllisible = ".illisible";
    /// How `erreurDisque` begins for a write that failed: "Écriture de <file> impossible : <raison>".
    static constexpr std::string_view debutEchecEcriture = "Écriture de ";

    /// The application's journal folder: the application's data folder ("$XDG_DATA_HOME/Zidedevovozez", by
    /// default "~/.local/share/Zidedevovozez").
    static std::filesystem::path dossierParDefaut();

    /// Clamps the hour to 0...23 and loads the current journal day (the clock's date). Writes nothing: the
    /// folder is made by the first write.
    Journal(std::filesystem::path dossier, std::shared_ptr<Fondation::Horloge> horloge, int heureDeBascule,
            Calendrier calendrier = Calendrier::utilisateur());
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // -- Readings -------------------------------------------------------------------------------------------

    const std::filesystem::path& dossier() const { return dossier_; }
    const std::shared_ptr<Fondation::Horloge>& horloge() const { return horloge_; }
    const Calendrier& calendrier() const { return calendrier_; }

    /// Roll-over hour of the journal day, 0...23.
    int heureDeBascule() const { return heureDeBascule_.valeur(); }
    /// YYYY-MM-DD of the loaded journal day.
    const std::string& journee() const { return journee_.valeur(); }
    /// Summaries of the loaded day, in recording order.
    const std::vector<Bilan>& seancesDuJour() const { return seancesDuJour_.valeur(); }
    /// Thoughts of the loaded day noted outside any recorded session, in order.
    const std::vector<Pensee>& penseesHorsSeance() const { return penseesHorsSeance_.valeur(); }
    /// French message of the last disk problem; absent when the last write succeeded.
    const std::optional<std::string>& erreurDisque() const { return erreurDisque_.valeur(); }
    /// Why what the journal holds is not all on disk: the French description of the error ("Plus de place sur le
    /// disque"...) of the last failed write of the running session or of a day that has not been written since;
    /// absent when everything is written. The journal keeps what it could not write and writes it again.
    const std::optional<std::string>& ecritureEnEchec() const { return ecritureEnEchec_.valeur(); }

    // Each signal carries the new value. Loads notify only on a real change; appends and edits always do, once
    // the day file is written.
    const Fondation::Signal<const int&>& changementHeureDeBascule() const { return heureDeBascule_.changement; }
    const Fondation::Signal<const std::string&>& changementJournee() const { return journee_.changement; }
    const Fondation::Signal<const std::vector<Bilan>&>& changementSeancesDuJour() const
    {
        return seancesDuJour_.changement;
    }
    const Fondation::Signal<const std::vector<Pensee>&>& changementPenseesHorsSeance() const
    {
        return penseesHorsSeance_.changement;
    }
    const Fondation::Signal<const std::optional<std::string>&>& changementErreurDisque() const
    {
        return erreurDisque_.changement;
    }
    /// Told before `erreurDisque` of the same write.
    const Fondation::Signal<const std::optional<std::string>&>& changementEcritureEnEchec() const
    {
        return ecritureEnEchec_.changement;
    }

    // -- Journal days ---------------------------------------------------------------------------------------

    /// The instant at which the journal day containing `pour` began: the roll-over hour on that day's date
    /// (a skipped hour gives the next existing time, a repeated one its first occurrence).
    Fondation::Instant debutDeJournee(Fondation::Instant pour) const;
    /// YYYY-MM-DD of the journal day containing `pour`: the date on which it began.
    std::string identifiant(Fondation::Instant pour) const;
    /// The start of the journal day after the one containing `apres`.
    Fondation::Instant debutDeJourneeSuivante(Fondation::Instant apres) const;

    // -- Operations -----------------------------------------------------------------------------------------

    /// Loads the journal day of the clock's current instant; an unreadable file is set aside.
    void charger();
    /// Loads the current journal day when the clock has left the loaded one; true when it did.
    bool basculerSiNecessaire();
    /// Clamps and stores the hour, then always reloads the current day.
    void reglerHeureDeBascule(int heure);

    /// Records a summary in the current journal day (stamping its `journee`, its figures made finite) and saves
    /// the day.
    void enregistrer(Bilan bilan);
    /// Appends thoughts to the day's loose thoughts and saves; an empty list does nothing at all.
    void noterPenseesHorsSeance(const std::vector<Pensee>& pensees);
    /// Sets (trimmed) or clears (empty once trimmed) the line on what was done of one of the day's summaries,
    /// and saves. Throws `ErreurDeSeance::seanceIntrouvable()` when no summary of the day bears `pour`.
    void modifierCeQueJaiFait(std::string_view texte, const Fondation::Uuid& pour);
    /// Writes the current day file.
    void sauvegarder();
    /// Writes again what could not be written: the running session's file, and every day whose write failed (a
    /// day left since is kept in memory until it is written). Each successful write does it too; the application
    /// calls it as it quits, so that the day is saved as soon as the disk takes it again.
    void reessayerLesEcritures();

    /// The session that was running when the program stopped, or nothing. An unreadable file, or one that
    /// holds no slice or an invalid mode, is set aside. A file whose session is already recorded (its summary
    /// in a day file, or its thoughts among the loose ones after a false start) is left over from an end that
    /// was cut short: it is deleted and nothing is restored.
    std::optional<SeanceEnCours> lireSeanceEnCours();
    /// Writes the running-session file atomically (version 1), creating the folder on the way.
    void ecrireSeanceEnCours(const SeanceEnCours& seance);
    /// Deletes the running-session file; a missing file (or a path through a file) is no error.
    void effacerSeanceEnCours();

private:
    /// Writes a record atomically, creating the folders on the way.
    void ecrire(const FichierJournee& fichier, const std::filesystem::path& vers);
    void ecrire(const FichierEnCours& fichier, const std::filesystem::path& vers);
    /// Moves an unreadable file aside as "<name>.illisible" (".illisible.2", ".3"... when taken, so that no
    /// earlier copy is lost; copied when it cannot be moved) and reports it in `erreurDisque`. A file that can be
    /// neither moved nor copied is reported as such and protected: no write replaces it until it is set aside.
    void mettreDeCote(const std::filesystem::path& chemin, std::string_view erreur);
    /// Why `vers` may not be written: an unreadable file there still cannot be set aside; nothing otherwise.
    std::optional<std::string> libererPour(const std::filesystem::path& vers);
    /// "<dossier>/seance-en-cours.json".
    std::filesystem::path cheminSeanceEnCours() const;
    /// "<dossier>/journees/<journee>.json".
    std::filesystem::path cheminJournee(std::string_view journee) const;

    DateCivile dateDeJournee(Fondation::Instant pour) const;
    /// Writes `contenu` to `vers`; why it failed, nothing on success.
    std::optional<std::string> ecrireJson(const Fondation::Json::Valeur& contenu, const std::filesystem::path& vers);
    /// Reports a write of `vers`: `ecritureEnEchec`, then `erreurDisque`; after a success, the days kept are
    /// written again.
    void rendreCompte(const std::filesystem::path& vers, const std::optional<std::string>& raison);
    /// `ecritureEnEchec` from what is still unwritten.
    void actualiserEcritureEnEchec();
    bool estDejaEnregistree(const SeanceEnCours& seance);

    std::filesystem::path dossier_;
    Fondation::Observable<int> heureDeBascule_;
    Fondation::Observable<std::string> journee_;
    Fondation::Observable<std::vector<Bilan>> seancesDuJour_;
    Fondation::Observable<std::vector<Pensee>> penseesHorsSeance_;
    Fondation::Observable<std::optional<std::string>> erreurDisque_;
    Fondation::Observable<std::optional<std::string>> ecritureEnEchec_;
    std::shared_ptr<Fondation::Horloge> horloge_;
    Calendrier calendrier_;
    /// Unreadable files left where they were, that no write may replace.
    std::set<std::filesystem::path> nonMisDeCote_;
    /// The days whose last write failed, by identifier, as they stood then.
    std::map<std::string, FichierJournee> joursEnAttente_;
    /// The running session as its file could not be written last time, while that session runs.
    std::optional<FichierEnCours> seanceEnCoursEnAttente_;
    /// Why the last write that failed did.
    std::string derniereRaison_;
    bool enReessai_ = false;
};

Fondation::Json::Valeur versJson(const Journal::FichierJournee& fichier);
Fondation::Json::Valeur versJson(const Journal::FichierEnCours& fichier);

} // namespace Seance
