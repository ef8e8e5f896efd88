#pragma once

#include "Sons/AmbianceChargee.hpp"
#include "Sons/TamponStereo.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

/// Fixtures for the ambience tests: a throw-away folder, audio files written with exactly the samples asked
/// for, and loaded ambiences built by hand.
namespace AmbianceFichiers {

/// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class DossierTemporaire
{
public:
    DossierTemporaire();
    ~DossierTemporaire();
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }
    /// Creates an empty file (contents do not matter to the catalogue).
    std::filesystem::path toucher(const std::string& nom) const;

private:
    std::filesystem::path chemin_;
};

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
