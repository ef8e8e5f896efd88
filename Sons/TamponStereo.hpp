#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Sons {

/// A stereo buffer of 32-bit float samples at 48000 frames per second.
///
/// Built once by the loader, then shared read-only (through `std::shared_ptr<const TamponStereo>`) by the main
/// thread and the render thread: nothing modifies a buffer after it has been handed out. Only `multiplie` may
/// change samples, and only those of a buffer that nobody else holds.
class TamponStereo
{
public:
    /// Both channels must have the same length (checked: the shorter length wins, the longer is cut).
    TamponStereo(std::vector<float> gauche, std::vector<float> droite);

    const std::vector<float>& gauche() const { return gauche_; }
    const std::vector<float>& droite() const { return droite_; }
    /// Frames in the buffer (both channels have this many samples).
    std::size_t longueur() const { return gauche_.size(); }
    bool estVide() const { return gauche_.empty(); }

    /// `tampon` with every sample of both channels multiplied by `gain`. When `tampon` is the only reference to
    /// its buffer, as the loader's freshly made buffers are, the samples are scaled where they lie and the same
    /// buffer comes back; a buffer held elsewhere too is left as it is and a scaled copy comes back. Null stays
    /// null.
    static std::shared_ptr<const TamponStereo> multiplie(std::shared_ptr<const TamponStereo> tampon, float gain);
    /// A new buffer holding frames `de` up to, not including, `a` (0 <= de <= a <= longueur(); clamped).
    std::shared_ptr<const TamponStereo> extrait(std::size_t de, std::size_t a) const;
    /// Mean power of frames `de` up to, not including, `a`: the sum of left² + right² (each term in 32-bit,
    /// summed in 64-bit) divided by max(a - de, 1), plus 1e-20 so that its logarithm is always defined.
    double energie(std::size_t de, std::size_t a) const;

private:
    std::vector<float> gauche_;
    std::vector<float> droite_;
};

using TamponPartage = std::shared_ptr<const TamponStereo>;

} // namespace Sons
