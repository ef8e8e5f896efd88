/*
 * Checks how a folder of sound files becomes a list of ambience descriptions, and how those
 * descriptions are compared, hashed and written to JSON. The path goes from file name to role,
 * from roles to a sorted inventory with default one-shot settings, then to JSON with file URLs and
 * back. Folder tests work on temporary folders, while the value and JSON tests start from one
 * sample description that they copy and alter. A helper object switches the numeric locale for one
 * test and restores it when destroyed.
 */
#include "Sons/CatalogueAmbiances.hpp"

#include "Fondation/Json.hpp"
#include "Sons/Derive.hpp"
#include "Sons/DescriptionAmbiance.hpp"
#include "Sons/ReglagesPonctuels.hpp"
#include "Sons/UrlFichier.hpp"
#include "Sons/support/AmbianceFichiers.hpp"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unordered_set>

using namespace Sons;
using namespace Sons::CatalogueAmbiances;
using AmbianceFichiers::DossierTemporaire;

namespace {

// An empty expectation means that the file has no role and must be ignored.
struct CasDeNom
{
    const char* fichier;
    std::optional<Role> attendu;
};

TEST(CatalogueNoms, GrammaireDesNomsDeFichiers)
{
    // The last dash separates the identifier from its suffix, and the result is in lower case. A
    // valid number after "ponctuel" makes a one-shot; otherwise a single letter makes a layer, so
    // "orage-ponctuel-x" is layer x of "orage-ponctuel". The identifier may not be empty, an extra
    // dash stays in it, as in "orage-", and leading zeros or a plus sign vanish in the number. In
    // UTF-8 "é" takes two bytes and is not accepted as a letter.
    const CasDeNom cas[] = {
        {"orage-a.mp3", RoleCouche{"orage", 'a'}},
        {"Pluie-Legere-B.WAV", RoleCouche{"pluie-legere", 'b'}},
        {"orage-ponctuel-3.caf", RolePonctuel{"orage", 3}},
        {"nuit-ete-ponctuel-12.m4a", RolePonctuel{"nuit-ete", 12}},
        {"orage-ponctuel-+2.aif", RolePonctuel{"orage", 2}},
        {"orage-ponctuel-x.wav", RoleCouche{"orage-ponctuel", 'x'}},
        {"orage--a.flac", RoleCouche{"orage-", 'a'}},
        {"feu-PONCTUEL-007.AIFF", RolePonctuel{"feu", 7}},
        {"feu-ponctuel-9223372036854775807.aac", RolePonctuel{"feu", 9223372036854775807}},
        {"a-b-c.flac", RoleCouche{"a-b", 'c'}},
        {"orage.mp3", std::nullopt},
        {"orage-ab.mp3", std::nullopt},
        {"orage-1.mp3", std::nullopt},
        {"ponctuel-2.wav", std::nullopt},
        {"orage-ponctuel-.wav", std::nullopt},
        {"-a.mp3", std::nullopt},
        {"-ponctuel-2.wav", std::nullopt},
        {"orage-a.ogg", std::nullopt},
        {"orage-a.txt", std::nullopt},
        {"orage-a", std::nullopt},
        {"orage-é.wav", std::nullopt},
        {"orage-ponctuel-2x.wav", std::nullopt},
        {"orage-ponctuel-+.wav", std::nullopt},
        // Beyond the 64-bit range the number does not read, and a multi-character last part is no letter.
        {"feu-ponctuel-9223372036854775808.wav", std::nullopt},
    };
    for (const CasDeNom& c : cas) {
        SCOPED_TRACE(c.fichier);
        EXPECT_EQ(role(std::filesystem::path("/sons") / c.fichier), c.attendu);
    }
}

TEST(CatalogueNoms, ExtensionsAcceptees)
{
    const std::unordered_set<std::string> attendues{"mp3", "wav", "m4a", "aac", "aif", "aiff", "caf", "flac"};
    EXPECT_EQ(extensionsAudio(), attendues);
    // Equal addresses show that one shared set is returned by reference, not a new one for each
    // call.
    EXPECT_EQ(&extensionsAudio(), &extensionsAudio());
}

TEST(CatalogueInventaire, TrieLesAmbiancesLesCouchesEtLesPonctuels)
{
    DossierTemporaire dossier;
    // The names are given out of order and mix cases, a hidden file, a foreign extension and a
    // name without suffix, so neither the creation order nor a lucky listing can produce the
    // expected result.
    for (const char* nom :
         {"x-c.wav", "x-a.wav", "x-b.wav", "x-ponctuel-10.wav", "x-ponctuel-9.wav", "pluie-legere-a.flac",
          "pluie-a.mp3", "seul-ponctuel-1.wav", "orage-a.wav", "orage-ponctuel-x.wav", "notes.txt", ".cache-a.wav",
          "orage.wav", "FEU-C.AIF", "feu-ponctuel-7.caf", "feu-ponctuel-2.caf"}) {
        dossier.toucher(nom);
    }

    const std::vector<DescriptionAmbiance> descriptions = inventaire(dossier.chemin());

    std::vector<std::string> ids;
    for (const DescriptionAmbiance& d : descriptions)
        ids.push_back(d.id);
    // "seul" has one-shots only and is dropped; a prefix sorts before its extensions.
    EXPECT_EQ(ids, (std::vector<std::string>{"feu", "orage", "orage-ponctuel", "pluie", "pluie-legere", "x"}));

    const DescriptionAmbiance& x = descriptions.back();
    ASSERT_EQ(x.couches.size(), 3u);
    // Layer "a" has full volume and the others 0.7, whatever their number.
    EXPECT_EQ(x.couches[0], (Couche{dossier / "x-a.wav", 1.0f}));
    EXPECT_EQ(x.couches[1], (Couche{dossier / "x-b.wav", 0.7f}));
    EXPECT_EQ(x.couches[2], (Couche{dossier / "x-c.wav", 0.7f}));
    // One-shots are sorted by their number: 9 comes before 10, while a sort by name would put "10"
    // first.
    EXPECT_EQ(x.ponctuels,
              (std::vector<std::filesystem::path>{dossier / "x-ponctuel-9.wav", dossier / "x-ponctuel-10.wav"}));

    // Letters and numbers need not be contiguous, and without a layer "a" every layer weighs 0.7.
    const DescriptionAmbiance& feu = descriptions.front();
    // The identifier was lowered to "feu", but the path keeps the case found on disk; on a
    // case-sensitive file system a lowered path would not open.
    EXPECT_EQ(feu.couches, (std::vector<Couche>{{dossier / "FEU-C.AIF", 0.7f}}));
    EXPECT_EQ(feu.ponctuels,
              (std::vector<std::filesystem::path>{dossier / "feu-ponctuel-2.caf", dossier / "feu-ponctuel-7.caf"}));
    EXPECT_EQ(feu.reglagesPonctuels, ReglagesPonctuels::parDefaut("feu"));

    // Index 2 is "orage-ponctuel", an ambience of its own. Index 1 is "orage", which must not
    // claim that file as a one-shot.
    EXPECT_EQ(descriptions[2].couches, (std::vector<Couche>{{dossier / "orage-ponctuel-x.wav", 0.7f}}));
    EXPECT_TRUE(descriptions[1].ponctuels.empty());
    for (const DescriptionAmbiance& d : descriptions) {
        SCOPED_TRACE(d.id);
        EXPECT_EQ(d.fonduRaccord, 0.4);
        EXPECT_EQ(d.reglagesPonctuels, ReglagesPonctuels::parDefaut(d.id));
    }
}

TEST(CatalogueInventaire, DossierSansAmbianceOuIllisible)
{
    DossierTemporaire vide;
    EXPECT_TRUE(inventaire(vide.chemin()).empty());

    // Three ways to yield nothing: an unknown extension, a name without a suffix, and a one-shot
    // whose ambience has no layer.
    DossierTemporaire sansRole;
    sansRole.toucher("lisezmoi.txt");
    sansRole.toucher("orage.wav");
    sansRole.toucher("orage-ponctuel-1.wav");
    EXPECT_TRUE(inventaire(sansRole.chemin()).empty());

    // A missing folder raises an error, so a caller can tell it from an empty one.
    EXPECT_THROW(inventaire(vide / "absent"), std::filesystem::filesystem_error);
}

TEST(ReglagesPonctuelsTable, ValeursParAmbiance)
{
    struct Ligne
    {
        const char* id;
        double bas, haut, volume, variation;
        float panoramique;
    };
    // The last three rows fall back to the general values 10, 30, 0, 6 and 0.6. The lookup
    // respects case, so "Orage" does not find "orage"; identifiers taken from file names are
    // already in lower case.
    const Ligne table[] = {
        {"orage", 25, 70, 0, 6, 0.4f},
        {"foret-jour", 5, 16, -2, 8, 0.8f},
        {"pluie-legere", 6, 18, -4, 6, 0.7f},
        {"ocean", 15, 45, -3, 6, 0.6f},
        {"nuit-ete", 20, 60, -4, 6, 0.7f},
        {"feu", 4, 14, -2, 6, 0.3f},
        {"cafe", 10, 30, -4, 6, 0.6f},
        {"bibliotheque", 12, 35, -3, 6, 0.6f},
        {"train", 10, 30, 0, 6, 0.6f},
        {"Orage", 10, 30, 0, 6, 0.6f},
        {"", 10, 30, 0, 6, 0.6f},
    };
    for (const Ligne& l : table) {
        SCOPED_TRACE(l.id);
        const ReglagesPonctuels r = ReglagesPonctuels::parDefaut(l.id);
        EXPECT_EQ(r.intervalle.bas, l.bas);
        EXPECT_EQ(r.intervalle.haut, l.haut);
        EXPECT_EQ(r.volume, l.volume);
        EXPECT_EQ(r.variationVolume, l.variation);
        EXPECT_EQ(r.panoramique, l.panoramique);
    }
}

TEST(ReglagesPonctuelsTable, LeConstructeurNormalise)
{
    // Both interval bounds are raised to at least 0.5, a negative variation becomes 0 and the
    // panning is kept within 0 to 1. The volume passes unchanged, even at −40.
    const ReglagesPonctuels r({0.2, 0.5}, -40, -3, 1.5f);
    EXPECT_EQ(r.intervalle.bas, 0.5);
    EXPECT_EQ(r.intervalle.haut, 0.5);
    EXPECT_EQ(r.volume, -40);
    EXPECT_EQ(r.variationVolume, 0);
    EXPECT_EQ(r.panoramique, 1.0f);

    // 0.51 lies just above the floor and must stay as it is, which pins the limit at 0.5 and shows
    // that nothing is rounded. The panning is held from below here, −0.2 to 0.
    const ReglagesPonctuels s({0.51, 3}, 2, 4, -0.2f);
    EXPECT_EQ(s.intervalle.bas, 0.51);
    EXPECT_EQ(s.intervalle.haut, 3);
    EXPECT_EQ(s.variationVolume, 4);
    EXPECT_EQ(s.panoramique, 0.0f);

    // brut() stores the values as given, without the adjustments checked above.
    const ReglagesPonctuels brut = ReglagesPonctuels::brut({0.1, 0.2}, 0, -3, 1.5f);
    EXPECT_EQ(brut.intervalle.bas, 0.1);
    EXPECT_EQ(brut.variationVolume, -3);
    EXPECT_EQ(brut.panoramique, 1.5f);
}

// The first path contains a space, which makes the URL escapes visible in the JSON tests. Passing
// nullopt for the settings asks for the defaults of the identifier.
DescriptionAmbiance exemple()
{
    return DescriptionAmbiance("pluie-legere",
                               {{"/sons/pluie legere-a.flac", 1.0f}, {"/sons/pluie-legere-b.flac", 0.7f}},
                               {"/sons/pluie-legere-ponctuel-1.wav"}, std::nullopt, 0.4);
}

TEST(DescriptionAmbianceValeur, ReglagesParDefautEgaliteEtHash)
{
    const DescriptionAmbiance a = exemple();
    EXPECT_EQ(a.reglagesPonctuels, ReglagesPonctuels::parDefaut("pluie-legere"));
    EXPECT_EQ(a, exemple());
    EXPECT_EQ(std::hash<DescriptionAmbiance>{}(a), std::hash<DescriptionAmbiance>{}(exemple()));

    // Takes a fresh sample and changes one thing in it, so each variant below differs from the
    // original by a single field.
    const auto modifiee = [](auto modifier) {
        DescriptionAmbiance d = exemple();
        modifier(d);
        return d;
    };
    const DescriptionAmbiance differentes[] = {
        modifiee([](DescriptionAmbiance& d) { d.id = "pluie"; }),
        modifiee([](DescriptionAmbiance& d) { d.couches[1].volume = 0.5f; }),
        modifiee([](DescriptionAmbiance& d) { d.couches.pop_back(); }),
        modifiee([](DescriptionAmbiance& d) { d.ponctuels[0] = "/sons/autre-ponctuel-1.wav"; }),
        modifiee([](DescriptionAmbiance& d) { d.reglagesPonctuels.panoramique = 0.1f; }),
        modifiee([](DescriptionAmbiance& d) { d.fonduRaccord = 0.5; }),
    };
    std::unordered_set<DescriptionAmbiance> ensemble{a};
    for (const DescriptionAmbiance& d : differentes) {
        EXPECT_NE(d, a);
        // insert() reports true when no equal element is present, so the variants must differ from
        // each other as well as from the original.
        EXPECT_TRUE(ensemble.insert(d).second);
    }

    // +0 and -0 are equal, so they must hash alike.
    const Couche plus{"/sons/x-a.wav", 0.0f};
    const Couche moins{"/sons/x-a.wav", -0.0f};
    EXPECT_EQ(plus, moins);
    EXPECT_EQ(std::hash<Couche>{}(plus), std::hash<Couche>{}(moins));
}

TEST(DescriptionAmbianceJson, AllerRetour)
{
    const DescriptionAmbiance a = exemple();
    const Fondation::Json::Valeur json = a.versJson();
    EXPECT_EQ(json.at("couches").at(0).at("fichier"), "file:///sons/pluie%20legere-a.flac");
    // The volume is a float. Widened to double as it stands, 0.7f would print as
    // 0.699999988079071, so the writer has to choose the short decimal that reads back as the same
    // float.
    EXPECT_EQ(json.at("couches").at(1).at("volume").dump(), "0.7");
    EXPECT_EQ(json.at("reglagesPonctuels").at("intervalle"), Fondation::Json::Valeur::array({6.0, 18.0}));
    EXPECT_EQ(json.at("reglagesPonctuels").at("panoramique").dump(), "0.7");
    // The first round trip stays in memory; the second also goes through text, where digits could
    // be lost.
    EXPECT_EQ(DescriptionAmbiance::depuisJson(json), a);
    EXPECT_EQ(DescriptionAmbiance::depuisJson(Fondation::Json::analyser(Fondation::Json::ecrire(json))), a);
}

/// Puts LC_NUMERIC under a locale whose decimal separator is a comma (as a desktop application under a French
/// session does) for the object's life. Uses an installed French or German locale, else compiles a French one
/// into a temporary folder when the machine has the locale sources; `actif()` is false when neither works.
class LocaleAVirgule
{
public:
    // Called with a null name, setlocale just reports the current locale. Its result may be
    // overwritten by the next call, so it is copied into a string before any locale is tried.
    LocaleAVirgule() : ancienne_(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* nom : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
            if (essayer(nom)) return;
        }
        const std::string commande =
            "localedef -i fr_FR -f UTF-8 '" + (dossier_ / "fr_FR.UTF-8").string() + "' >/dev/null 2>&1";
        // A non-zero status, for instance when the tool or its sources are absent, leaves the
        // object inactive and the environment unchanged.
        if (std::system(commande.c_str()) != 0) return;
        ::setenv("LOCPATH", dossier_.chemin().c_str(), 1);
        locpath_ = true;
        // The C library finds the freshly compiled locale through LOCPATH, so the variable has to
        // be set before this attempt.
        essayer("fr_FR.UTF-8");
    }
    // This body runs before the members are destroyed, so the old locale is back in place and
    // LOCPATH removed before the folder holding the compiled locale is deleted.
    ~LocaleAVirgule()
    {
        std::setlocale(LC_NUMERIC, ancienne_.c_str());
        if (locpath_) ::unsetenv("LOCPATH");
    }

