/*
 * Checks the JSON layer in both directions: text parsed into values, typed reads by key,
 * enumerations matched through a table, and values written back as text. Most cases parse a short
 * document with analyser, then hand the result to a reader, which must return the exact value or
 * throw ErreurJson. Several messages are compared word for word, so rewording one breaks a test
 * here. The later cases go to profondeurMaximale and past it, in reading and in writing, with
 * depths that would strain a recursive walk. The tests share no state and can run in any order.
 */
#include "Fondation/Json.hpp"

#include <gtest/gtest.h>

namespace Json = Fondation::Json;

TEST(Json, LesLecteursRefusentLesTypesVoisins)
{
    // 18446744073709551615 is the largest unsigned 64-bit number: valid JSON, but too big for a
    // signed 64-bit integer. 4.0 is written as a float yet has no fraction to lose, unlike 4.7.
    auto o = Json::analyser(R"({"entier": 4, "flottantEntier": 4.0, "flottant": 4.7, "vrai": true, "texte": "4",
                               "negatif": -3, "immense": 18446744073709551615, "nul": null})");
    EXPECT_EQ(Json::lireEntier(o, "entier"), 4);
    EXPECT_EQ(Json::lireEntier(o, "flottantEntier"), 4);
    EXPECT_EQ(Json::lireEntier(o, "negatif"), -3);
    EXPECT_EQ(Json::lireNombre(o, "entier"), 4.0);
    EXPECT_EQ(Json::lireNombre(o, "flottant"), 4.7);
    EXPECT_TRUE(Json::lireBooleen(o, "vrai"));

    // An integer read never converts or rounds: 4.7 is not cut to 4, true is not 1, and the text
    // "4" is not parsed. Here null is refused just like a missing key.
    for (const char* cle : {"flottant", "vrai", "texte", "immense", "nul", "absente"})
        EXPECT_THROW(Json::lireEntier(o, cle), Json::ErreurJson) << cle;
    for (const char* cle : {"vrai", "texte", "nul"})
        EXPECT_THROW(Json::lireNombre(o, cle), Json::ErreurJson) << cle;
    for (const char* cle : {"entier", "texte"})
        EXPECT_THROW(Json::lireBooleen(o, cle), Json::ErreurJson) << cle;
    EXPECT_THROW(Json::lireTexte(o, "entier"), Json::ErreurJson);

    // The optional reader gives nothing for a missing key or a null, but still throws on a value
    // of the wrong type, so a bad setting is not mistaken for one left out.
    EXPECT_FALSE(Json::lireEntierOptionnel(o, "absente"));
    EXPECT_FALSE(Json::lireEntierOptionnel(o, "nul"));
    EXPECT_THROW(Json::lireEntierOptionnel(o, "flottant"), Json::ErreurJson);
}

TEST(Json, LesMessagesNommentLaCle)
{
    auto o = Json::analyser(R"({"cycle": true})");
    try {
        Json::lireEntier(o, "cycle");
        // Reached only when nothing was thrown; FAIL also leaves the test at once, so the second
        // half would not run.
        FAIL();
    } catch (const Json::ErreurJson& e) {
        EXPECT_EQ(e.description(), "La valeur de « cycle » n'est pas un entier.");
    }
    try {
        Json::lireEntier(o, "travail");
        FAIL();
    } catch (const Json::ErreurJson& e) {
        EXPECT_EQ(e.description(), "La clé « travail » est absente.");
    }
    EXPECT_THROW(Json::analyser("{\"a\": "), Json::ErreurJson);
}

TEST(Json, LeCasDUneEnumerationEstLaSeuleCleConnue)
{
    // The parsed value is a temporary that dies when the lambda returns, so the key is copied into
    // a string of its own.
    auto lire = [](const char* texte) {
        return std::string(Json::cleDuCas(Json::analyser(texte), {"travail", "suspension", "pause"}));
    };
    EXPECT_EQ(lire(R"({"pause": {}})"), "pause");
    // Unknown keys beside the known one are ignored: only names from the list are counted.
    EXPECT_EQ(lire(R"({"travail": {}, "autre": 1})"), "travail");
    // The first two hold no known key, the third holds two. {"autre": 1} has exactly one key and
    // is still refused, because that key is not in the list.
    for (const char* refus : {R"({})", R"({"autre": 1})", R"({"travail": {}, "pause": {}})"}) {
        try {
            lire(refus);
            FAIL() << refus;
        } catch (const Json::ErreurJson& e) {
            EXPECT_EQ(e.description(), "Invalid number of keys found, expected one.");
        }
    }
}

