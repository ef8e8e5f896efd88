#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "Plateforme/SuiviProprietaire.hpp"

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QVariant>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Plateforme {

/// A small script loaded into KWin over D-Bus (`org.kde.KWin`, /Scripting) for as long as this object runs it,
/// which calls back over the session bus. Nothing to install: the script is written from its model (the
/// resources' kwin folder) into a private folder, with "@SERVICE@" and "@CHEMIN@" replaced by our name on the bus
/// and the object path it must call; it is loaded, started, and unloaded at the stop.
///
/// Only calls that come from KWin itself are passed on. Where KWin is not there, or refuses the script, nothing
/// comes: the script is loaded again when KWin's name gets a new owner (KWin started, or restarted without the
/// scripts it ran), or else after a wait that grows with each failure (`Fondation::Relance`). Main thread only.
class ScriptKWin
{
public:
    /// What the script calls: the method's name and its arguments.
    using Reception = std::function<void(const QString& methode, const QList<QVariant>& arguments)>;

    /// `modele`: the script's model; `nom`: a name for it, made unique in the process ("fenetre-active" loads as
    /// "zidedevovozez-fenetre-active-3").
    /// `planificateur` times the waits after a failed load; it must outlive this object.
    ScriptKWin(QDBusConnection busSession, Fondation::Planificateur& planificateur, std::filesystem::path modele,
               const std::string& nom);
    ~ScriptKWin();
    ScriptKWin(const ScriptKWin&) = delete;
    ScriptKWin& operator=(const ScriptKWin&) = delete;

    /// Loads and starts the script; `reception` receives its calls on the main thread. Never waits for KWin.
    void charger(Reception reception);
    /// Unloads it; nothing is passed on afterwards. Unloading a script that is not loaded does nothing.
    void decharger();

    /// The name the script is loaded under in KWin.
    const QString& nom() const { return nom_; }
    /// Whether KWin took the script: absent while it has not answered (or was not asked), false while it is
    /// missing or refuses the script.
    const Fondation::Observable<std::optional<bool>>& accepte() const { return accepte_; }
    /// The interface of the object the script calls.
    static constexpr const char* interface = "org.zidedevovozez.KWin";

    /// The script's text with our bus name and object path put in.
    static std::string preparer(const std::string& modele, const std::string& service, const std::string& chemin);
    /// The model shipped in the resources' kwin folder under `fichier`.
    static std::filesystem::path modeleLivre(const std::string& fichier);

    /// What a window the scripts describe (an X11 one or not, the desktop file KWin gives it, its class and its
    /// name) says of its application, for the resolver: an X11 window's desktop file is the id it declares, as on
    /// the X server; a Wayland window's is made by KWin from its app id, which its class holds already, and serves
    /// as a second name to try.
    static ResolveurIdentite::Indices indicesFenetre(bool x11, const std::string& bureau, const std::string& classe,
                                                     const std::string& nom);

    // ------------------------------------------------------------------------------------------------------
private:
    class Objet;

    void ecrireEtCharger();
    void recevoir(const QString& expediteur, const QString& methode, const QList<QVariant>& arguments);
    void effacerFichier();

    QDBusConnection bus_;
    std::filesystem::path modele_;
    QString chemin_;
    QString nom_;
    std::filesystem::path fichier_;
    Reception reception_;
    /// KWin's unique name on the bus, once it has taken the script.
    QString kwin_;
    bool charge_ = false;
    /// Counts the loads, so that an answer to an earlier one is told apart.
    int generation_ = 0;
    Fondation::Observable<std::optional<bool>> accepte_;
    Fondation::Relance relance_;
    SuiviProprietaire suivi_;
    Fondation::Connexion arrivee_;
    Fondation::Connexion depart_;
    /// Receives the script's calls, kept for this object's life (a call may unload the script from inside it); its
    /// children are the pending calls, which go with it.
    std::unique_ptr<Objet> objet_;
};

} // namespace Plateforme
