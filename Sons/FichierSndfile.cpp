/*
 * Owns a file descriptor together with the libsndfile handle opened on it, and turns failures of
 * either into `ErreurFichierAudio`. The library is told not to close the descriptor, so this class
 * closes both, handle first. `errno` is cleared before a library call and copied right after,
 * because a system error code from libsndfile needs it for its text. A writer should end with
 * `fermer`, the only close that reports errors.
 */
#include "Sons/FichierSndfile.hpp"

#include "Fondation/FichierAtomique.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Sons {

namespace {

std::string descriptionSysteme(int numeroErreur)
{
    if (numeroErreur == 0) return "erreur du système";
    return Fondation::descriptionErreur(std::error_code(numeroErreur, std::generic_category()));
}

} // namespace

// `numeroErreur` counts only for `SF_ERR_SYSTEM`; the other codes ignore it.
std::string FichierSndfile::detail(int codeSndfile, int numeroErreur)
{
    switch (codeSndfile) {
    case SF_ERR_NO_ERROR:
        return "erreur inconnue";
    case SF_ERR_UNRECOGNISED_FORMAT:
        return "format audio non reconnu";
    case SF_ERR_SYSTEM:
        return descriptionSysteme(numeroErreur);
    case SF_ERR_MALFORMED_FILE:
        return "fichier audio mal formé";
    case SF_ERR_UNSUPPORTED_ENCODING:
        return "encodage audio non pris en charge";
    default:
        // libsndfile's other codes are internal; its own text is English, so only the number is kept.
        return "erreur de la bibliothèque audio n° " + std::to_string(codeSndfile);
    }
}

FichierSndfile FichierSndfile::ouvrir(const std::filesystem::path& chemin, SF_INFO& info)
{
    const std::string nom = chemin.filename().string();
    // Without O_NONBLOCK, opening a named pipe would wait for a writer for ever.
    const int descripteur = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descripteur < 0) throw ErreurFichierAudio(ErreurFichierAudio::Cas::lecture, nom, descriptionSysteme(errno));
    struct stat etat
    {};
    if (::fstat(descripteur, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        // A directory opens read-only without error, so it is caught here and given the text of
        // `EISDIR`. `etat` starts zeroed, which makes this false if `fstat` itself failed.
        const bool dossier = S_ISDIR(etat.st_mode);
        ::close(descripteur);
        throw ErreurFichierAudio(ErreurFichierAudio::Cas::lecture, nom,
                                 dossier ? descriptionSysteme(EISDIR) : "ce n'est pas un fichier ordinaire");
    }
    ::fcntl(descripteur, F_SETFL, ::fcntl(descripteur, F_GETFL) & ~O_NONBLOCK);
    // libsndfile expects a zero `format` when reading, and fills the structure in on opening.
    info = SF_INFO{};
    errno = 0;
    SNDFILE* sndfile = sf_open_fd(descripteur, SFM_READ, &info, SF_FALSE);
    if (sndfile == nullptr) {
        const int numero = errno;
        // No handle exists after a failed open, so the code is asked of the null handle, before
        // anything else calls the library.
        const int code = sf_error(nullptr);
        ::close(descripteur);
        throw ErreurFichierAudio(ErreurFichierAudio::Cas::lecture, nom, detail(code, numero));
    }
    return FichierSndfile(descripteur, sndfile, nom);
}

FichierSndfile FichierSndfile::creer(const std::filesystem::path& chemin, SF_INFO& info)
{
    const std::string nom = chemin.filename().string();
    // The mode is narrowed by the process's umask; `O_TRUNC` empties a file already there.
    const int descripteur = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descripteur < 0) throw ErreurFichierAudio(ErreurFichierAudio::Cas::ecriture, nom, descriptionSysteme(errno));
    errno = 0;
    SNDFILE* sndfile = sf_open_fd(descripteur, SFM_WRITE, &info, SF_FALSE);
    if (sndfile == nullptr) {
        const int numero = errno;
        const int code = sf_error(nullptr);
        ::close(descripteur);
        throw ErreurFichierAudio(ErreurFichierAudio::Cas::ecriture, nom, detail(code, numero));
    }
    return FichierSndfile(descripteur, sndfile, nom);
}

FichierSndfile::FichierSndfile(int descripteur, SNDFILE* sndfile, std::string nom)
    : descripteur_(descripteur), sndfile_(sndfile), nom_(std::move(nom))
{}

FichierSndfile::FichierSndfile(FichierSndfile&& autre) noexcept
    : descripteur_(autre.descripteur_), sndfile_(autre.sndfile_), nom_(std::move(autre.nom_))
{
    // The source must give up both, or its destructor would close them too, perhaps hitting a
    // descriptor number reused by then.
    autre.descripteur_ = -1;
    autre.sndfile_ = nullptr;
}

FichierSndfile::~FichierSndfile()
{
    // The handle goes first because `sf_close` may still write through the descriptor. Results are
    // dropped, since a destructor must not throw.
    if (sndfile_ != nullptr) sf_close(sndfile_);
    if (descripteur_ >= 0) ::close(descripteur_);
}

std::string FichierSndfile::detailDerniereErreur(int numeroErreur) const
{
    return detail(sf_error(sndfile_), numeroErreur);
}

// Both closes run and both members are reset before any throw, so nothing leaks and the destructor
// then has nothing to do. If both fail, the library's error is reported, having come first.
void FichierSndfile::fermer(ErreurFichierAudio::Cas cas)
{
    errno = 0;
    const int code = sf_close(sndfile_);
    const int numero = errno;
    sndfile_ = nullptr;
    const int fermeture = ::close(descripteur_);
    // Meaningful only when `close` failed; kept now because later calls may change `errno`.
    const int numeroFermeture = errno;
    descripteur_ = -1;
    if (code != SF_ERR_NO_ERROR) throw ErreurFichierAudio(cas, nom_, detail(code, numero));
    // A delayed write error (NFS, full disk) may only show when the descriptor is closed.
    if (fermeture != 0) throw ErreurFichierAudio(cas, nom_, descriptionSysteme(numeroFermeture));
}

} // namespace Sons