TEST(Json, EcritAvecClesTrieesEtDeuxPointsEspaces)
{
    // Braces holding only pairs that start with a text become an object, while {1, 2} becomes an
    // array. The empty array has to be asked for by name, since empty braces would not say which
    // kind is meant.
    Json::Valeur v = {
        {"zeta", 1}, {"alpha", {{"b", true}, {"a", "é"}}}, {"liste", {1, 2}}, {"vide", Json::Valeur::array()}};
    // The layout is compared byte for byte: keys sorted at each level although zeta was given
    // first, a space on both sides of the colon, a blank line inside an empty array, and a final
    // line break.
    EXPECT_EQ(Json::ecrire(v), "{\n"
                               "  \"alpha\" : {\n"
                               "    \"a\" : \"é\",\n"
                               "    \"b\" : true\n"
                               "  },\n"
                               "  \"liste\" : [\n"
                               "    1,\n"
                               "    2\n"
                               "  ],\n"
                               "  \"vide\" : [\n\n"
                               "  ],\n"
                               "  \"zeta\" : 1\n"
                               "}\n");
    EXPECT_EQ(Json::analyser(Json::ecrire(v)), v);
}

TEST(Json, UnNombreNonFiniNePeutPasSEcrire)
{
    // JSON has no way to spell NaN or infinity, so the writer must throw rather than put something
    // else in their place.
    EXPECT_THROW(Json::ecrire(Json::Valeur{{"d", std::nan("")}}), Json::ErreurJson);
    EXPECT_THROW(Json::ecrire(Json::Valeur{{"d", HUGE_VAL}}), Json::ErreurJson);
}

TEST(Json, InstantsEtIdentifiants)
{
    // "mauvais" differs from "i" only by its missing milliseconds, and that is enough for a
    // refusal.
    auto o = Json::analyser(R"({"i": "2026-12-06T21:47:05.120Z", "mauvais": "2026-12-06T21:47:05Z",
                               "id": "6ba7b810-9dad-11d1-80b4-00c04fd430c8"})");
    EXPECT_EQ(Json::valeur(Json::lireInstant(o, "i")), "2026-12-06T21:47:05.120Z");
    EXPECT_THROW(Json::lireInstant(o, "mauvais"), Json::ErreurJson);
    // Identifiers come back in upper case, so one given in lower case does not keep its spelling
    // through a read and a write.
    EXPECT_EQ(Json::valeur(Json::lireUuid(o, "id")), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_THROW(Json::lireUuid(o, "i"), Json::ErreurJson);
}

namespace {
enum class Saison
{
    hiver,
    ete,
};
// The parameter has no name because only its type matters: the templates of Fondation find this
// function through the namespace of Saison. The phrase ends the error message, as in "« printemps
// » n'est pas une saison connue."
constexpr Fondation::TableDeCas<Saison, 2> nomsDesCas(Saison)
{
    return {"une saison connue", {{{Saison::hiver, "hiver"}, {Saison::ete, "ete"}}}};
}
} // namespace

TEST(Json, UneEnumerationSeLitEtSEcritParSaTableDeCas)
{
    EXPECT_EQ(Fondation::texte(Saison::ete), "ete");
    // 7 is a legal value of the enum's underlying type but has no row in the table, so the lookup
    // falls back to "?".
    EXPECT_EQ(Fondation::texte(static_cast<Saison>(7)), "?");
    EXPECT_EQ(Fondation::lireCas<Saison>("hiver"), Saison::hiver);
    // The match is exact: a capital, a trailing space or an empty text gives no case.
    for (const char* autre : {"Hiver", "hiver ", "", "printemps"})
        EXPECT_EQ(Fondation::lireCas<Saison>(autre), std::nullopt) << autre;

    EXPECT_EQ(Json::valeur(Saison::hiver), Json::Valeur("hiver"));
    EXPECT_EQ(Json::cas<Saison>(Json::Valeur("ete"), "saison"), Saison::ete);
    try {
        Json::cas<Saison>(Json::Valeur("printemps"), "saison");
        ADD_FAILURE() << "no error";
    } catch (const Json::ErreurJson& e) {
        EXPECT_EQ(e.description(), "« printemps » n'est pas une saison connue.");
    }
    EXPECT_THROW(Json::cas<Saison>(Json::Valeur(1), "saison"), Json::ErreurJson);
}

TEST(Json, ToutTexteQuiNeSAnalysePasDonneUnMessageFrancais)
{
    // A syntax error, and numbers that the library refuses for their size (its own errors are English).
    for (const char* texte : {"{\"a\": ", "[1e999]", "{\"a\": -1e400}", "[1, 2,]", "\"\\ud800\""}) {
        SCOPED_TRACE(texte);
        try {
            Json::analyser(texte);
            ADD_FAILURE() << "no error";
        } catch (const Json::ErreurJson& e) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // the prefix and leaves the details after it free.
            EXPECT_EQ(e.description().rfind("Le texte n'est pas du JSON valide", 0), 0u) << e.description();
            EXPECT_EQ(e.description().find("json.exception"), std::string::npos) << e.description();
        } catch (const std::exception& e) {
            // An exception of another kind is reported with its text, and the loop still goes on
            // to the next input.
            ADD_FAILURE() << "not a JSON error: " << e.what();
        }
    }
}

