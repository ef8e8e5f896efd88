#include "Fondation/Loc.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"
#include "Fondation/Json.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

namespace Fondation::Loc {

namespace {

constexpr std::string_view francais = "fr";

/// The placeholder that starts at `modele[i]` (a '%'): its length and the argument it names (0-based), or none
/// when it is not one. `suivant` is the index the next unnumbered placeholder takes.
struct Repere
{
    std::size_t longueur;
    std::size_t argument;
};

std::optional<Repere> lireRepere(std::string_view modele, std::size_t i, std::size_t suivant)
{
    std::size_t j = i + 1;
    std::optional<std::size_t> position;
    // "%N$": a position from 1.
    std::size_t k = j;
    std::size_t n = 0;
    while (k < modele.size() && modele[k] >= '0' && modele[k] <= '9' && n < 1000) {
        n = n * 10 + static_cast<std::size_t>(modele[k] - '0');
        ++k;
    }
    if (k > j && k < modele.size() && modele[k] == '$' && n >= 1) {
        position = n - 1;
        j = k + 1;
    }
    const std::string_view reste = modele.substr(j);
    std::size_t taille;
    if (reste.starts_with("lld")) {
        taille = 3;
    } else if (reste.starts_with("@")) {
        taille = 1;
    } else {
        return std::nullopt;
    }
    return Repere{j + taille - i, position.value_or(suivant)};
}

/// "fr_CA.UTF-8@euro" → "fr_CA"; "C" and "POSIX" → "".
std::string sansEncodage(std::string_view locale)
{
    const std::size_t fin = locale.find_first_of(".@");
    std::string nom(locale.substr(0, fin));
    if (nom == "C" || nom == "POSIX") return {};
    return nom;
}

std::optional<std::map<std::string, std::string, std::less<>>> lireTable(const fs::path& fichier)
{
    std::string contenu;
    if (lireFichier(fichier, contenu)) return std::nullopt;
    Json::Valeur document;
    try {
        document = Json::analyser(contenu);
    } catch (const Json::ErreurJson&) {
        return std::nullopt;
    }
    if (!document.is_object()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> textes;
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.value().is_string()) textes.emplace(it.key(), it.value().get<std::string>());
    return textes;
}

const char* variable(const char* nom)
{
    const char* valeur = std::getenv(nom);
    return valeur != nullptr ? valeur : "";
}

} // namespace

std::string Argument::enTexte() const
{
    if (const auto* n = std::get_if<long long>(&valeur_)) return std::to_string(*n);
    return std::get<std::string>(valeur_);
}

std::optional<long long> Argument::entier() const
{
    if (const auto* n = std::get_if<long long>(&valeur_)) return *n;
    return std::nullopt;
}

std::string remplir(std::string_view modele, std::span<const Argument> arguments)
{
    std::string resultat;
    resultat.reserve(modele.size());
    std::size_t suivant = 0;
    for (std::size_t i = 0; i < modele.size();) {
        if (modele[i] != '%') {
            resultat.push_back(modele[i++]);
            continue;
        }
        if (i + 1 < modele.size() && modele[i + 1] == '%') {
            resultat.push_back('%');
            i += 2;
            continue;
        }
        const std::optional<Repere> repere = lireRepere(modele, i, suivant);
        if (!repere) {
            resultat.push_back(modele[i++]);
            continue;
        }
        if (repere->argument == suivant) ++suivant;
        if (repere->argument < arguments.size())
            resultat += arguments[repere->argument].enTexte();
        else
            resultat += modele.substr(i, repere->longueur);
        i += repere->longueur;
    }
    return resultat;
}

Table::Table(std::string langue, std::map<std::string, std::string, std::less<>> textes)
    : langue_(std::move(langue)), textes_(std::move(textes))
{}

Table Table::charger(const fs::path& dossier, const std::vector<std::string>& langues)
{
    for (const std::string& langue : langues) {
        if (langue.empty() || langue.find('/') != std::string::npos) continue;
        if (auto textes = lireTable(dossier / (langue + ".json"))) return Table(langue, std::move(*textes));
    }
    if (auto textes = lireTable(dossier / (std::string(francais) + ".json")))
        return Table(std::string(francais), std::move(*textes));
    return Table();
}

std::string Table::texte(std::string_view cle, std::span<const Argument> arguments) const
{
    const auto it = textes_.find(cle);
    return remplir(it != textes_.end() ? std::string_view(it->second) : cle, arguments);
}

std::vector<std::string> languesDemandees(std::string_view language, std::string_view locale)
{
    std::vector<std::string> langues;
    auto ajouter = [&](std::string_view entree) {
        const std::string nom = sansEncodage(entree);
        if (nom.empty()) return;
        for (const std::string& candidat : {nom, nom.substr(0, nom.find('_'))})
            if (std::find(langues.begin(), langues.end(), candidat) == langues.end()) langues.push_back(candidat);
    };
    // LANGUAGE is a list; it is not looked at when the locale is C, as gettext does.
    if (!sansEncodage(locale).empty()) {
        for (std::size_t debut = 0; debut <= language.size();) {
            const std::size_t fin = std::min(language.find(':', debut), language.size());
            ajouter(language.substr(debut, fin - debut));
            debut = fin + 1;
        }
    }
    ajouter(locale);
    return langues;
}

const Table& tableCourante()
{
    static const Table table = [] {
        std::string_view locale = variable("LC_ALL");
        if (locale.empty()) locale = variable("LC_MESSAGES");
        if (locale.empty()) locale = variable("LANG");
        const fs::path ressources = dossierRessources();
        if (ressources.empty()) return Table();
        return Table::charger(ressources / "Localisation", languesDemandees(variable("LANGUAGE"), locale));
    }();
    return table;
}

std::string texte(std::string_view cle, std::initializer_list<Argument> arguments)
{
    return tableCourante().texte(cle, std::span<const Argument>(arguments.begin(), arguments.size()));
}

} // namespace Fondation::Loc
