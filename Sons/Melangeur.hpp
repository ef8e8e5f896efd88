#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Fondation/Signal.hpp"
#include "Fondation/Vie.hpp"
#include "Sons/AmbianceChargee.hpp"
#include "Sons/CouleurBruit.hpp"
#include "Sons/Derive.hpp"
#include "Sons/ErreurMelangeur.hpp"
#include "Sons/Hasard.hpp"
#include "Sons/IdentifiantSon.hpp"
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SortieAudio.hpp"
#include "Sons/TamponPCM.hpp"
#include "Sons/Voix.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Sons {

/// The mixer's front, main thread only. It keeps the main thread's view of the mix (which sounds play, at which
/// volume and drift), turns every change into one command for the render engine, starts and stops the audio
/// output around sessions with deferred actions that wait for the fades, restarts the output after it was lost,
/// and collects the voices the render engine has finished with. In offline mode there is no output: the mix is
/// rendered into memory on request.
///
/// The output is open only while a voice can be heard: during a session that is not paused, with a sound in the
/// mix or one still fading out, and through the fade that ends a session or starts a pause. A session with no
/// sound never opens it; the first sound added to a running session does, and the output closes once the last
/// sound's fade-out has ended. The render engine's state (voices, drift, fades) stays as it is meanwhile.
///
/// The session's flags say what was asked (started, paused), whatever the output does: the sound server may be
/// missing, hang or go away. The output follows them: while a session should be heard and nothing plays, the
/// mixer asks the output again at the pace of a `Fondation::Relance`, and at once when the output sees a sound
/// server appear; `muet` says so meanwhile. A change the user makes to what is heard (a volume, a sound switched
/// on or off, a pause, a resume, the end) is heard at once: the output drops what it holds ahead and holds little
/// until the controls have been left alone for `calmeAvantRetour` seconds.
class Melangeur
{
public:
    enum class Mode
    {
        /// Play to the output device.
        tempsReel,
        /// Render into memory on request.
        horsLigne,
    };

    using IdentifiantSon = Sons::IdentifiantSon;
    using Erreur = ErreurMelangeur;

    /// Fade durations, in seconds.
    struct Fondus
    {
        /// Session start and end.
        static constexpr double seance = 5.0;
        /// Pause and resume.
        static constexpr double pause = 1.0;
        /// Adding or removing one sound.
        static constexpr double melange = 2.0;
    };

    /// Seconds an output may take to answer before a session that waits for it counts as silent: a sound server
    /// that hangs answers never, a healthy one within tens of milliseconds.
    static constexpr double delaiDeGrace = 1.5;
    /// Seconds without a change the user hears after which the output may hold much ahead again.
    static constexpr double calmeAvantRetour = 6.0;

    /// What to play: a noise colour, or a loaded ambience.
    struct Son
    {
        std::variant<CouleurBruit, AmbianceChargee> cas;

        static Son bruit(CouleurBruit couleur) { return {couleur}; }
        static Son ambiance(AmbianceChargee ambiance) { return {std::move(ambiance)}; }
    };

    /// One step of a scripted offline render: at `instant` seconds, `action` is run on the mixer (it may throw).
    struct Evenement
    {
        double instant = 0;
        std::function<void(Melangeur&)> action;
    };

    /// Builds the audio output around the render engine (real-time mode).
    using FabriqueSortie = std::function<std::unique_ptr<SortieAudio>(MoteurDeRendu&, Fondation::Planificateur&)>;

    /// `graine` seeds every voice's generators when given (same seed and same operations: same sound); without
    /// it each seed comes from the system's secure random source. In real-time mode the output comes from
    /// `fabrique` (the platform's, such as `SortieAudioPulse::fabrique()`, or a test's), which is required there
    /// (`std::invalid_argument` without it); the output is not opened here. `planificateur` runs the deferred
    /// engine actions, clean-ups and retries; it must outlive the mixer.
    Melangeur(Mode mode, std::optional<std::uint64_t> graine, Fondation::Planificateur& planificateur,
              FabriqueSortie fabrique = {});
    /// Closes the output before the render engine it calls goes.
    ~Melangeur();
    Melangeur(const Melangeur&) = delete;
    Melangeur& operator=(const Melangeur&) = delete;

