/*
 * Produces test inputs: audio files through libsndfile, raw byte files, and sample vectors or
 * stereo buffers in memory. Stereo channels are interleaved first, then take the same write path
 * as other audio. File errors there surface as GoogleTest failures, not return values.
 */
#include "Sons/support/AmbianceFichiers.hpp"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sndfile.h>
#include <unistd.h>

namespace AmbianceFichiers {

void ecrireAudio(const std::filesystem::path& chemin, const std::vector<float>& entrelace, int canaux, int frequence,
                 int format)
{
    SF_INFO info{};
    info.samplerate = frequence;
    info.channels = canaux;
    info.format = format != 0 ? format : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    SNDFILE* f = sf_open(chemin.c_str(), SFM_WRITE, &info);
    // A fatal assertion leaves only this function, so the caller carries on. With no handle to
    // ask, sf_strerror(nullptr) reports the failed open.
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr) << " : " << chemin;
    // libsndfile counts frames here, not samples: 6 samples on 2 channels make 3 frames.
    const sf_count_t images = static_cast<sf_count_t>(entrelace.size()) / canaux;
    EXPECT_EQ(sf_writef_float(f, entrelace.data(), images), images);
    sf_close(f);
}

void ecrireStereo(const std::filesystem::path& chemin, const std::vector<float>& gauche,
                  const std::vector<float>& droite, int frequence)
{
    // The left channel sets the length; `droite` must hold at least as many samples.
    std::vector<float> entrelace(gauche.size() * 2);
    for (std::size_t i = 0; i < gauche.size(); ++i) {
        entrelace[2 * i] = gauche[i];
        entrelace[2 * i + 1] = droite[i];
    }
    ecrireAudio(chemin, entrelace, 2, frequence);
}

void ecrireOctets(const std::filesystem::path& chemin, const std::string& octets)
{
    // The temporary stream closes at the end of this statement, so its buffer is flushed before
    // returning.
    std::ofstream(chemin, std::ios::binary).write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

std::vector<float> signal(std::size_t n, const std::function<float(std::size_t)>& f)
{
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = f(i);
    return s;
}

std::vector<float> bruit(std::size_t n, float amplitude, unsigned graine)
{
    // A local generator makes the samples depend on the arguments alone, not on earlier calls.
    std::mt19937 generateur(graine);
    std::uniform_real_distribution<float> loi(-amplitude, amplitude);
    std::vector<float> s(n);
    for (float& x : s)
        x = loi(generateur);
    return s;
}

Sons::TamponPartage tampon(std::vector<float> gauche, std::vector<float> droite)
{
    return std::make_shared<const Sons::TamponStereo>(std::move(gauche), std::move(droite));
}

} // namespace AmbianceFichiers