namespace {

/// `profondeur` arrays, each holding the next, the innermost holding `1`: built and freed without recursion.
Json::Valeur tableauxImbriques(int profondeur)
{
    Json::Valeur racine = Json::Valeur::array();
    Json::Valeur* dernier = &racine;
    // Starts at 1 because racine is already the first level: a depth of 3 adds two arrays and
    // gives [[[1]]].
    for (int i = 1; i < profondeur; ++i) {
        dernier->push_back(Json::Valeur::array());
        // The pointer stays valid because an array gets no second element once dernier has moved
        // into it, so its storage is not reallocated.
        dernier = &dernier->back();
    }
    dernier->push_back(1);
    return racine;
}

} // namespace

TEST(Json, UnDocumentTropImbriqueEstRefuseSansEpuiserLaPile)
{
    const int borne = Json::profondeurMaximale;
    const auto imbrique = [](int n, const std::string& ouvrir, const std::string& fermer) {
        std::string texte;
        for (int i = 0; i < n; ++i)
            texte += ouvrir;
        texte += "1";
        for (int i = 0; i < n; ++i)
            texte += fermer;
        return texte;
    };
    struct Cas
    {
        const char* nom;
        std::string texte;
        bool lu;
    };
    // The mixed case opens two levels per repeat: a bound of 5 gives 5 / 2 + 1 = 3 repeats, so 6
    // levels, and an even bound of 4 also gives 6. In the last case the outer array adds one level
    // to a document already at the bound.
    const Cas cas[] = {
        {"tableaux à la borne", imbrique(borne, "[", "]"), true},
        {"objets à la borne", imbrique(borne, "{\"a\":", "}"), true},
        {"tableaux un niveau au-delà", imbrique(borne + 1, "[", "]"), false},
        {"objets et tableaux mêlés au-delà", imbrique(borne / 2 + 1, "{\"a\":[", "]}"), false},
        // What crashed the application: an unknown key of the settings holding a very deep value.
        {"200 000 niveaux sous une clé", "{\"inconnue\": " + imbrique(200000, "[", "]") + "}", false},
        {"200 000 niveaux jamais fermés", std::string(200000, '['), false},
        // Brackets inside a text are no nesting; an escaped quote does not end the text, an escaped backslash
        // does not escape the quote after it.
        {"crochets dans un texte", "[\"" + std::string(100000, '[') + "\"]", true},
        {"après un guillemet échappé", "[\"\\\"" + std::string(300, '{') + "\"]", true},
        {"après une barre échappée", "[\"\\\\\", " + imbrique(borne, "[", "]") + "]", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.lu) {
            EXPECT_NO_THROW(Json::analyser(c.texte));
            continue;
        }
        try {
            Json::analyser(c.texte);
            ADD_FAILURE() << "no error";
        } catch (const Json::ErreurJson& e) {
            // The brackets that are never closed get this message too, so depth is judged before
            // the missing ends are noticed.
            EXPECT_EQ(e.description(), "Le texte n'est pas du JSON valide : il s'imbrique sur plus de " +
                                           std::to_string(borne) + " niveaux.");
        }
    }
}

TEST(Json, LEcritureDUneValeurTresProfondeLaRefuseSansEpuiserLaPile)
{
    // Built in memory, as a caller could: far deeper than any document the reader accepts.
    try {
        Json::ecrire(Json::Valeur{{"inconnue", tableauxImbriques(200000)}});
        ADD_FAILURE() << "no error";
    } catch (const Json::ErreurJson& e) {
        EXPECT_EQ(e.description(), "Une valeur à écrire s'imbrique sur plus de " +
                                       std::to_string(Json::profondeurMaximale) + " niveaux.");
    }
    EXPECT_THROW(Json::ecrire(tableauxImbriques(Json::profondeurMaximale + 1)), Json::ErreurJson);

    // At the bound, what is written reads back the same: each element on its own line, two spaces a level.
    const Json::Valeur borne = tableauxImbriques(Json::profondeurMaximale);
    const std::string texte = Json::ecrire(borne);
    EXPECT_EQ(texte.substr(0, 10), "[\n  [\n    ");
    // The 1 sits inside profondeurMaximale arrays, hence two spaces for each; the line breaks
    // around it make sure the whole line is matched.
    EXPECT_NE(texte.find("\n" + std::string(2 * Json::profondeurMaximale, ' ') + "1\n"), std::string::npos);
    EXPECT_EQ(texte.substr(texte.size() - 6), "  ]\n]\n");
    EXPECT_EQ(Json::analyser(texte), borne);
}
