#pragma once

#include "Sons/AmbianceChargee.hpp"
#include "Sons/TamponStereo.hpp"
#include "commun/DossierTemporaire.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

/// Fixtures for the ambience tests: a throw-away folder, audio files written with exactly the samples asked
/// for, and loaded ambiences built by hand.
namespace AmbianceFichiers {

using Essai::DossierTemporaire;

/// Writes interleaved samples (`canaux` per frame) as a 32-bit float WAV file, or with `format` any other
/// libsndfile major|minor format. Fails the calling test when the file cannot be written.
void ecrireAudio(const std::filesystem::path& chemin, const std::vector<float>& entrelace, int canaux, int frequence,
                 int format = 0);

/// A stereo file from two channels (32-bit float WAV).
void ecrireStereo(const std::filesystem::path& chemin, const std::vector<float>& gauche,
                  const std::vector<float>& droite, int frequence = 48000);

/// Writes raw bytes.
void ecrireOctets(const std::filesystem::path& chemin, const std::string& octets);

/// `n` samples of `f(i)`.
std::vector<float> signal(std::size_t n, const std::function<float(std::size_t)>& f);

/// Seeded white noise of amplitude `amplitude`.
std::vector<float> bruit(std::size_t n, float amplitude, unsigned graine);

Sons::TamponPartage tampon(std::vector<float> gauche, std::vector<float> droite);

} // namespace AmbianceFichiers
