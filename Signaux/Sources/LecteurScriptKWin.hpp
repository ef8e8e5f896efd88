#pragma once

#include "Signaux/Sources/LecteurPremierPlan.hpp"

#include <QDBusConnection>
#include <QString>
#include <filesystem>
#include <memory>

namespace Signaux {

/// The window in front on KDE Plasma: a small script loaded into KWin over D-Bus (`org.kde.KWin`, /Scripting)
/// for as long as the reader runs, which tells this reader over the session bus which window has the focus, at
/// start and at each activation. Nothing to install: the script is written from the application's resources
/// into a private folder, loaded, started, and unloaded at the stop.
///
/// Only calls that come from KWin itself are believed. Where KWin is not there, or refuses the script, the
/// reader never answers.
class LecteurScriptKWin final : public LecteurPremierPlan
{
public:
    /// `modele`: the script with "@SERVICE@" and "@CHEMIN@" to fill in (the resources' `kwin/fenetre-active.js`
    /// when empty).
    explicit LecteurScriptKWin(QDBusConnection busSession, std::filesystem::path modele = {});
    ~LecteurScriptKWin() override;

    void demarrer(Rappel rappel) override;
    void arreter() override;

    /// The name the script is loaded under in KWin.
    const QString& nomDuScript() const { return nomScript_; }

    /// The script's text with our bus name and object path put in.
    static std::string preparerScript(const std::string& modele, const std::string& service, const std::string& chemin);

    /// The window the script describes (whether one has the focus, whether it is an X11 one, the desktop file
    /// KWin gives it, its class and its name) as the resolver reads it: an X11 window's desktop file is the id it
    /// declares, as on the X server; a Wayland window's is made by KWin from its app id, which its class holds
    /// already, and serves as a second name to try.
    static Devant fenetreDecrite(bool presente, bool x11, const std::string& bureau, const std::string& classe,
                                 const std::string& nom);

private:
    class Recepteur;

    void charger();
    void signaler(const QString& expediteur, bool presente, bool x11, const QString& bureau, const QString& classe,
                  const QString& nom);
    void effacerFichier();

    QDBusConnection bus_;
    std::filesystem::path modele_;
    QString chemin_;
    QString nomScript_;
    std::filesystem::path fichier_;
    Rappel rappel_;
    /// KWin's unique name on the bus, once it has taken the script.
    QString kwin_;
    bool enMarche_ = false;
    /// Counts the starts, so that an answer to an earlier one is told apart.
    int generation_ = 0;
    /// Receives the script's calls, kept for the reader's life (a call may stop the reader from inside it); its
    /// children are the pending calls, which go with it.
    std::unique_ptr<Recepteur> recepteur_;
};

} // namespace Signaux
