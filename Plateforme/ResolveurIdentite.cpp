/*
 * Resolves clues about an application into a desktop-entry id and a display name, using an
 * in-memory index of the entries found under the search folders. A call to resoudre first compares
 * the folders' modification dates with those of the last indexing and rebuilds the index when one
 * differs. A declared id is then taken as it is, while a class or instance is tried against
 * lower-cased lookup tables that lead back to an id. File system errors come back as error codes,
 * and an entry that can't be read is left out of the index.
 */
#include "Plateforme/ResolveurIdentite.hpp"

#include "Fondation/Texte.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace Plateforme {

namespace {

namespace fs = std::filesystem;

// A desktop entry is a few kilobytes; anything far bigger is not one and is not worth reading.
constexpr std::uintmax_t tailleMaximaleEntree = 256 * 1024;
constexpr std::string_view suffixeEntree = ".desktop";

std::string minuscules(std::string_view texte)
{
    return Fondation::Texte::enMinuscules(texte);
}

bool finitPar(std::string_view texte, std::string_view fin)
{
    // The size test must come first: on a shorter text the subtraction would wrap around and
    // substr would throw.
    return texte.size() >= fin.size() && texte.substr(texte.size() - fin.size()) == fin;
}

/// "org.kde.dolphin.desktop", "/usr/share/applications/org.kde.dolphin.desktop" → "org.kde.dolphin".
std::string idNormalise(std::string_view declare)
{
    // A value that is just ".desktop" or ends in a slash comes out empty, which resoudre treats as
    // no declared id.
    std::string id = Fondation::Texte::rogner(declare);
    if (const auto barre = id.rfind('/'); barre != std::string::npos) id.erase(0, barre + 1);
    if (finitPar(id, suffixeEntree)) id.erase(id.size() - suffixeEntree.size());
    return id;
}

/// The escapes a desktop entry's string values may hold.
std::string sansEchappements(std::string_view valeur)
{
    std::string resultat;
    resultat.reserve(valeur.size());
    for (std::size_t i = 0; i < valeur.size(); ++i) {
        // A backslash in last place has nothing to escape and is kept, which also keeps the ++i
        // below within the text.
        if (valeur[i] != '\\' || i + 1 == valeur.size()) {
            resultat += valeur[i];
            continue;
        }
        switch (valeur[++i]) {
        case 's':
            resultat += ' ';
            break;
        case 'n':
            resultat += '\n';
            break;
        case 't':
            resultat += '\t';
            break;
        case 'r':
            resultat += '\r';
            break;
        case '\\':
            resultat += '\\';
            break;
        // An unknown escape keeps both characters, so "a\;b" comes out unchanged.
        default:
            resultat += '\\';
            resultat += valeur[i];
        }
    }
    return resultat;
}

struct Lue
{
    std::string nom;
    std::string nomFr;
    std::string startupWmClass;
    bool cachee = false;
};

/// Reads the keys we use from the "[Desktop Entry]" group; false when the file is not a readable entry.
bool lireEntree(const fs::path& chemin, Lue& lue)
{
    std::error_code erreur;
    const auto taille = fs::file_size(chemin, erreur);
    // The error is tested along with the size because file_size returns the largest possible value
    // on failure.
    if (erreur || taille > tailleMaximaleEntree) return false;
    std::ifstream fichier(chemin);
    if (!fichier) return false;
    std::string ligne;
    bool dansLeGroupe = false;
    bool groupeVu = false;
    while (std::getline(fichier, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        const std::string propre = Fondation::Texte::rogner(ligne);
        if (propre.empty() || propre.front() == '#') continue;
        if (propre.front() == '[') {
            // Any other group header switches reading off, so the Name of an action group can't
            // overwrite the application's own.
            dansLeGroupe = propre == "[Desktop Entry]";
            groupeVu = groupeVu || dansLeGroupe;
            continue;
        }
        if (!dansLeGroupe) continue;
        // The first equals sign separates key from value, so a value may contain others:
        // "Name=a=b" gives "a=b".
        const auto egal = propre.find('=');
        if (egal == std::string::npos) continue;
        const std::string cle = Fondation::Texte::rogner(std::string_view(propre).substr(0, egal));
        // Escapes are decoded after trimming, so that a space written as \s at either end is not
        // trimmed away.
        const std::string valeur =
            sansEchappements(Fondation::Texte::rogner(std::string_view(propre).substr(egal + 1)));
        if (cle == "Name")
            lue.nom = valeur;
        else if (cle == "Name[fr]")
            lue.nomFr = valeur;
        else if (cle == "StartupWMClass")
            lue.startupWmClass = valeur;
        else if (cle == "Hidden")
            lue.cachee = valeur == "true";
    }
    return groupeVu;
}

fs::file_type typeDe(const fs::path& chemin)
{
    std::error_code erreur;
    return fs::status(chemin, erreur).type();
}

fs::file_time_type dateDe(const fs::path& chemin)
{
    std::error_code erreur;
    const auto date = fs::last_write_time(chemin, erreur);
    // A missing folder gets the earliest date instead of an error, so its later creation shows up
    // as a changed date and triggers a new indexing.
    return erreur ? fs::file_time_type::min() : date;
}

std::vector<fs::path> dossiersDe(const char* variable, std::string_view defaut)
{
    const char* valeur = std::getenv(variable);
    // A variable set to an empty string counts as unset and gives the default.
    std::string_view liste = valeur && *valeur ? std::string_view(valeur) : defaut;
    std::vector<fs::path> dossiers;
    while (!liste.empty()) {
        const auto deuxPoints = liste.find(':');
        const auto morceau = liste.substr(0, deuxPoints);
        // Empty pieces are dropped: "/a::/b" yields /a and /b, where an empty path would have
        // meant a folder relative to the current one.
        if (!morceau.empty()) dossiers.emplace_back(morceau);
        if (deuxPoints == std::string_view::npos) break;
        liste.remove_prefix(deuxPoints + 1);
    }
    return dossiers;
}

} // namespace

ResolveurIdentite::ResolveurIdentite(std::vector<std::filesystem::path> dossiers) : dossiers_(std::move(dossiers))
{}

std::shared_ptr<ResolveurIdentite> ResolveurIdentite::duBureau()
{
    // The environment is read at the first call; later changes to its variables don't alter this
    // resolver's folders.
    static const auto resolveur = std::make_shared<ResolveurIdentite>(dossiersParDefaut());
    return resolveur;
}

std::vector<std::filesystem::path> ResolveurIdentite::dossiersParDefaut()
{
    std::vector<fs::path> dossiers;
    if (const char* donnees = std::getenv("XDG_DATA_HOME"); donnees && *donnees)
        dossiers.push_back(fs::path(donnees) / "applications");
    else if (const char* maison = std::getenv("HOME"); maison && *maison)
        dossiers.push_back(fs::path(maison) / ".local/share/applications");
    for (const auto& dossier : dossiersDe("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        dossiers.push_back(dossier / "applications");
    return dossiers;
}

ResolveurIdentite::Identite ResolveurIdentite::resoudre(const Indices& indices)
{
    rafraichirSiBesoin();
    // A declared id wins even when no entry matches it; nomDe then returns the id itself as the
    // name.
    if (std::string id = idNormalise(indices.idDeclare); !id.empty()) return {id, nomDe(id)};
    // The class is tried in all the tables before the instance, so a weak match on the class beats
    // a strong one on the instance.
    for (const auto& nom : {indices.classe, indices.instance})
        if (const std::string* id = idParClasse(nom)) return {*id, nomDe(*id)};
    if (!indices.classe.empty()) return {indices.classe, indices.classe};
    if (!indices.instance.empty()) return {indices.instance, indices.instance};
    return {};
}

std::string ResolveurIdentite::nomDe(const std::string& identifiant) const
{
    // A hidden entry is found here with empty names, and so also falls through to the identifier.
    const auto trouvee = entrees_.find(identifiant);
    if (trouvee == entrees_.end()) return identifiant;
    if (!trouvee->second.nomFr.empty()) return trouvee->second.nomFr;
    if (!trouvee->second.nom.empty()) return trouvee->second.nom;
    return identifiant;
}

const std::string* ResolveurIdentite::idParClasse(const std::string& nom) const
{
    if (nom.empty()) return nullptr;
    const std::string cle = minuscules(nom);
    // Table order is the priority: StartupWMClass, then the full id, then its last segment. The
    // pointer returned leads into a table and lasts until the next indexing, so resoudre copies
    // the string at once.
    for (const auto* table : {&parStartupWmClass_, &parId_, &parDernierSegment_})
        if (const auto trouvee = table->find(cle); trouvee != table->end()) return &trouvee->second;
    return nullptr;
}

void ResolveurIdentite::rafraichirSiBesoin()
{
    std::vector<fs::file_time_type> dates;
    dates.reserve(dossiers_.size());
    for (const auto& dossier : dossiers_)
        dates.push_back(dateDe(dossier));
    if (indexe_ && dates == datesDossiers_) return;
    // These dates were taken before the folders are read: a change made during indexing differs
    // from them at the next call and causes another pass.
    datesDossiers_ = std::move(dates);
    indexer();
    indexe_ = true;
}

void ResolveurIdentite::indexer()
{
    entrees_.clear();
    parStartupWmClass_.clear();
    parId_.clear();
    parDernierSegment_.clear();
    for (const auto& dossier : dossiers_) {
        if (typeDe(dossier) != fs::file_type::directory) continue;
        // Sorted so that a clash between two files of one folder is settled the same way every time.
        std::vector<fs::path> fichiers;
        std::error_code erreur;
        // An error while walking ends the loop for this folder, and the files gathered so far are
        // still indexed.
        for (fs::recursive_directory_iterator it(dossier, fs::directory_options::skip_permission_denied, erreur), fin;
             !erreur && it != fin; it.increment(erreur)) {
            const auto& chemin = it->path();
            if (finitPar(chemin.native(), suffixeEntree) && typeDe(chemin) == fs::file_type::regular)
                fichiers.push_back(chemin);
        }
        std::sort(fichiers.begin(), fichiers.end());
        for (const auto& chemin : fichiers) {
            // The id of an entry in a sub-folder joins the folders with hyphens ("kde4/kate" → "kde4-kate").
            std::string id = chemin.lexically_relative(dossier).generic_string();
            // The suffix goes before the slashes are replaced: "kde4/kate.desktop" becomes
            // "kde4/kate", then "kde4-kate". The length is sure to suffice since finitPar accepted
            // the path.
            id.erase(id.size() - suffixeEntree.size());
            std::replace(id.begin(), id.end(), '/', '-');
            // The first folder wins: a user's entry (even a hidden one) masks the system's.
            if (entrees_.count(id)) continue;
            Lue lue;
            // An unreadable file doesn't claim its id, so a later folder can still supply it.
            if (!lireEntree(chemin, lue)) continue;
            if (lue.cachee) {
                // The empty entry claims the id against later folders, and skipping the lookup
                // tables keeps a class from leading to it.
                entrees_.emplace(id, Entree{});
                continue;
            }
            entrees_.emplace(id, Entree{lue.nom, lue.nomFr, lue.startupWmClass});
            // emplace leaves an existing key alone, so when two entries share a class the one from
            // the earlier folder, or earlier in sorted order, keeps it.
            if (!lue.startupWmClass.empty()) parStartupWmClass_.emplace(minuscules(lue.startupWmClass), id);
            parId_.emplace(minuscules(id), id);
            // The last segment lets a class such as "Dolphin" find "org.kde.dolphin". An id
            // without a dot is already covered by the full-id table, and one ending in a dot would
            // give an empty key.
            if (const auto point = id.rfind('.'); point != std::string::npos && point + 1 < id.size())
                parDernierSegment_.emplace(minuscules(std::string_view(id).substr(point + 1)), id);
        }
    }
}

} // namespace Plateforme
