#pragma once

#include "Plateforme/ScriptKWin.hpp"
#include "Signaux/Sources/LecteurPremierPlan.hpp"

#include <QDBusConnection>
#include <filesystem>
#include <string>

namespace Signaux {

/// The window in front on KDE Plasma: the script `kwin/fenetre-active.js`, loaded into KWin for as long as the
/// reader runs (`Plateforme::ScriptKWin`), tells which window has the focus, at start and at each activation.
/// Where KWin is not there, or refuses the script, the reader does not answer until KWin takes it.
class LecteurScriptKWin final : public LecteurPremierPlan
{
public:
    /// `modele`: the script's model (the shipped one when empty). `planificateur` times the waits after a failed
    /// load; it must outlive the reader.
    LecteurScriptKWin(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                      std::filesystem::path modele = {});

    void demarrer(Rappel rappel) override;
    void arreter() override;

    /// The name the script is loaded under in KWin.
    const QString& nomDuScript() const { return script_.nom(); }

    /// The window the script describes: whether one has the focus, then as `ScriptKWin::indicesFenetre`, and its
    /// process (0: unknown).
    static Devant fenetreDecrite(bool presente, bool x11, const std::string& bureau, const std::string& classe,
                                 const std::string& nom, pid_t pid = 0);

private:
    Plateforme::ScriptKWin script_;
    bool enMarche_ = false;
};

} // namespace Signaux
