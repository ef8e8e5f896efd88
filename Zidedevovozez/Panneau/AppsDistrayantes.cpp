/*
 * Works out which running applications can be offered for the list of distracting ones, and edits
 * that list. `aAjouter` filters and sorts candidates, whose identifiers are what `ajouter` and
 * `retirer` expect. Both edits change the preference first and then have the orchestrator apply
 * the observation settings again. Nothing is kept here between calls.
 */
#include "Zidedevovozez/Panneau/AppsDistrayantes.hpp"

#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"

#include <QCollator>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace Zidedevovozez::AppsDistrayantes {

Plateforme::ResolveurIdentite::Indices indicesPropres()
{
    // As Qt's X11 windows write WM_CLASS: the instance from RESOURCE_NAME or the name the program was run by, the
    // class from the application's name (that name capitalised when it has none).
    const QString programme = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    QString instance = qEnvironmentVariable("RESOURCE_NAME");
    if (instance.isEmpty()) instance = programme;
    QString classe = QCoreApplication::applicationName();
    // Run as "/opt/bin/exemple" with no application name, the instance is "exemple" and the class
    // "Exemple".
    if (classe.isEmpty() && !programme.isEmpty()) classe = programme.front().toUpper() + programme.mid(1);
    return {{}, instance.toStdString(), classe.toStdString()};
}

std::vector<Candidat> aAjouter(const std::vector<Plateforme::ResolveurIdentite::Identite>& ouvertes,
                               const std::vector<std::string>& listees, std::string_view idPropre,
                               const QLocale& locale)
{
    std::vector<Candidat> candidats;
    for (const auto& application : ouvertes) {
        const std::string& id = application.identifiant;
        if (id.empty() || id == idPropre) continue;
        if (std::find(listees.begin(), listees.end(), id) != listees.end()) continue;
        candidats.push_back({id, application.nom.empty() ? id : application.nom});
    }
    QCollator collation(locale);
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only by case compare equal here, so the stable sort is what keeps them in
    // their incoming order.
    std::stable_sort(candidats.begin(), candidats.end(), [&](const Candidat& a, const Candidat& b) {
        return collation.compare(QString::fromStdString(a.nom), QString::fromStdString(b.nom)) < 0;
    });
    return candidats;
}

std::string nomAffiche(std::string nom)
{
    constexpr std::string_view suffixe = ".app";
    // The strict size test keeps a name that is just ".app" from becoming empty. "Notes.app" gives
    // "Notes", and "a.app.app" loses only its last suffix.
    if (nom.size() > suffixe.size() && nom.ends_with(suffixe)) nom.erase(nom.size() - suffixe.size());
    return nom;
}

bool ajouter(Preferences& prefs, Orchestre& orchestre, const std::string& identifiant)
{
    const auto& listees = prefs.appsDistrayantes();
    // Tested before any write, so a refused identifier neither touches the preference nor makes
    // the observer start over with the same list.
    if (identifiant.empty() || std::find(listees.begin(), listees.end(), identifiant) != listees.end()) return false;
    prefs.appsDistrayantes.modifierEnPlace([&](std::vector<std::string>& liste) { liste.push_back(identifiant); });
    orchestre.appliquerReglagesObservation();
    return true;
}

void retirer(Preferences& prefs, Orchestre& orchestre, const std::string& identifiant)
{
    // An identifier that is not listed leaves the list as it was, but the settings are still
    // applied again.
    prefs.appsDistrayantes.modifierEnPlace([&](std::vector<std::string>& liste) { std::erase(liste, identifiant); });
    orchestre.appliquerReglagesObservation();
}

} // namespace Zidedevovozez::AppsDistrayantes
