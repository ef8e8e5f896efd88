#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Sons {

/// A stereo buffer of 32-bit float samples at 48000 frames per second.
///
/// Built once by the loader, then shared read-only (through `std::shared_ptr<const TamponStereo>`) by the main
/// thread and the render thread: nothing modifies a buffer after it has been handed out, every operation below
/// returns a new one.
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

    /// A new buffer with every sample of both channels multiplied by `gain`.
    std::shared_ptr<const TamponStereo> multiplie(float gain) const;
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
