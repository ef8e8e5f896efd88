#pragma once

#include <exception>
#include <string>

namespace Sons {

/// An audio file that could not be read or written, with a French description naming the file.
class ErreurFichierAudio : public std::exception
{
public:
    enum class Cas
    {
        /// The file cannot be opened, is not audio, or breaks off while being decoded.
        lecture,
        /// The file cannot be created or written (missing folder, no permission, disk full...).
        ecriture,
        /// The asked format cannot be written: unknown extension, bit depth or sample rate out of reach.
        formatImpossible,
        /// The samples cannot be gathered for writing (too many frames for one file).
        tamponImpossible,
    };

    /// `nom` is the file's last path component; `detail` a short French clause without a final full stop.
    ErreurFichierAudio(Cas cas, std::string nom, std::string detail);

    Cas cas() const { return cas_; }
    const std::string& nom() const { return nom_; }
    const std::string& detail() const { return detail_; }
    /// "Le fichier « nom » ne peut pas être lu : detail." (or "écrit" for every case but `lecture`).
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    Cas cas_;
    std::string nom_;
    std::string detail_;
    std::string description_;
};

} // namespace Sons
