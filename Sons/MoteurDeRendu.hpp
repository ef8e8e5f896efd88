#pragma once

#include "Sons/Commande.hpp"
#include "Sons/Enveloppe.hpp"
#include "Sons/IdentifiantSon.hpp"
#include "Sons/Lisseur.hpp"
#include "Sons/Sons.hpp"
#include "Sons/TamponAudio.hpp"
#include "Sons/Verrou.hpp"
#include "Sons/Voix.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Sons {

/// The real-time half of the mixer: mixes the playing voices into two output channels with per-voice volume
/// smoothing, drift and fades, then applies the general volume, the session fade, the pause fade and a soft
/// clipper.
///
/// Two threads meet here. The main thread posts commands and takes back the identifiers of finished voices, each
/// under `verrou`. The render thread calls `rendre` for every output buffer; it only ever *tries* the lock and,
/// when it is busy, leaves everything for the next buffer.
///
/// Every gain is defined frame by frame; where a voice's volume and fade, or the general gains, are settled for a
/// whole chunk, the product is taken once for the chunk, and the clipper's curve only runs for a chunk that
/// reaches its knee. The output is the same to the bit.
///
/// The render path (`rendre` and everything it calls) is its own small world: every array is allocated up
/// front, nothing is allocated or freed, no lock is waited for, nothing throws, nothing is logged.
class MoteurDeRendu
{
public:
    /// Mailbox and voice limits, and frames per mixing chunk.
    static constexpr std::size_t capaciteCommandes = 256;
    static constexpr std::size_t capaciteTerminees = 64;
    static constexpr std::size_t voixMaximales = 64;
    static constexpr std::size_t capacite = 1024;

    explicit MoteurDeRendu(double frequence = Sons::frequence);
    MoteurDeRendu(const MoteurDeRendu&) = delete;
    MoteurDeRendu& operator=(const MoteurDeRendu&) = delete;

    // -- Main thread -----------------------------------------------------------------------------------------

    /// Appends the command to the mailbox. Never loses a command: a burst beyond the reserved room grows the
    /// mailbox here, on the main thread.
    void poster(Commande commande);
    /// The identifiers of the voices the render thread has let go since the last call, oldest first.
    std::vector<IdentifiantSon> prendreTerminees();

    // -- Render thread ---------------------------------------------------------------------------------------

    /// The body of the output's render callback: `nombre` frames into buffers 0 (left) and 1 (right) of `liste`,
    /// each `nombre` 32-bit floats. A list that cannot be written as stereo (fewer than two buffers, a null
    /// buffer, or one too small for `nombre` frames) gets zeros wherever it can be written, and the mailboxes
    /// are left alone. Always returns 0.
    int rendre(std::uint32_t nombre, std::span<const TamponAudio> liste) noexcept;
    /// The same for two planar arrays of `nombre` floats each.
    int rendre(float* gauche, float* droite, std::uint32_t nombre) noexcept;

    /// The soft clipper: unchanged up to ±0.8, then a tanh knee that never reaches ±0.9998; infinities and NaN
    /// become 0.
    static float adoucir(float x) noexcept;
    /// Where the soft clipper's knee begins: it returns every finite sample within ±seuilAdoucisseur unchanged.
    static constexpr float seuilAdoucisseur = 0.8f;

    /// Frames rendered so far; may be read from any thread.
    std::int64_t horloge() const noexcept { return horloge_.load(std::memory_order_relaxed); }
    /// Voices the render side holds. Read it on the render thread, or while no render runs.
    std::size_t nombreDeVoix() const noexcept { return voix_.size(); }

private:
    void recevoirCommandes() noexcept;
    void appliquer(Commande& commande) noexcept;
    void melanger(float* gauche, float* droite, std::size_t nombre) noexcept;
    void terminer(IdentifiantSon id) noexcept;
    double pasPour(double duree) const noexcept { return Enveloppe::pasPour(duree, frequence_); }

    double frequence_;
    /// The volume smoothers' coefficient at `frequence_`.
    float coefficientLisseur_;
    Verrou verrou_;
    // Guarded by verrou_.
    std::vector<Commande> boiteCommandes_;
    std::vector<IdentifiantSon> boiteTerminees_;
    /// Always empty; swapped in by the render thread when its own finished list has less room (see poster()).
    std::vector<IdentifiantSon> termineesDeRechange_;
    // Render thread only.
    std::vector<Commande> commandesEnCours_;
    std::vector<std::shared_ptr<Voix>> voix_;
    std::vector<IdentifiantSon> termineesEnAttente_;
    Lisseur volumeGeneral_;
    /// Closed until a session opens it: silent even if voices play.
    Enveloppe seance_{0, 0, 0};
    /// Open: not paused.
    Enveloppe pause_{1, 1, 0};
    std::unique_ptr<float[]> brouillonGauche_;
    std::unique_ptr<float[]> brouillonDroite_;
    /// One voice's gains for the chunk being mixed: its drift's, then its whole gain, frame by frame.
    std::unique_ptr<float[]> gainsDerive_;
    /// Written by the render thread only; atomic so that other threads may watch progress.
    std::atomic<std::int64_t> horloge_{0};
    // Main thread only: voices posted and not yet handed back, and the room kept for them in both finished lists.
    std::size_t voixConfiees_ = 0;
    std::size_t placeTerminees_ = capaciteTerminees;
};

} // namespace Sons