    bool actif() const { return actif_; }

private:
    bool essayer(const char* nom)
    {
        // The order matters: localeconv describes the current locale, so it is read once setlocale
        // has succeeded. The separator is checked too, since an accepted name does not prove that
        // it uses a comma.
        actif_ = std::setlocale(LC_NUMERIC, nom) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
        // A locale may have been accepted and then rejected for its separator, so the old one is
        // restored before the next try.
        if (!actif_) std::setlocale(LC_NUMERIC, ancienne_.c_str());
        return actif_;
    }

    std::string ancienne_;
    DossierTemporaire dossier_;
    bool locpath_ = false;
    bool actif_ = false;
};

TEST(DescriptionAmbianceJson, LesNombresNeDependentPasDeLaLocale)
{
    // The object needs a name: an unnamed temporary would be destroyed at the end of the statement
    // and restore the locale before the checks.
    LocaleAVirgule locale;
    if (!locale.actif()) GTEST_SKIP() << "aucune locale à virgule décimale sur cette machine";

    const DescriptionAmbiance a = exemple();
    const Fondation::Json::Valeur json = a.versJson();
    // Number formatting that follows the locale would write "0,7" here, which is not a valid JSON
    // number, and parsing that follows it would stop at the point.
    EXPECT_EQ(json.at("couches").at(1).at("volume").dump(), "0.7");
    EXPECT_EQ(json.at("reglagesPonctuels").at("panoramique").dump(), "0.7");
    EXPECT_EQ(DescriptionAmbiance::depuisJson(Fondation::Json::analyser(Fondation::Json::ecrire(json))), a);

    const Fondation::Json::Valeur derive = Derive::standard.versJson();
    EXPECT_EQ(derive.at("minimum").dump(), "0.6");
    EXPECT_EQ(Derive::depuisJson(derive), Derive::standard);
}

