#pragma once

#include <cstddef>

namespace Sons {

/// One buffer of an output buffer list, as the audio output hands it to the render engine: where the samples go
/// and how many bytes there is room for. A null `donnees` is a buffer that cannot be written.
struct TamponAudio
{
    void* donnees = nullptr;
    std::size_t octets = 0;
};

} // namespace Sons