    Mode mode() const { return mode_; }
    /// The sounds in the mix, in the order they were added.
    const std::vector<IdentifiantSon>& sons() const { return sons_; }
    bool seanceEnCours() const { return seanceEnCours_; }
    bool enPause() const { return enPause_; }

    float volumeGeneral() const { return volumeGeneral_; }
    /// Stores `volume` clamped to 0...1 (not a number, or infinite: 0) and sends it to the render engine.
    void volumeGeneral(float volume);

    /// Adds the sound faded in over `fondu` seconds, at `volume` (clamped to 0...1; not finite: 0) with the drift
    /// `derive` (none: steady). Returns its new handle.
    IdentifiantSon ajouter(const Son& son, float volume, std::optional<Derive> derive, double fondu);
    /// Fades the sound out over `fondu` seconds and forgets it; an identifier that names no sound does nothing.
    void retirer(IdentifiantSon id, double fondu);
    /// For a sound in the mix only: stores `volume` clamped to 0...1 (not finite: 0) and sends it.
    void regler(float volume, IdentifiantSon pour);
    /// For a sound in the mix only: stores the drift and sends it (a new glide starts from the current gain).
    void regler(std::optional<Derive> derive, IdentifiantSon pour);
    /// The settings last asked for a sound in the mix; absent for any other identifier.
    std::optional<float> volume(IdentifiantSon pour) const;
    /// Absent also when the sound has no drift.
    std::optional<Derive> derive(IdentifiantSon pour) const;

    /// Starts the session (a fresh reason to ask the output, even one that failed a moment ago) and fades it in
    /// over `fondu`; with a voice in the mix, asks the output to play.
    void commencerSeance(double fondu);
    /// Fades the session out over `fondu`, then closes the output unless a session started again meanwhile.
    void terminerSeance(double fondu);
    /// During a session that is not paused: fades out over `fondu`, then closes the output.
    void mettreEnPause(double fondu);
    /// When paused during a session: fades back in over `fondu` and, with a voice in the mix, asks the output to
    /// play (at once, or at its retry's turn after a recent failure).
    void reprendre(double fondu);

    /// A session that is not paused has a sound in the mix, and the output plays nothing: it gave up, or has not
    /// answered for `delaiDeGrace` seconds. Once true, it stays so until the output plays (or nothing is wanted).
    bool muet() const { return muet_.valeur(); }
    Fondation::Signal<const bool&>& changementMuet() { return muet_.changement; }
    /// The output's own words for why nothing plays, while `muet`.
    std::string raisonMuet() const;

    /// Takes the audio of a render chunk by chunk, in order: `gauche` and `droite` hold the same number of frames
    /// (at most `tramesParMorceau`), and are valid during the call only.
    using Recepteur = std::function<void(std::span<const float> gauche, std::span<const float> droite)>;
    /// Frames per call of the render engine in an offline render, and at most per chunk handed to a `Recepteur`.
    static constexpr std::uint32_t tramesParMorceau = 4096;

    /// Offline only: `duree` seconds of the mix (48000 Hz, stereo). A negative duration renders nothing; a
    /// duration that is not finite or beyond 2^32 - 1 frames fails with `Erreur::rendu`, a real-time mixer with
    /// `Erreur::pasHorsLigne`.
    TamponPCM rendre(double duree);
    /// Offline only: `duree` seconds, running each event's action when the render reaches its instant (in the
    /// order of the instants, events at the same instant in the given order; those after `duree`, or at an
    /// instant that is not a number, are skipped). An action's failure is passed on. The result is the only
    /// buffer of the length of the render: every stretch between two events is rendered in its place.
    TamponPCM rendre(double duree, std::vector<Evenement> evenements);
    /// The same render as `rendre(duree, evenements)`, handed to `recevoir` chunk by chunk instead of as one
    /// buffer, for callers that only consume the audio (writing a file, measuring it): the memory taken does not
    /// grow with the duration. A failure of `recevoir` is passed on and ends the render.
    void rendre(double duree, std::vector<Evenement> evenements, const Recepteur& recevoir);