TEST(UrlFichierTexte, EcritureEtLecture)
{
    struct Cas
    {
        const char* chemin;
        const char* url;
    };
    // Escapes work on UTF-8 bytes, so "é" becomes %C3%A9 and "è" %C3%A8. The characters %, # and ?
    // must be escaped as well: left bare, they would start an escape, a fragment or a query.
    const Cas cas[] = {
        {"/sons/orage-a.flac", "file:///sons/orage-a.flac"},
        {"/mes sons/pluie légère-a.wav", "file:///mes%20sons/pluie%20l%C3%A9g%C3%A8re-a.wav"},
        {"/a/100%#?-b.mp3", "file:///a/100%25%23%3F-b.mp3"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin);
        EXPECT_EQ(UrlFichier::ecrire(c.chemin), c.url);
        EXPECT_EQ(UrlFichier::lire(c.url, "fichier"), std::filesystem::path(c.chemin));
    }
    // The host may be empty or "localhost"; the scheme and the escapes read in either case.
    EXPECT_EQ(UrlFichier::lire("FILE://localhost/x/y%c3%a9-a.wav", "fichier"), std::filesystem::path("/x/yé-a.wav"));

    using namespace std::string_view_literals;
    for (const std::string_view mauvaise :
         {""sv, "file:"sv, "file://"sv, "/sons/orage-a.flac"sv, "https://exemple.fr/orage-a.flac"sv,
          "file://serveur/orage-a.flac"sv, "file:sons/orage-a.flac"sv, "file:///sons/orage%2"sv,
          "file:///sons/orage%zz-a.flac"sv,
          // A NUL, escaped or not, would cut the path short at the system and open another file.
          "file:///sons/orage-a.flac%00.txt"sv, "file:///sons/x\0-a.flac"sv}) {
        SCOPED_TRACE(mauvaise);
        EXPECT_THROW(UrlFichier::lire(mauvaise, "fichier"), Fondation::Json::ErreurJson);
    }
}

