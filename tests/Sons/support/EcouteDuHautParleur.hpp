#pragma once

// What a private sound server's loudspeaker played: its null sink's monitor, recorded by `parec` as mono 32-bit
// float at 48 kHz. Header only: the tests of both outputs and the latency benchmark read it.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Sons::Essai {

/// The samples of a recording.
inline std::vector<float> lireEnregistrement(const std::filesystem::path& fichier)
{
    std::error_code erreur;
    const auto taille = std::filesystem::file_size(fichier, erreur);
    std::vector<float> echantillons(erreur ? 0 : taille / sizeof(float));
    std::ifstream(fichier, std::ios::binary)
        .read(reinterpret_cast<char*>(echantillons.data()), std::streamsize(echantillons.size() * sizeof(float)));
    return echantillons;
}

/// The mean power of each `fenetre` samples (10 ms by default).
inline std::vector<double> puissances(const std::vector<float>& echantillons, std::size_t fenetre = 480)
{
    std::vector<double> p;
    for (std::size_t i = 0; i + fenetre <= echantillons.size(); i += fenetre) {
        double s = 0;
        for (std::size_t j = i; j < i + fenetre; ++j)
            s += double(echantillons[j]) * echantillons[j];
        p.push_back(s / double(fenetre));
    }
    return p;
}

} // namespace Sons::Essai
