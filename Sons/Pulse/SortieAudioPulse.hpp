#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SortieAudio.hpp"
#include "Sons/SortieAudioDeRepli.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Sons {

/// The audio output over PulseAudio's client library, to any server that speaks its protocol (PulseAudio, and
/// PipeWire's PulseAudio server): the default sink, 48000 Hz, stereo 32-bit float.
///
/// The sound server is only ever reached from the library's own event loop, on a thread of its own, and every
/// exchange with it is asynchronous: a server that is missing fails at once, one that hangs leaves the output
/// `ouverture` (the library gives up after 30 s, and on a stream it took the connection for after `delaiDuFlux`;
/// the mixer asks again), one that dies makes it `muette` at once.
/// The main thread only states what it wants, under the loop's lock, which the loop never holds while it waits;
/// the answers come back through the scheduler. Nothing polls: while no server answers, the output watches for its
/// socket to appear (`serveurApparu`).
///
/// The server holds what the render engine gave ahead of the loudspeakers: `tramesAuRepos` frames (2 s) at rest, so
/// that it and this output wake up seldom (pink noise and an ambience: some 11 wake-ups a second here and 18 for
/// PulseAudio over a null sink, against 18 and 28 with 683 ms); `reactive(true)` drops what it holds and keeps it
/// to `tramesVives` frames, so that a change is heard at once, and `reactive(false)` lets it hold much again, which
/// is heard as nothing at all (the server only asks for more). What the mixer changes by itself starts late by
/// what the server holds, which no change the user makes waits for. The sound after a drop rises over `rampe` seconds,
/// so that the cut of what was dropped does not click.
///
/// SDL's audio thread calls the render engine; here the loop's thread does, in the callback where the server asks
/// for data, into two planar buffers reserved here.
class SortieAudioPulse : public SortieAudio
{
public:
    static constexpr std::uint32_t tramesAuRepos = 98304;
    /// How often the server asks for data at rest: every `tramesParDemande` frames it has played.
    static constexpr std::uint32_t tramesParDemande = 4096;
    static constexpr std::uint32_t tramesVives = 2048;
    static constexpr std::uint32_t tramesParDemandeVive = 512;
    static constexpr double rampe = 0.004;
    /// Beyond what the server holds, the device's own delay to the loudspeakers, as a bound.
    static constexpr double retardDuPeripherique = 0.1;
    /// Seconds the server has to make the stream once it took the connection; past them the attempt fails, rather
    /// than waiting out the library's 30 s. A server answers in milliseconds.
    static constexpr double delaiDuFlux = 5;

    /// What a real-time mixer is given to play through PulseAudio's protocol.
    static Melangeur::FabriqueSortie fabrique();
    /// The same, falling back on `repli` where no server answers and the session declares no PulseAudio server
    /// (`SortieAudioDeRepli`, `LieuxDuServeurPulse::serveurDeclare`).
    static Melangeur::FabriqueSortie avecRepli(SortieAudioDeRepli::Voie repli);

    /// Starts the library's event loop; reaches no server yet. `moteur` and `planificateur` must outlive it.
    SortieAudioPulse(MoteurDeRendu& moteur, Fondation::Planificateur& planificateur);
    /// From its start the render engine is not called any more; the loop ends at once (it never waits for the
    /// server).
    ~SortieAudioPulse() override;
    SortieAudioPulse(const SortieAudioPulse&) = delete;
    SortieAudioPulse& operator=(const SortieAudioPulse&) = delete;

    void ouvrir() override;
    void fermer() override;
    Etat etat() const override { return etat_; }
    std::string raison() const override { return raison_; }
    void reactive(bool vif) override;
    double retard() const override;

    /// Whether the server holds little now (the last `reactive` asked so).
    bool vif() const { return vif_; }

private:
    struct Boucle;
    struct Reponse;

    void recevoir(const Reponse& reponse);

    std::unique_ptr<Boucle> boucle_;
    Etat etat_ = Etat::fermee;
    std::string raison_;
    bool vif_ = false;
    /// A server's socket appeared while an attempt was on its way.
    bool apparuPendantLEssai_ = false;
    /// The answers of the loop do nothing once the output is gone.
    Fondation::Vie vie_;
};

} // namespace Sons
