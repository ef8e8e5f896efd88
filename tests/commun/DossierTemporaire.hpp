#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace Essai {

/// A fresh folder of its own under the system's temporary folder, removed with everything in it at the end.
class DossierTemporaire
{
public:
    DossierTemporaire()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "zdz-essai-XXXXXX").string();
        if (::mkdtemp(modele.data()) == nullptr) throw std::runtime_error("Dossier temporaire impossible à créer.");
        chemin_ = modele;
    }
    ~DossierTemporaire()
    {
        std::error_code ignoree;
        std::filesystem::remove_all(chemin_, ignoree);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }

    /// Creates a one-byte file in the folder (for code that looks only at names).
    std::filesystem::path toucher(const std::string& nom) const
    {
        const std::filesystem::path p = chemin_ / nom;
        std::ofstream(p).put('\0');
        return p;
    }

private:
    std::filesystem::path chemin_;
};

} // namespace Essai
