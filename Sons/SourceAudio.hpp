#pragma once

#include <cstddef>

namespace Sons {

/// Something that produces raw stereo samples for one voice of the render engine (noise, ambience...).
///
/// `remplir` is called only on the render thread, with `nombre` at most 1024; it must not allocate, lock, block
/// or throw. The object is built on the main thread, handed to the render engine, and destroyed on the main
/// thread once the engine has let it go.
class SourceAudio
{
public:
    virtual ~SourceAudio() = default;

    /// Overwrites (does not add to) the first `nombre` samples of `gauche` and of `droite`.
    virtual void remplir(float* gauche, float* droite, std::size_t nombre) noexcept = 0;
};

} // namespace Sons