    /// The render engine, for the audio output and tests.
    MoteurDeRendu& moteur() { return *moteur_; }

private:
    struct Reglages
    {
        float volume = 1;
        std::optional<Derive> derive;
    };

    std::uint64_t tirerGraine();
    /// With a voice to hear, asks the output to play, unless it plays or opens already, or failed so recently that
    /// its retry is still waiting.
    void ouvrirSortie();
    void fermerSortie();
    /// Whether the session wants the output to play now: not paused, a voice to hear.
    bool sortieVoulue() const;
    void planifier(double delai, std::function<void()> action);
    /// Runs the deferred `action` after `attente`, or later if the output holds more than `retardCompte` by then.
    void attendreFinDuFondu(double attente, double retardCompte, std::function<void()> action);
    void recolterTerminees();
    /// The output told a new state: its retry, its grace while it opens, and `muet`.
    void surChangementSortie();
    void suivreSortie();
    void relancerSortie();
    /// A change the user hears: the output drops what it holds ahead and holds little for a while.
    void reglageEntendu();
    void revenirAuCalme();
    /// During a session that is not paused, with no voice left: closes the output once what it holds has been
    /// heard. With only voices fading out left, looks again once they may have ended.
    void fermerSansVoix();
    void fermerUneFoisEntendue();

    /// One step of an offline render: a stretch of frames, or an event.
    struct Etape;
    /// The steps of a scripted render, all known before the first is taken (see the .cpp).
    static std::vector<Etape> etapes(double duree, std::vector<Evenement>& evenements);
    TamponPCM rendreEnUnTampon(const std::vector<Etape>& etapes);
    /// Takes the steps in order: `rendreTrames(n)` for a stretch of n frames, then the collection of the
    /// finished voices; an event's action.
    void jouer(const std::vector<Etape>& etapes, const std::function<void(std::uint32_t)>& rendreTrames);
    /// `n` frames of the render engine into two arrays, at most `tramesParMorceau` per call.
    void rendreDans(float* gauche, float* droite, std::uint32_t n);

    Mode mode_;
    Fondation::Planificateur& planificateur_;
    std::unique_ptr<MoteurDeRendu> moteur_;
    /// Declared after moteur_ so that it is destroyed first: the output stops calling the engine before it goes.
    std::unique_ptr<SortieAudio> sortie_;
    std::unordered_map<IdentifiantSon, std::shared_ptr<Voix>> voix_;
    std::unordered_map<IdentifiantSon, Reglages> reglages_;
    std::uint64_t prochainNumero_ = 1;
    std::optional<Hasard> hasardDesGraines_;
    Fondation::Tache tacheDifferee_;
    /// The close of an output left without a voice, once what it still holds has been heard.
    Fondation::Tache fermetureDifferee_;
    Fondation::Connexion observateur_;
    Fondation::Connexion apparition_;
    /// The pace at which an output that gave up is asked again.
    Fondation::Relance relance_;
    /// The grace of an output that opens, before the session counts as silent.
    Fondation::Tache grace_;
    bool graceEcoulee_ = false;
    Fondation::Observable<bool> muet_{false};
    /// The output was asked to hold little ahead, and the return to holding much that follows the last change.
    bool vif_ = false;
    Fondation::Tache retourAuCalme_;
    bool seanceEnCours_ = false;
    bool enPause_ = false;
    std::vector<IdentifiantSon> sons_;
    float volumeGeneral_ = 1.0f;
    /// A later look at the voices fading out is due.
    bool releveEnAttente_ = false;
    /// Deferred work does nothing once the mixer is gone.
    Fondation::Vie vie_;
};

} // namespace Sons
