#pragma once

#include "Sons/AmbianceChargee.hpp"
#include "Sons/Declenchement.hpp"
#include "Sons/SourceAudio.hpp"
#include "Sons/TamponStereo.hpp"
#include "Sons/TirageDesPonctuels.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Sons {

/// A loaded ambience as an endless stereo signal: every layer loops from its own starting offset, and the
/// one-shots start one at a time at drawn moments, each on its exact frame, with a drawn gain and pan.
///
/// Built on the main thread (by the mixer, with a seed of its choosing), then only the render thread calls
/// `remplir`. The render path allocates nothing, takes no lock and throws nothing: the sounding one-shots live
/// in a fixed array of six, positions are updated in place. Only the journal, which tests switch on, may
/// allocate.
class SourceAmbiance : public SourceAudio
{
public:
    /// One one-shot now sounding.
    struct Lecture
    {
        /// Index into `ponctuels`.
        std::int64_t tampon = 0;
        /// Next frame of that one-shot.
        std::int64_t position = 0;
        float gainGauche = 0;
        float gainDroite = 0;
    };

    /// At most this many one-shots sound at once; a start beyond it is dropped.
    static constexpr int lecturesMaximales = 6;

    /// Same ambience and same seed: the same signal, frame for frame.
    SourceAmbiance(const AmbianceChargee& ambiance, std::uint64_t graine);

    /// Overwrites the first `nombre` frames of both buffers with the ambience's next frames.
    void remplir(float* gauche, float* droite, std::size_t nombre) noexcept override;

    /// The left and right gains of a start of linear `gain` at stereo position `panoramique` (-1 left, +1 right):
    /// constant power, unity at the centre, gain x sqrt 2 on one side at the ends.
    static std::pair<float, float> gainsPanoramique(float gain, float panoramique) noexcept;

    /// Starts recording every one-shot start into `journal()` (tests).
    void activerJournal();
    const std::optional<std::vector<Declenchement>>& journal() const { return journal_; }

    // -- State, readable for tests ---------------------------------------------------------------------------

    const std::vector<std::int64_t>& positions() const { return positions_; }
    /// Frames left before the next one-shot start (the largest integer when there is no one-shot).
    std::int64_t attente() const { return attente_; }
    const std::optional<TirageDesPonctuels::Tirage>& prochain() const { return prochain_; }
    int nombreLectures() const { return nombreLectures_; }
    const Lecture& lecture(int i) const { return lectures_[static_cast<std::size_t>(i)]; }
    /// Frames rendered through the one-shot stage since construction.
    std::int64_t horloge() const { return horloge_; }

private:
    SourceAmbiance(const AmbianceChargee& ambiance, Hasard hasard);

    void jouerLectures(float* gauche, float* droite, std::int64_t nombre) noexcept;
    void declencher() noexcept;
    void tirerProchain() noexcept;

    std::vector<TamponPartage> couches_;
    std::vector<std::int64_t> positions_;
    std::vector<TamponPartage> ponctuels_;
    TirageDesPonctuels tirage_;
    std::int64_t attente_;
    std::optional<TirageDesPonctuels::Tirage> prochain_;
    std::array<Lecture, lecturesMaximales> lectures_{};
    int nombreLectures_ = 0;
    std::int64_t horloge_ = 0;
    std::optional<std::vector<Declenchement>> journal_;
};

} // namespace Sons
