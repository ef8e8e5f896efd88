#pragma once

#include <filesystem>

namespace Plateforme {

/// The desktop's file manager, asked to show the user a folder or a file. What it does then is its own
/// business: nothing is answered.
class GestionnaireFichiers
{
public:
    virtual ~GestionnaireFichiers() = default;

    /// Opens the folder in a window of the file manager.
    virtual void ouvrirDossier(const std::filesystem::path& dossier) = 0;

    /// Shows the folder that holds the file, with the file selected where the file manager can.
    virtual void montrerFichier(const std::filesystem::path& fichier) = 0;
};

} // namespace Plateforme