TEST(DescriptionAmbianceJson, RefusDesFormesInvalides)
{
    // A valid document from which each case copies and breaks one thing, so a refusal can be
    // traced to that change alone.
    const Fondation::Json::Valeur bon = exemple().versJson();
    const auto sans = [&](const char* cle) {
        Fondation::Json::Valeur v = bon;
        v.erase(cle);
        return v;
    };
    std::vector<std::pair<std::string, Fondation::Json::Valeur>> cas;
    for (const char* cle : {"id", "couches", "ponctuels", "reglagesPonctuels", "fonduRaccord"}) {
        cas.emplace_back(std::string("sans ") + cle, sans(cle));
    }
    // The nested settings have no optional key either: a missing one is an error and is not filled
    // with a default.
    for (const char* cle : {"intervalle", "volume", "variationVolume", "panoramique"}) {
        Fondation::Json::Valeur v = bon;
        v["reglagesPonctuels"].erase(cle);
        cas.emplace_back(std::string("réglages sans ") + cle, v);
    }
    {
        Fondation::Json::Valeur v = bon;
        v["couches"][0].erase("volume");
        cas.emplace_back("couche sans volume", v);
    }
    {
        Fondation::Json::Valeur v = bon;
        // Each bound is acceptable alone; the order 20 then 10 is what must be refused. Equal
        // bounds are accepted, as the end of this test shows.
        v["reglagesPonctuels"]["intervalle"] = Fondation::Json::Valeur::array({20.0, 10.0});
        cas.emplace_back("intervalle inversé", v);
    }
    {
        Fondation::Json::Valeur v = bon;
        v["reglagesPonctuels"]["intervalle"] = Fondation::Json::Valeur::array({10.0});
        cas.emplace_back("intervalle à une borne", v);
    }
    {
        Fondation::Json::Valeur v = bon;
        v["ponctuels"][0] = "https://exemple.fr/orage-ponctuel-1.wav";
        cas.emplace_back("URL qui n'est pas un fichier", v);
    }
    {
        Fondation::Json::Valeur v = bon;
        // Text that looks like a number is not converted.
        v["fonduRaccord"] = "0.4";
        cas.emplace_back("nombre écrit en texte", v);
    }
    // Numbers that no float can hold: the cast would be undefined, and the description could not be written back.
    {
        Fondation::Json::Valeur v = bon;
        // −1e308 is a valid double, but the largest float is about 3.4e38. The 1e39 used for the
        // panning lies just beyond that limit.
        v["couches"][0]["volume"] = -1e308;
        cas.emplace_back("volume de couche hors des flottants", v);
    }
    {
        Fondation::Json::Valeur v = bon;
        v["reglagesPonctuels"]["panoramique"] = 1e39;
        cas.emplace_back("panoramique hors des flottants", v);
    }
    for (const auto& [nom, json] : cas) {
        SCOPED_TRACE(nom);
        EXPECT_THROW(DescriptionAmbiance::depuisJson(json), Fondation::Json::ErreurJson);
    }

    // Decoded settings are taken as they stand, without the constructor's adjustments.
    Fondation::Json::Valeur v = bon;
    // 0.1 lies below the 0.5 that the constructor enforces, and −2 would become 0 there. Keeping
    // both lets a description with such settings come back from JSON equal to what was written.
    v["reglagesPonctuels"]["intervalle"] = Fondation::Json::Valeur::array({0.1, 0.1});
    v["reglagesPonctuels"]["variationVolume"] = -2.0;
    const DescriptionAmbiance lue = DescriptionAmbiance::depuisJson(v);
    EXPECT_EQ(lue.reglagesPonctuels.intervalle.bas, 0.1);
    EXPECT_EQ(lue.reglagesPonctuels.variationVolume, -2.0);
}

} // namespace
