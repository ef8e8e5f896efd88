#pragma once

#include "Sons/ErreurFichierAudio.hpp"

#include <filesystem>
#include <sndfile.h>
#include <string>

namespace Sons {

/// An audio file open through libsndfile, on a descriptor of our own so that a system failure is reported
/// with its exact errno (libsndfile keeps only an English text of it). Closes both on destruction.
/// Used by the decoder and the writer only; not part of the module's interface.
class FichierSndfile
{
public:
    /// Opens an existing file; `info` receives its format. Throws `ErreurFichierAudio::Cas::lecture`.
    static FichierSndfile ouvrir(const std::filesystem::path& chemin, SF_INFO& info);
    /// Creates (or truncates) a file in the format of `info`. Throws `ErreurFichierAudio::Cas::ecriture`.
    static FichierSndfile creer(const std::filesystem::path& chemin, SF_INFO& info);

    FichierSndfile(FichierSndfile&& autre) noexcept;
    FichierSndfile& operator=(FichierSndfile&&) = delete;
    FichierSndfile(const FichierSndfile&) = delete;
    ~FichierSndfile();

    SNDFILE* sndfile() const { return sndfile_; }
    const std::string& nom() const { return nom_; }

    /// The French clause for the file's last libsndfile failure, or for `numeroErreur` when it is a system one.
    std::string detailDerniereErreur(int numeroErreur) const;
    /// Closes the file, reporting a failure to finish it (a header that could not be written) as `cas`.
    void fermer(ErreurFichierAudio::Cas cas);

    /// The French clause for a libsndfile error code.
    static std::string detail(int codeSndfile, int numeroErreur);

private:
    FichierSndfile(int descripteur, SNDFILE* sndfile, std::string nom);

    int descripteur_;
    SNDFILE* sndfile_;
    std::string nom_;
};

} // namespace Sons
