#pragma once

#include "Synthese.hpp"

#include <filesystem>

namespace Outils {

/// Writes the spectrogram of a stereo signal (both channels averaged) as an RGB PNG picture: time from left to
/// right (20 ms a column), frequency upwards on a logarithmic scale from 30 Hz to 20 kHz, 80 dB of range below
/// the loudest point. Throws `std::runtime_error` when the file cannot be written.
void ecrireSpectrogramme(const Piste& piste, const std::filesystem::path& chemin);

} // namespace Outils
