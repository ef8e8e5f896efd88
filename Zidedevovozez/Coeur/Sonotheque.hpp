#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Fondation/Vie.hpp"
#include "Sons/AmbianceChargee.hpp"
#include "Sons/CatalogueAmbiances.hpp"
#include "Sons/CouleurBruit.hpp"
#include "Sons/DescriptionAmbiance.hpp"
#include "Sons/IdentifiantSon.hpp"
#include "Sons/Melangeur.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

/// The application's front to the sound engine: the catalogue of proposed sounds (three noises, then the shipped
/// ambiences), the user's active sounds and their volumes (kept in the preferences), and the one mixer, which it
/// keeps in step with the active sounds. Ambiences are loaded on demand and kept once loaded.
///
/// Main thread only. A synchronisation waits only while an ambience loads; several may interleave, and each
/// checks again, before it adds a sound, that the sound is still wanted and not yet playing.
class Sonotheque
{
public:
    /// A sound the interface proposes. Exactly one of `bruit` and `description` is set.
    struct SonPropose
    {
        /// Its key in `sonsActifs`, `volumes`, `charges` and `dansLeMelange`.
        std::string id;
        /// The French title shown to the user.
        std::string titre;
        /// The colour of a generated noise.
        std::optional<Sons::CouleurBruit> bruit;
        /// The description of an ambience.
        std::optional<Sons::DescriptionAmbiance> description;

        friend bool operator==(const SonPropose&, const SonPropose&) = default;
    };

    /// The proposed ambiences, in the order of the catalogue; those the resources lack are left out.
    static constexpr std::array<std::string_view, 15> ordreAmbiances{
        "pluie-legere", "pluie-toit", "orage", "ocean", "ruisseau",     "cascade", "vent-arbres", "foret-jour",
        "nuit-ete",     "feu",        "cafe",  "train", "bibliotheque", "avion",   "ventilateur"};

    /// The French title of a proposed ambience (the key of its localised title); the id itself for any other.
    static std::string_view titreAmbiance(std::string_view id);

    /// Volume of a sound that has none stored.
    static constexpr double volumeParDefaut = 0.7;
    /// Fades, in seconds: a sound added or removed, the session sounds' start, listening outside a session
    /// switched on and off.
    static constexpr double fonduAjout = 2.0;
    static constexpr double fonduRetrait = 2.0;
    static constexpr double fonduSeance = 5.0;
    static constexpr double fonduEcoute = 1.5;
    static constexpr double fonduFinEcoute = 1.0;

    /// Makes the mixer, at the first synchronisation; a failure is thrown (or nothing returned) and tried again
    /// at the next one.
    using FabriqueMelangeur = std::function<std::unique_ptr<Sons::Melangeur>()>;
    /// Loads an ambience in the background and hands the outcome to the callback on the main thread.
    using Chargeur = std::function<void(Sons::DescriptionAmbiance,
                                        std::function<void(Sons::CatalogueAmbiances::ResultatChargement)>)>;

    /// Builds the catalogue from the ambiences of `dossierSons` (none when the folder is missing or cannot be
    /// listed). Without `fabrique`, a real-time mixer playing to the system's sound (PulseAudio's protocol, else
    /// SDL's drivers); without `chargeur`, `CatalogueAmbiances::charger`. `preferences` and `planificateur` must
    /// outlive the library.
    Sonotheque(Preferences& preferences, Fondation::Planificateur& planificateur,
               std::filesystem::path dossierSons = dossierSonsParDefaut(), FabriqueMelangeur fabrique = {},
               Chargeur chargeur = {});
    ~Sonotheque();
    Sonotheque(const Sonotheque&) = delete;
    Sonotheque& operator=(const Sonotheque&) = delete;

    /// The "Sons" folder of the shipped resources.
    static std::filesystem::path dossierSonsParDefaut();

    /// The catalogue, fixed at creation.
    const std::vector<SonPropose>& sonsProposes() const { return sonsProposes_; }

    /// Whether the user listens to the sounds outside a session.
    bool ecouteHorsSeance() const { return ecouteHorsSeance_.valeur(); }
    /// Stores the value (observers told only of a change), then, on every assignment: when true, synchronises
    /// on the next turn and starts the mixer's session curve over 1.5 s (a failure is dropped); when false and no
    /// session runs, fades the mixer out over 1.0 s. Switched off during a session, nothing stops.
    void ecouteHorsSeance(bool valeur);
    Fondation::Signal<const bool&>& changementEcouteHorsSeance() { return ecouteHorsSeance_.changement; }

