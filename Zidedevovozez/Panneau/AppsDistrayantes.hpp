#pragma once

#include "Plateforme/ResolveurIdentite.hpp"

#include <QLocale>
#include <string>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

class Orchestre;
class Preferences;

/// The rules of the list of distracting applications, which the settings keep as the identifiers the
/// frontmost-application source reports, in the order the user added them.
namespace AppsDistrayantes {

/// An application the user may add: its identifier and the name to show.
struct Candidat
{
    std::string identifiant;
    std::string nom;
    friend bool operator==(const Candidat&, const Candidat&) = default;
};

/// What this application's own windows say of it, as Qt writes it on them: no declared id, the instance
/// (`RESOURCE_NAME`, else the executable's name) and the class (the application's name) of `WM_CLASS`.
Plateforme::ResolveurIdentite::Indices indicesPropres();

/// The running applications the menu offers: those with an identifier, neither listed already nor this
/// application itself (`idPropre`: the identity the resolver gives our own windows, so that the two compare
/// alike), each under its name (its identifier when it has none), sorted by name as the locale orders words,
/// letter case aside; applications of equal names keep the order they came in.
std::vector<Candidat> aAjouter(const std::vector<Plateforme::ResolveurIdentite::Identite>& ouvertes,
                               const std::vector<std::string>& listees, std::string_view idPropre,
                               const QLocale& locale);

/// The name a listed application is shown under, from the name its desktop entry gives (or its identifier):
/// a trailing ".app" is taken off, nowhere else.
std::string nomAffiche(std::string nom);

/// Appends `identifiant` to the settings' list, unless it is listed already, and hands the new list to the
/// observer at once. False when nothing changed.
bool ajouter(Preferences& prefs, Orchestre& orchestre, const std::string& identifiant);
/// Removes every occurrence of `identifiant` from the list and hands the new list to the observer at once.
void retirer(Preferences& prefs, Orchestre& orchestre, const std::string& identifiant);

} // namespace AppsDistrayantes

} // namespace Zidedevovozez
