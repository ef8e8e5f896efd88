#include "Signaux/Sources/LecteurScriptKWin.hpp"

namespace Signaux {

LecteurScriptKWin::LecteurScriptKWin(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                                     std::filesystem::path modele)
    : script_(std::move(busSession), planificateur,
              modele.empty() ? Plateforme::ScriptKWin::modeleLivre("fenetre-active.js") : std::move(modele),
              "fenetre-active")
{}

LecteurPremierPlan::Devant LecteurScriptKWin::fenetreDecrite(bool presente, bool x11, const std::string& bureau,
                                                             const std::string& classe, const std::string& nom)
{
    if (!presente) return std::nullopt;
    return Fenetre{x11, Plateforme::ScriptKWin::indicesFenetre(x11, bureau, classe, nom)};
}

void LecteurScriptKWin::demarrer(Rappel rappel)
{
    if (enMarche_) return;
    enMarche_ = true;
    script_.charger([rappel = std::move(rappel)](const QString& methode, const QList<QVariant>& arguments) {
        // Signaler(presente, x11, bureau, classe, nom).
        if (methode != QLatin1String("Signaler") || arguments.size() != 5) return;
        rappel(fenetreDecrite(arguments[0].toBool(), arguments[1].toBool(), arguments[2].toString().toStdString(),
                              arguments[3].toString().toStdString(), arguments[4].toString().toStdString()));
    });
}

void LecteurScriptKWin::arreter()
{
    if (!enMarche_) return;
    enMarche_ = false;
    script_.decharger();
}

} // namespace Signaux
