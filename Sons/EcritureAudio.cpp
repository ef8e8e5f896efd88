/*
 * Turns float channels into an integer PCM file through libsndfile. Both public functions reduce
 * their input to one span per channel and hand it to `ecrireCanaux`, which does the rest in a
 * fixed order: validate the format, remove the old file, create the new one, write interleaved
 * blocks, close. Validation comes first so that a refused request leaves an existing file
 * untouched. Once the new file is open, any exception removes it before travelling on to the
 * caller.
 */
#include "Sons/EcritureAudio.hpp"

#include "Sons/ErreurFichierAudio.hpp"
#include "Sons/FichierSndfile.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Sons::EcritureAudio {

namespace {

using Cas = ErreurFichierAudio::Cas;

// Changes ASCII letters only, whatever the locale; the bytes of accented UTF-8 characters pass
// through unchanged.
std::string enMinuscules(std::string texte)
{
    for (char& c : texte)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return texte;
}

/// The libsndfile container for an extension, none when it names no container we write.
std::optional<int> conteneur(const std::string& extension)
{
    if (extension == "wav") return SF_FORMAT_WAV;
    if (extension == "aif" || extension == "aiff") return SF_FORMAT_AIFF;
    if (extension == "caf") return SF_FORMAT_CAF;
    if (extension == "flac") return SF_FORMAT_FLAC;
    return std::nullopt;
}

// Gives the sample encoding to be OR-ed with the container. A depth listed here may still not suit
// the container, as 32 bits with FLAC; `sf_format_check` decides on the pair.
std::optional<int> encodage(int format, int bits)
{
    switch (bits) {
    case 8:
        // WAV's 8-bit samples are unsigned by definition; the other containers store them signed.
        return format == SF_FORMAT_WAV ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_S8;
    case 16:
        return SF_FORMAT_PCM_16;
    case 24:
        return SF_FORMAT_PCM_24;
    case 32:
        return SF_FORMAT_PCM_32;
    default:
        return std::nullopt;
    }
}

/// Writes `longueur` frames of each channel, a channel shorter than that being completed with silence.
void ecrireCanaux(std::span<const std::span<const float>> canaux, std::size_t longueur, double frequence,
                  const std::filesystem::path& chemin, int bits)
{
    const std::string nom = chemin.filename().string();
    // `extension()` keeps its dot, so "Pluie.WAV" gives ".WAV", then "wav". Without an extension
    // the offset is 0, since `substr(1)` on an empty string would throw.
    const std::string extension = enMinuscules(chemin.extension().string().substr(chemin.has_extension() ? 1 : 0));

    const std::optional<int> format = conteneur(extension);
    if (!format)
        throw ErreurFichierAudio(Cas::formatImpossible, nom,
                                 extension.empty() ? "le nom n'a pas d'extension (wav, aiff, caf ou flac)"
                                                   : "l'extension « " + extension +
                                                         " » ne désigne aucun format connu (wav, aiff, caf ou flac)");
    if (canaux.empty()) throw ErreurFichierAudio(Cas::formatImpossible, nom, "le tampon n'a aucun canal");
    const std::optional<int> codage = encodage(*format, bits);
    SF_INFO info{};
    // Capped before the cast, so that a huge count cannot wrap round to a small one that the check
    // would accept.
    info.channels = static_cast<int>(std::min<std::size_t>(canaux.size(), std::numeric_limits<int>::max()));
    // A valid rate for the check alone, which then judges container, depth and channel count; the
    // real rate gets its own test and message below.
    info.samplerate = 48000;
    if (codage) info.format = *format | *codage;
    if (!codage || sf_format_check(&info) == SF_FALSE)
        throw ErreurFichierAudio(Cas::formatImpossible, nom,
                                 "un fichier " + extension + " en " + std::to_string(bits) + " bits sur " +
                                     std::to_string(canaux.size()) + (canaux.size() > 1 ? " canaux" : " canal") +
                                     " n'est pas possible");
    // Must precede the cast to `int`, which is undefined for NaN or an out-of-range value. 44100.5
    // is refused because it differs from its floor.
    if (!std::isfinite(frequence) || frequence < 1 || frequence > std::numeric_limits<int>::max() ||
        frequence != std::floor(frequence))
        throw ErreurFichierAudio(Cas::formatImpossible, nom,
                                 "la fréquence d'échantillonnage doit être un nombre entier de hertz");
    info.samplerate = static_cast<int>(frequence);

    // Replace, not overwrite: a file we may not write but whose folder we may is still replaced.
    ::unlink(chemin.c_str());
    FichierSndfile fichier = FichierSndfile::creer(chemin, info);
    try {
        // Clip instead of letting values beyond full scale wrap around to the opposite sign.
        sf_command(fichier.sndfile(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

        constexpr std::size_t bloc = 8192;
        const std::size_t n = canaux.size();
        // Allocated inside the `try`, so that running out of memory also removes the new file and
        // becomes an `ErreurFichierAudio`.
        std::vector<float> entrelaces(bloc * n);
        // 20000 frames go out as 8192, 8192 and 3616. With no frames the loop is skipped and the
        // file is still closed normally.
        for (std::size_t debut = 0; debut < longueur; debut += bloc) {
            const std::size_t images = std::min(bloc, longueur - debut);
            for (std::size_t i = 0; i < images; ++i) {
                const std::size_t j = debut + i;
                // Frame i of channel c lands at i * n + c: in stereo, the right sample of frame 2
                // is at index 5.
                for (std::size_t c = 0; c < n; ++c)
                    entrelaces[i * n + c] = j < canaux[c].size() ? canaux[c][j] : 0.0f;
            }
            // Cleared first and copied straight after, so the number reported belongs to this
            // write and not to an earlier or later call.
            errno = 0;
            const sf_count_t ecrites =
                sf_writef_float(fichier.sndfile(), entrelaces.data(), static_cast<sf_count_t>(images));
            const int numero = errno;
            if (ecrites != static_cast<sf_count_t>(images))
                throw ErreurFichierAudio(Cas::ecriture, nom, fichier.detailDerniereErreur(numero));
        }
        // Closed inside the `try` because the last data may fail to reach the disk only now; the
        // destructor would ignore that failure.
        fichier.fermer(Cas::ecriture);
    } catch (const std::bad_alloc&) {
        ::unlink(chemin.c_str());
        throw ErreurFichierAudio(Cas::tamponImpossible, nom, "mémoire insuffisante");
    } catch (...) {
        ::unlink(chemin.c_str());
        throw;
    }
}

} // namespace

void ecrire(const TamponPCM& tampon, const std::filesystem::path& chemin, int bits)
{
    std::vector<std::span<const float>> canaux;
    // Each span stops at `longueur` even if the vector holds more; a shorter one is padded by
    // `ecrireCanaux`.
    for (const std::vector<float>& canal : tampon.canaux)
        canaux.emplace_back(canal.data(), std::min(canal.size(), tampon.longueur));
    ecrireCanaux(canaux, tampon.longueur, tampon.frequence, chemin, bits);
}

void ecrire(std::span<const float> gauche, std::span<const float> droite, double frequence,
            const std::filesystem::path& chemin, int bits)
{
    if (gauche.size() > std::numeric_limits<std::uint32_t>::max())
        throw ErreurFichierAudio(Cas::tamponImpossible, chemin.filename().string(),
                                 "trop d'échantillons pour un seul fichier");
    // `first` requires a count no larger than the span, hence the minimum.
    const std::span<const float> canaux[] = {gauche, droite.first(std::min(droite.size(), gauche.size()))};
    ecrireCanaux(canaux, gauche.size(), frequence, chemin, bits);
}

} // namespace Sons::EcritureAudio