    /// The last sound problem, in French, for the interface. "Le son n'a pas pu démarrer." (`messageSansSon`)
    /// stands while `sansSon` holds and goes when the sound plays; any other message stays until replaced.
    const std::optional<std::string>& erreur() const { return erreur_.valeur(); }
    Fondation::Signal<const std::optional<std::string>&>& changementErreur() { return erreur_.changement; }

    /// A session runs, should be heard, and nothing plays: no sound server, one that hangs, or one that went away.
    /// The mixer keeps asking meanwhile; it turns false once the sound plays (or the session ends, pauses, or
    /// has no sound left).
    bool sansSon() const { return sansSon_.valeur(); }
    Fondation::Signal<const bool&>& changementSansSon() { return sansSon_.changement; }
    /// "Le son n'a pas pu démarrer.", in the user's language.
    static std::string messageSansSon();

    /// Whether a session runs; set by the coordinator. Answers false until then.
    std::function<bool()> enSeance = [] { return false; };
    /// Called when the user switches a sound on; set by the coordinator. Does nothing until then.
    std::function<void()> quandSonAjoute = [] {};

    /// The mixer, once the first synchronisation made it; the coordinator fades it for pauses and the end, and
    /// the sounds tab sets its general volume.
    Sons::Melangeur* melangeur() { return melangeur_.get(); }
    /// The ambiences loaded so far (entries are never removed).
    const std::map<std::string, Sons::AmbianceChargee>& charges() const { return charges_; }
    /// The sounds now in the mix and their handles.
    const std::map<std::string, Sons::IdentifiantSon>& dansLeMelange() const { return dansLeMelange_; }

    /// Brings the mix in line with the preferences: makes the mixer if needed (without one, stops quietly), sets
    /// the general volume, fades out over 2.0 s every sound no longer active, re-applies volume and drift to
    /// those playing, and adds the others (loading ambiences first) with a 2.0 s fade. `puis` runs once it is
    /// all done, also when it stopped for want of a mixer.
    void synchroniser(std::function<void()> puis = {});
    /// Switches the sound `id` on (appended to `sonsActifs`, `quandSonAjoute` called) or off (its first
    /// occurrence removed), writes the list, and synchronises on the next turn.
    void basculer(const std::string& id);
    /// Stores the volume of `id` as it is (not clamped) and, if the sound is playing, sets it on the mixer (which
    /// clamps it), without a fade.
    void reglerVolume(double volume, const std::string& id);
    /// Synchronises, then starts the mixer's session curve over 5.0 s. While nothing plays, `sansSon` holds and
    /// `erreur` is "Le son n'a pas pu démarrer.".
    void demarrerSons();

private:
    /// One synchronisation's walk over the active sounds as they stood when it began, resumed on the main thread
    /// after each ambience load.
    struct Synchronisation
    {
        std::vector<std::string> ids;
        std::size_t suivant = 0;
        std::function<void()> puis;
    };

    static std::vector<SonPropose> catalogue(const std::filesystem::path& dossierSons);
    void poursuivre(const std::shared_ptr<Synchronisation>& synchronisation);
    void ajouterSiVoulu(const std::string& id, const Sons::Melangeur::Son& son, std::optional<Sons::Derive> derive);
    const SonPropose* propose(const std::string& id) const;
    double volumeStocke(const std::string& id) const;
    /// Follows the mixer's silence during a session: `sansSon` and its message.
    void considererSilence();

    Preferences& prefs_;
    Fondation::Planificateur& planificateur_;
    std::vector<SonPropose> sonsProposes_;
    Fondation::Observable<bool> ecouteHorsSeance_{false};
    Fondation::Observable<std::optional<std::string>> erreur_;
    FabriqueMelangeur fabrique_;
    Chargeur chargeur_;
    std::unique_ptr<Sons::Melangeur> melangeur_;
    Fondation::Observable<bool> sansSon_{false};
    Fondation::Connexion silence_;
    std::map<std::string, Sons::AmbianceChargee> charges_;
    std::map<std::string, Sons::IdentifiantSon> dansLeMelange_;
    /// Declared last: loads and next turns do nothing once the library is gone.
    Fondation::Vie vie_;
};

} // namespace Zidedevovozez

/// Every field, the description with its own hash.
template <> struct std::hash<Zidedevovozez::Sonotheque::SonPropose>
{
    std::size_t operator()(const Zidedevovozez::Sonotheque::SonPropose& s) const noexcept;
};
