#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Plateforme {

/// Turns what a window or a process says about itself into an application's identity: a desktop-entry id and
/// the entry's French name.
///
/// The rule, in order: an id the application declares (`_GTK_APPLICATION_ID`, `_KDE_NET_WM_DESKTOP_FILE`, a
/// sound stream's `application.id`) is the identifier; otherwise the desktop entry whose `StartupWMClass`, then
/// whose id, matches the class or the instance (letter case ignored); otherwise the class itself. The name is
/// the entry's `Name[fr]`, else its `Name`, else the identifier.
///
/// The entries are read once from the search folders and read again when one of those folders changes.
/// Not thread-safe: one resolver per thread.
class ResolveurIdentite
{
public:
    /// What is known of an application.
    struct Indices
    {
        /// A desktop-entry id the application declares; a trailing ".desktop" and leading folders are tolerated.
        std::string idDeclare;
        /// Another name the application goes by (`WM_CLASS` instance, a stream's application name).
        std::string instance;
        /// The name it is known by (`WM_CLASS` class, a process's binary): the identifier of last resort.
        std::string classe;
        friend bool operator==(const Indices&, const Indices&) = default;
    };

    struct Identite
    {
        std::string identifiant;
        std::string nom;
        friend bool operator==(const Identite&, const Identite&) = default;
    };

    /// `dossiers`: the folders of desktop entries, the first one winning when two hold the same id.
    explicit ResolveurIdentite(std::vector<std::filesystem::path> dossiers);

    /// `$XDG_DATA_HOME/applications`, then `applications` in each folder of `$XDG_DATA_DIRS` (with the usual
    /// defaults when these variables are unset).
    static std::vector<std::filesystem::path> dossiersParDefaut();
    /// The desktop's one resolver, on the default folders: the same object at each call, so that every part of
    /// the application that names applications (the frontmost source, the running applications of the settings,
    /// the iconifying of an application's windows) names them alike. Main thread only.
    static std::shared_ptr<ResolveurIdentite> duBureau();

    /// The identity; both fields empty when the indices are all empty.
    Identite resoudre(const Indices& indices);

    // ------------------------------------------------------------------------------------------------------
private:
    struct Entree
    {
        std::string nom;
        std::string nomFr;
        std::string startupWmClass;
    };

    void rafraichirSiBesoin();
    void indexer();
    std::string nomDe(const std::string& identifiant) const;
    const std::string* idParClasse(const std::string& nom) const;

    std::vector<std::filesystem::path> dossiers_;
    std::vector<std::filesystem::file_time_type> datesDossiers_;
    bool indexe_ = false;
    std::map<std::string, Entree> entrees_;
    // Lower-cased keys → entry id.
    std::map<std::string, std::string> parStartupWmClass_;
    std::map<std::string, std::string> parId_;
    std::map<std::string, std::string> parDernierSegment_;
};

} // namespace Plateforme
