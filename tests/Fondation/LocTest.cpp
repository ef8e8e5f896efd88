/*
 * Checks how translated texts are found and filled: placeholders replaced by arguments, a table
 * chosen from a list of languages, and that list worked out from the environment. The French text
 * is itself the key, so a lookup that fails still has something to show. Tables are written as
 * small files in temporary folders, except in the last test, which reads the ones in the resources
 * folder.
 */
#include "Fondation/Loc.hpp"

#include "Fondation/Json.hpp"
#include "commun/DossierTemporaire.hpp"

#include <cstddef>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Fondation;

namespace {

void ecrire(const std::filesystem::path& fichier, const std::string& contenu)
{
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a table is loaded from it.
    std::ofstream(fichier) << contenu;
}

} // namespace

TEST(Loc, RemplitLesReperesDansLOrdreOuParPosition)
{
    struct Cas
    {
        const char* modele;
        std::vector<Loc::Argument> arguments;
        const char* attendu;
    };
    const Cas cas[] = {
        {"%lld minutes", {25}, "25 minutes"},
        {"« %@ » n'a pas pu être lu.", {"Café"}, "« Café » n'a pas pu être lu."},
        {"%lld pensées sur %lld", {-3, std::size_t{12}}, "-3 pensées sur 12"},
        {"%2$@ puis %1$@", {"un", "deux"}, "deux puis un"},
        {"%1$lld et %1$lld", {7}, "7 et 7"},
        // A placeholder without its argument stays, so that the fault shows instead of a wrong number.
        {"%lld sur %lld", {3}, "3 sur %lld"},
        {"%3$@", {"a"}, "%3$@"},
        // Only %lld, %@ and %% are placeholders.
        {"100 %% et %d, %s, %", {1}, "100 % et %d, %s, %"},
        {"%@ vaut %lld", {"x", 9'000'000'000LL}, "x vaut 9000000000"},
        {"sans repère", {"ignoré"}, "sans repère"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele);
        EXPECT_EQ(Loc::remplir(c.modele, c.arguments), c.attendu);
    }
}

TEST(Loc, PremiereLangueQuiAUneTableSinonLeFrancais)
{
    Essai::DossierTemporaire dossier;
    ecrire(dossier / "en.json", R"({"Durée libre": "Free length", "%lld minutes": "%lld min", "Pause": 3})");
    ecrire(dossier / "de.json", "{ pas du json");
    ecrire(dossier / "it.json", R"(["pas", "un objet"])");
    // The j delimiter is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string too early.
    ecrire(dossier / "fr.json", R"j({"Orage": "Orage (fr)"})j");

    // de is not valid JSON, it holds an array and en_GB has no file: each is passed over without
    // an error until en gives an object.
    const Loc::Table anglais = Loc::Table::charger(dossier.chemin(), {"de", "it", "en_GB", "en"});
    EXPECT_EQ(anglais.langue(), "en");
    EXPECT_EQ(anglais.texte("Durée libre"), "Free length");
    const Loc::Argument vingt[] = {20};
    EXPECT_EQ(anglais.texte("%lld minutes", vingt), "20 min");
    // A missing entry, or one that is not a text, shows the key with its placeholders filled.
    EXPECT_EQ(anglais.texte("Pause"), "Pause");
    const Loc::Argument cafe[] = {"Café"};
    EXPECT_EQ(anglais.texte("« %@ » n'a pas pu être lu.", cafe), "« Café » n'a pas pu être lu.");

    const Loc::Table repli = Loc::Table::charger(dossier.chemin(), {"es", "../fr"});
    EXPECT_EQ(repli.langue(), "fr");
    EXPECT_EQ(repli.texte("Orage"), "Orage (fr)");

    Essai::DossierTemporaire vide;
    // With no file at all the language is still reported as fr, and the keys stand in for the
    // texts.
    const Loc::Table aucune = Loc::Table::charger(vide.chemin(), {"en"});
    EXPECT_EQ(aucune.langue(), "fr");
    EXPECT_EQ(aucune.texte("Sans fin"), "Sans fin");
}

TEST(Loc, LanguesDemandeesParLEnvironnement)
{
    struct Cas
    {
        const char* language;
        const char* locale;
        std::vector<std::string> attendues;
    };
    // The language list comes before the locale, and a regional name is followed by its bare
    // language. Encoding and @ suffix are dropped, and repeats are removed: fr:fr_CA with
    // fr_CA.UTF-8@euro gives just fr and fr_CA.
    const Cas cas[] = {
        {"", "fr_FR.UTF-8", {"fr_FR", "fr"}},
        {"en_GB:de", "fr_FR.UTF-8", {"en_GB", "en", "de", "fr_FR", "fr"}},
        {"fr:fr_CA", "fr_CA.UTF-8@euro", {"fr", "fr_CA"}},
        {"", "de_DE@euro", {"de_DE", "de"}},
        // Under the C locale the list is not looked at, as gettext does.
        {"en", "C.UTF-8", {}},
        {"en", "POSIX", {}},
        {"::en::", "es_ES", {"en", "es_ES", "es"}},
        {"", "", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.language) + " / " + c.locale);
        EXPECT_EQ(Loc::languesDemandees(c.language, c.locale), c.attendues);
    }
}

TEST(Loc, LesTablesLivreesSontDesObjetsDeTextes)
{
    const std::filesystem::path dossier = std::filesystem::path(ZDZ_SOURCE_DIR) / "resources" / "Localisation";
    // Stops here if the folder is missing, since the directory iterator would throw.
    ASSERT_TRUE(std::filesystem::exists(dossier / "fr.json"));
    for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
        SCOPED_TRACE(entree.path().filename().string());
        std::ifstream flux(entree.path());
        const std::string contenu((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
        Json::Valeur table;
        ASSERT_NO_THROW(table = Json::analyser(contenu));
        ASSERT_TRUE(table.is_object());
        // At run time an entry that is not a text quietly shows its key, so a mistake in a table
        // would be easy to miss without this check.
        for (const auto& [cle, valeur] : table.items())
            EXPECT_TRUE(valeur.is_string()) << cle;
    }
}
