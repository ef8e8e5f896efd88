/*
 * Turns a stereo signal into a PNG picture of its frequencies over time, writing the file format
 * by hand. Each column takes one windowed FFT of the averaged channels, and its bins are gathered
 * into logarithmic rows. Colours are assigned only once every column is measured, since levels are
 * relative to the loudest cell of the whole picture. The pixels then go to the PNG writer, which
 * wraps them in stored zlib blocks inside chunks, with an Adler-32 over the raw bytes and a CRC-32
 * in each chunk.
 */
#include "Spectrogramme.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <kiss_fftr.h>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

namespace Outils {

namespace {

// Neighbouring windows overlap: each is 2048 samples long and starts 960 after the previous one.
// The size must stay even, as the real FFT of kissfft requires it.
constexpr int tailleFft = 2048;
constexpr std::size_t pasImages = 960;
constexpr int hauteur = 256;
constexpr double fMin = 30.0;
constexpr double fMax = 20000.0;
constexpr double dynamique = 80.0;

// The inversions on entry and exit cancel out between calls, so passing a previous result as crc
// continues the sum over the next bytes.
std::uint32_t crc32(const std::uint8_t* octets, std::size_t n, std::uint32_t crc = 0)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i)
        crc = table[(crc ^ octets[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void ajouter32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    for (int decalage = 24; decalage >= 0; decalage -= 8)
        v.push_back(static_cast<std::uint8_t>(x >> decalage));
}

// The length counts the data alone, while the CRC covers the type and the data, hence the skip of
// the first four bytes. type must point to at least four characters.
void ecrireMorceau(std::ofstream& sortie, const char* type, const std::vector<std::uint8_t>& donnees)
{
    std::vector<std::uint8_t> morceau;
    ajouter32(morceau, static_cast<std::uint32_t>(donnees.size()));
    morceau.insert(morceau.end(), type, type + 4);
    morceau.insert(morceau.end(), donnees.begin(), donnees.end());
    ajouter32(morceau, crc32(morceau.data() + 4, morceau.size() - 4));
    sortie.write(reinterpret_cast<const char*>(morceau.data()), static_cast<std::streamsize>(morceau.size()));
}

/// A PNG with its pixels in "stored" (uncompressed) deflate blocks: no compression library needed.
void ecrirePng(const std::filesystem::path& chemin, int largeur, int haut, const std::vector<std::uint8_t>& rgb)
{
    std::vector<std::uint8_t> brut;
    brut.reserve(static_cast<std::size_t>(haut) * (static_cast<std::size_t>(largeur) * 3 + 1));
    for (int y = 0; y < haut; ++y) {
        // Each row opens with its filter type; 0 means the bytes are stored as they are.
        brut.push_back(0);
        const auto debut = rgb.begin() + static_cast<std::ptrdiff_t>(y) * largeur * 3;
        brut.insert(brut.end(), debut, debut + largeur * 3);
    }
    std::vector<std::uint8_t> zlib{0x78, 0x01};
    // A stored block holds at most 65535 bytes, and its length goes out low byte first, followed
    // by its complement. A picture of 100 columns by 256 rows makes 256 * 301 = 77056 bytes, so
    // one block of 65535 and a last one of 11521. The test on position 0 lets empty data still
    // produce its one final block.
    for (std::size_t position = 0; position < brut.size() || position == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, brut.size() - position);
        const bool dernier = position + n == brut.size();
        zlib.push_back(dernier ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(n & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        zlib.insert(zlib.end(), brut.begin() + static_cast<std::ptrdiff_t>(position),
                    brut.begin() + static_cast<std::ptrdiff_t>(position + n));
        position += n;
        if (dernier) break;
    }
    // Adler-32 of the uncompressed bytes, filter bytes included, which zlib expects after the last
    // block.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t o : brut) {
        a = (a + o) % 65521;
        b = (b + a) % 65521;
    }
    ajouter32(zlib, (b << 16) | a);

    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    if (!sortie) throw std::runtime_error("Impossible d'écrire « " + chemin.string() + " ».");
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    sortie.write(reinterpret_cast<const char*>(signature.data()), signature.size());
    std::vector<std::uint8_t> entete;
    ajouter32(entete, static_cast<std::uint32_t>(largeur));
    ajouter32(entete, static_cast<std::uint32_t>(haut));
    entete.insert(entete.end(), {8, 2, 0, 0, 0});
    ecrireMorceau(sortie, "IHDR", entete);
    ecrireMorceau(sortie, "IDAT", zlib);
    ecrireMorceau(sortie, "IEND", {});
    if (!sortie) throw std::runtime_error("Impossible d'écrire « " + chemin.string() + " ».");
}

/// Black, deep blue, magenta, orange, pale yellow.
std::array<std::uint8_t, 3> couleur(double v)
{
    static constexpr std::array<std::array<double, 3>, 5> arrets{
        {{0, 0, 0}, {30, 20, 110}, {180, 40, 130}, {250, 140, 40}, {255, 250, 200}}};
    v = std::clamp(v, 0.0, 1.0) * 4.0;
    // Capping at 3 keeps i + 1 inside the table when the input is 1: t is then 1 and gives the
    // last colour. An input of 0.625 becomes 2.5, halfway between stops 2 and 3: 215, 90, 85.
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(v), 3);
    const double t = v - static_cast<double>(i);
    std::array<std::uint8_t, 3> c{};
    for (std::size_t k = 0; k < 3; ++k) {
        c[k] = static_cast<std::uint8_t>(std::lround(arrets[i][k] + (arrets[i + 1][k] - arrets[i][k]) * t));
    }
    return c;
}

} // namespace

void ecrireSpectrogramme(const Piste& piste, const std::filesystem::path& chemin)
{
    const std::size_t n = piste.taille();
    // A signal shorter than one step still gets a column; samples past the end are read as zero.
    const int largeur = static_cast<int>(std::max<std::size_t>(1, n / pasImages));
    std::unique_ptr<std::remove_pointer_t<kiss_fftr_cfg>, void (*)(void*)> fft(
        kiss_fftr_alloc(tailleFft, 0, nullptr, nullptr), [](void* p) { kiss_fftr_free(p); });
    if (!fft) throw std::runtime_error("FFT indisponible.");

    std::vector<float> fenetre(tailleFft);
    for (int i = 0; i < tailleFft; ++i)
        fenetre[static_cast<std::size_t>(i)] =
            static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / tailleFft));
    std::vector<kiss_fft_scalar> entree(tailleFft);
    std::vector<kiss_fft_cpx> sortie(tailleFft / 2 + 1);

    // Power per picture row, rows spaced logarithmically.
    std::vector<double> puissance(static_cast<std::size_t>(largeur) * hauteur, 0.0);
    const double df = fe / tailleFft;
    for (int x = 0; x < largeur; ++x) {
        const std::size_t debut = static_cast<std::size_t>(x) * pasImages;
        for (int i = 0; i < tailleFft; ++i) {
            const std::size_t j = debut + static_cast<std::size_t>(i);
            const float v = j < n ? 0.5f * (piste.g[j] + piste.d[j]) : 0.0f;
            entree[static_cast<std::size_t>(i)] = v * fenetre[static_cast<std::size_t>(i)];
        }
        kiss_fftr(fft.get(), entree.data(), sortie.data());
        for (int y = 0; y < hauteur; ++y) {
            const double bas = fMin * std::pow(fMax / fMin, static_cast<double>(y) / hauteur);
            const double haut = fMin * std::pow(fMax / fMin, static_cast<double>(y + 1) / hauteur);
            int k0 = static_cast<int>(std::floor(bas / df));
            // At the low end a row is narrower than one bin, so k1 is held at k0 or above and
            // neighbouring rows can repeat the same bin.
            int k1 = std::max(k0, static_cast<int>(std::floor(haut / df)));
            k1 = std::min(k1, tailleFft / 2);
            double somme = 0;
            for (int k = k0; k <= k1; ++k) {
                const kiss_fft_cpx c = sortie[static_cast<std::size_t>(k)];
                somme += static_cast<double>(c.r) * c.r + static_cast<double>(c.i) * c.i;
            }
            // The mean, not the sum, so that high rows spanning many bins do not look louder just
            // for being wider.
            puissance[static_cast<std::size_t>(x) * hauteur + static_cast<std::size_t>(y)] = somme / (k1 - k0 + 1);
        }
    }
    // The floor avoids dividing by zero on silence, which then comes out black all over.
    const double maximum = std::max(*std::max_element(puissance.begin(), puissance.end()), 1e-30);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(largeur) * hauteur * 3);
    for (int x = 0; x < largeur; ++x) {
        for (int y = 0; y < hauteur; ++y) {
            const double niveau =
                10 *
                std::log10(std::max(
                    puissance[static_cast<std::size_t>(x) * hauteur + static_cast<std::size_t>(y)] / maximum, 1e-30));
            // The loudest cell is at 0 dB and maps to 1, -40 dB maps to 0.5, and -80 dB or less to
            // 0.
            const std::array<std::uint8_t, 3> c = couleur(1.0 + niveau / dynamique);
            // Row 0 of the picture is its top: the highest frequencies.
            const std::size_t pixel = (static_cast<std::size_t>(hauteur - 1 - y) * static_cast<std::size_t>(largeur) +
                                       static_cast<std::size_t>(x)) *
                                      3;
            std::copy(c.begin(), c.end(), rgb.begin() + static_cast<std::ptrdiff_t>(pixel));
        }
    }
    ecrirePng(chemin, largeur, hauteur, rgb);
}

} // namespace Outils
