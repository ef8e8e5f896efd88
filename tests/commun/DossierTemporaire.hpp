#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Essai {

/// A fresh folder of its own under the system's temporary folder, removed with everything in it at the end by the
/// process that made it (a child forked by a test that ends with exit() destroys its copies of the static ones too).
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
        if (::getpid() != createur_) return;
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
    pid_t createur_ = ::getpid();
};

} // namespace Essai
