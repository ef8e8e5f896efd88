#include "Signaux/Sources/LecteurScriptKWin.hpp"

namespace Signaux {

LecteurScriptKWin::LecteurScriptKWin(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                                     std::filesystem::path modele)
    : script_(std::move(busSession), planificateur,
              modele.empty() ? Plateforme::ScriptKWin::modeleLivre("fenetre-active.js") : std::move(modele),
              "fenetre-active")
{}

LecteurPremierPlan::Devant LecteurScriptKWin::fenetreDecrite(bool presente, bool x11, const std::string& bureau,
                                                             const std::string& classe, const std::string& nom,
                                                             pid_t pid)
{
    if (!presente) return std::nullopt;
    return Fenetre{x11, Plateforme::ScriptKWin::indicesFenetre(x11, bureau, classe, nom), pid > 0 ? pid : 0};
}

void LecteurScriptKWin::demarrer(Rappel rappel)
{
    if (enMarche_) return;
    enMarche_ = true;
    script_.charger([rappel = std::move(rappel)](const QString& methode, const QList<QVariant>& arguments) {
        // Signaler(presente, x11, bureau, classe, nom, pid); the process is a number of the script's, an integer or
        // a double as KWin passes it.
        if (methode != QLatin1String("Signaler") || arguments.size() != 6) return;
        rappel(fenetreDecrite(arguments[0].toBool(), arguments[1].toBool(), arguments[2].toString().toStdString(),
                              arguments[3].toString().toStdString(), arguments[4].toString().toStdString(),
                              static_cast<pid_t>(arguments[5].toLongLong())));
    });
}

void LecteurScriptKWin::arreter()
{
    if (!enMarche_) return;
    enMarche_ = false;
    script_.decharger();
}

} // namespace Signaux
