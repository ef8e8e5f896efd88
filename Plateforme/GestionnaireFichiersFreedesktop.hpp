#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Plateforme/GestionnaireFichiers.hpp"
#include "Plateforme/SuiviProprietaire.hpp"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <memory>

class QObject;

namespace Plateforme {

/// The file manager through the desktop's shared interface `org.freedesktop.FileManager1` on the session bus
/// (`ShowFolders`, `ShowItems`), which every usual file manager offers; where no file manager answers there,
/// `xdg-open` on the folder, started on its own without a shell. After a call that failed, the folder goes straight
/// to `xdg-open` for a wait that grows with each failure (`Fondation::Relance`), or until a file manager takes the
/// interface's name.
class GestionnaireFichiersFreedesktop final : public GestionnaireFichiers
{
public:
    /// How long a file manager may take to answer (started on demand, it may first have to start) before the
    /// folder is opened the other way.
    static constexpr int delaiMs = 8000;

    /// `busSession`: the session bus, or a test's bus; not connected: always `programme`. `planificateur` times
    /// the waits after a failure; it must outlive this object. `programme`: the opener of last resort, given the
    /// folder's path as its one argument.
    GestionnaireFichiersFreedesktop(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                                    QString programme = QStringLiteral("xdg-open"));
    ~GestionnaireFichiersFreedesktop() override;

    void ouvrirDossier(const std::filesystem::path& dossier) override;
    void montrerFichier(const std::filesystem::path& fichier) override;

    // ------------------------------------------------------------------------------------------------------
private:
    /// Calls `methode` with the item's address; when that fails, opens `dossierDeSecours`.
    void demander(const QString& methode, const std::filesystem::path& element,
                  const std::filesystem::path& dossierDeSecours);
    void ouvrirAutrement(const std::filesystem::path& dossier);

    QDBusConnection bus_;
    Fondation::Relance relance_;
    SuiviProprietaire gestionnaire_;
    Fondation::Connexion arrivee_;
    QString programme_;
    // Owns the pending calls: an answer that comes after us is dropped.
    std::unique_ptr<QObject> contexte_;
};

} // namespace Plateforme
