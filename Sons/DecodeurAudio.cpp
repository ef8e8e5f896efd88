/*
 * Opens a sound file, lets the caller judge its header, then reads interleaved blocks and splits
 * them into two channel vectors until a read gives nothing. Refusals and memory failures leave as
 * exceptions with no result, whereas a read error is recorded in `interruption` beside the frames
 * already kept.
 */
#include "Sons/DecodeurAudio.hpp"

#include "Sons/ErreurChargement.hpp"
#include "Sons/FichierSndfile.hpp"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

namespace Sons::DecodeurAudio {

namespace {

/// Samples decoded per read, all channels together.
constexpr std::size_t echantillonsParLecture = std::size_t{1} << 17;
// Reserving is only a hint; a corrupt header announcing billions of frames must not make us reserve them.
constexpr sf_count_t reserveMaximale = sf_count_t{1} << 26;

} // namespace

Decodage decoder(const std::filesystem::path& chemin, const Admission& admettre)
{
    SF_INFO info{};
    FichierSndfile fichier = FichierSndfile::ouvrir(chemin, info);
    if (info.channels <= 0)
        throw ErreurFichierAudio(ErreurFichierAudio::Cas::lecture, fichier.nom(), "aucun canal audio");
    const auto canaux = static_cast<std::size_t>(info.channels);
    // Called outside the `try`, so whatever the caller throws passes through unchanged. Without a
    // callback the limit is the largest `size_t`.
    const std::size_t imagesMaximales =
        admettre ? admettre(Entete{static_cast<double>(info.samplerate), info.channels, info.frames})
                 : std::numeric_limits<std::size_t>::max();
    // The buffer holds a fixed number of samples: a file of a thousand channels reads fewer frames at a time.
    const auto bloc = static_cast<sf_count_t>(std::max<std::size_t>(echantillonsParLecture / canaux, 1));

    Decodage decodage;
    decodage.frequence = static_cast<double>(info.samplerate);
    try {
        // Clamping comes before the cast, since a negative frame count would turn into a huge
        // unsigned one. The vectors still grow past this reserve when the file holds more.
        const auto reserve = std::min(static_cast<std::size_t>(std::clamp<sf_count_t>(info.frames, 0, reserveMaximale)),
                                      imagesMaximales);
        decodage.gauche.reserve(reserve);
        if (canaux > 1) decodage.droite.reserve(reserve);
        std::vector<float> entrelaces(static_cast<std::size_t>(bloc) * canaux);
        for (;;) {
            // Cleared so that an old value is not taken for this read's, then copied at once
            // because later calls may overwrite it.
            errno = 0;
            const sf_count_t lues = sf_readf_float(fichier.sndfile(), entrelaces.data(), bloc);
            const int numero = errno;
            if (lues <= 0) {
                if (sf_error(fichier.sndfile()) != SF_ERR_NO_ERROR)
                    decodage.interruption = fichier.detailDerniereErreur(numero);
                break;
            }
            // This check keeps the size within the limit, so the subtraction cannot wrap. With
            // 100000 frames admitted in stereo, a first read of 65536 leaves room for 34464; a
            // second full block throws.
            if (static_cast<std::size_t>(lues) > imagesMaximales - decodage.gauche.size())
                throw ErreurFichierAudio(ErreurFichierAudio::Cas::lecture, fichier.nom(),
                                         "le fichier est plus long que son en-tête ne le permet");
            for (std::size_t i = 0; i < static_cast<std::size_t>(lues); ++i) {
                const float* image = entrelaces.data() + i * canaux;
                decodage.gauche.push_back(image[0]);
                if (canaux > 1) decodage.droite.push_back(image[1]);
            }
        }
        // Stays inside the `try` because this copy allocates a second full channel and may run out
        // of memory too.
        if (canaux == 1) decodage.droite = decodage.gauche;
    } catch (const std::bad_alloc&) {
        throw ErreurChargement::illisible(fichier.nom());
    } catch (const std::length_error&) {
        throw ErreurChargement::illisible(fichier.nom());
    }
    return decodage;
}

} // namespace Sons::DecodeurAudio
