// Writes the project's ambience recordings: every layer and one-shot of the fifteen proposed ambiences, as
// 48 kHz stereo FLAC files named for the catalogue ("<id>-a.flac", "<id>-ponctuel-1.flac"...).
//
//   generer-ambiances <dossier> [--spectrogrammes <dossier>]
//
// Deterministic: each ambience draws from its own generator, seeded from its id, so the same build writes the
// same files.

#include "Recettes.hpp"
#include "Sons/EcritureAudio.hpp"
#include "Spectrogramme.hpp"
#include "Synthese.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Layers are written well below full scale: the loader levels every file to the loudness target anyway, and
// quieter 16-bit FLAC files are smaller.
constexpr double niveauCouche = -30.0;
constexpr double niveauPonctuel = -24.0;
constexpr int bits = 16;
// Peaks kept within this many dB of the RMS: levelled to -23 LUFS, a layer still peaks below full scale.
constexpr double margeCretes = 18.0;
// Change to make every recording anew from other seeds.
constexpr std::uint64_t versionDesGraines = 1;

std::uint64_t graine(std::string_view id)
{
    std::uint64_t h = 0xcbf29ce484222325ULL ^ versionDesGraines;
    for (const char c : id) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

void ecrire(const Outils::Piste& p, const std::filesystem::path& chemin)
{
    Sons::EcritureAudio::ecrire(p.g, p.d, Outils::fe, chemin, bits);
}

/// The files a previous run wrote for this id, so that a recipe with fewer parts leaves none behind.
void effacerAnciens(const std::filesystem::path& dossier, const std::string& id)
{
    for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
        const std::string nom = entree.path().filename().string();
        if (nom.starts_with(id + "-") && entree.path().extension() == ".flac") std::filesystem::remove(entree.path());
    }
}

Outils::Piste apercu(const Outils::AmbianceGeneree& a)
{
    // Twelve seconds of the layers together, then each one-shot after a short gap.
    const std::size_t n = Outils::enImages(12.0);
    Outils::Piste p(n);
    for (const Outils::Piste& c : a.couches) {
        for (std::size_t i = 0; i < n; ++i) {
            p.g[i] += c.g[i % c.taille()];
            p.d[i] += c.d[i % c.taille()];
        }
    }
    for (const Outils::Piste& o : a.ponctuels) {
        p.g.resize(p.taille() + Outils::enImages(0.3), 0.0f);
        p.d.resize(p.g.size(), 0.0f);
        p.g.insert(p.g.end(), o.g.begin(), o.g.end());
        p.d.insert(p.d.end(), o.d.begin(), o.d.end());
    }
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string_view(argv[2]) == "--spectrogrammes")) {
        std::fprintf(stderr, "usage : %s <dossier> [--spectrogrammes <dossier>]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dossier = argv[1];
    const std::filesystem::path images = argc == 4 ? std::filesystem::path(argv[3]) : std::filesystem::path();
    try {
        std::filesystem::create_directories(dossier);
        if (!images.empty()) std::filesystem::create_directories(images);
        const auto debutTotal = std::chrono::steady_clock::now();
        for (const Outils::Recette& recette : Outils::recettes()) {
            const auto debut = std::chrono::steady_clock::now();
            Sons::Hasard hasard(graine(recette.id));
            Outils::AmbianceGeneree a = recette.fabriquer(hasard);
            effacerAnciens(dossier, a.id);
            char lettre = 'a';
            for (Outils::Piste& couche : a.couches) {
                // Rotating last: the silence threshold the rotation keeps clear of is an absolute level, so it
                // must be judged on the samples as written.
                Outils::limiterCretes(couche, margeCretes);
                Outils::niveler(couche, niveauCouche);
                Outils::tournerPourRaccord(couche);
                ecrire(couche, dossier / (a.id + "-" + lettre++ + ".flac"));
            }
            int numero = 1;
            for (Outils::Piste& ponctuel : a.ponctuels) {
                Outils::finirPonctuel(ponctuel, 0.001, 0.1);
                Outils::limiterCretes(ponctuel, margeCretes + 2);
                Outils::niveler(ponctuel, niveauPonctuel);
                ecrire(ponctuel, dossier / (a.id + "-ponctuel-" + std::to_string(numero++) + ".flac"));
            }
            if (!images.empty()) Outils::ecrireSpectrogramme(apercu(a), images / (a.id + ".png"));
            const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
            std::printf("%-13s %zu couche(s), %zu ponctuel(s), %.2f s : %s\n", a.id.c_str(), a.couches.size(),
                        a.ponctuels.size(), secondes, recette.composition);
        }
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - debutTotal).count();
        std::printf("%zu ambiances écrites dans %s en %.1f s\n", Outils::recettes().size(), dossier.c_str(), total);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generer-ambiances : %s\n", e.what());
        return 1;
    }
    return 0;
}
