// Which launch scenarios a command line asks for: the options, their values, the timed run's number read
// strictly, and the environment's tab list and summary word.

#include "Zidedevovozez/VevedavevuzirAde/Scenarios.hpp"

#include <gtest/gtest.h>

using namespace Zidedevovozez;

namespace {

// Runs command lines through `analyserScenarios` and compares the whole `ScenariosDemandes`
// returned, so an option set by mistake fails a case just as a missed one does. The small builders
// below give the expected results, and each row's name is traced to identify a failure. The other
// two tests check `ongletsDemandes` and `bilanDemande`, which take an optional text.
struct Cas
{
    const char* nom;
    std::vector<std::string> arguments;
    ScenariosDemandes attendu;
};

// Leaving out `photos` expects no folder, so such a case also checks that none was picked up.
ScenariosDemandes direct(double secondes, std::optional<std::filesystem::path> photos = std::nullopt)
{
    ScenariosDemandes d;
    d.direct = secondes;
    d.photos = std::move(photos);
    return d;
}

// Also expected when the timed run's number is refused: a valid `--photos d` beside it is then
// dropped too.
ScenariosDemandes rien()
{
    return {};
}

} // namespace

TEST(Scenarios, LesOptionsEtLeursValeurs)
{
    ScenariosDemandes tous;
    tous.fenetres = "captures";
    tous.onglets = tous.pensee = tous.commencer = tous.fin = true;
    ScenariosDemandes fenetres;
    fenetres.fenetres = "--essai-onglets"; // the argument after the option is its folder, whatever it is

    // The number must fill its whole argument: "2.5e1" gives 25, while "12abc" and "12 " ask for
    // nothing. Zero and negatives pass; 1e300 fits a double but is still refused.
    const Cas cas[] = {
        {"aucun", {}, rien()},
        {"tous, dans le désordre",
         {"--essai-fin", "--essai-commencer", "--essai-pensee", "--essai-onglets", "--essai-fenetres", "captures"},
         tous},
        {"dossier des fenêtres manquant",
         {"--essai-onglets", "--essai-fenetres"},
         [] {
             // `--essai-fenetres` comes last with no folder after it, so it is ignored without
             // spoiling the option before it.
             ScenariosDemandes d;
             d.onglets = true;
             return d;
         }()},
        {"la valeur suit la première occurrence",
         {"--essai-fenetres", "--essai-onglets", "--essai-fenetres", "b"},
         [&] {
             // `--essai-onglets` counts twice here: as the folder of the first `--essai-fenetres`
             // and as an option in its own right. The later "b" is not used.
             ScenariosDemandes d = fenetres;
             d.onglets = true;
             return d;
         }()},
        {"casse et accents comptent", {"--Essai-Onglets", "--essai-pensée", "--essai-fin=1"}, rien()},
        {"12", {"--essai-direct", "12"}, direct(12)},
        {"décimal et exposant", {"--essai-direct", "2.5e1"}, direct(25)},
        {"négatif", {"--essai-direct", "-3"}, direct(-3)},
        {"zéro avec photos", {"--essai-direct", "0", "--photos", "d"}, direct(0, "d")},
        {"photos avant l'option", {"--photos", "d", "--essai-direct", "5"}, direct(5, "d")},
        {"photos sans dossier", {"--essai-direct", "5", "--photos"}, direct(5)},
        {"blanc devant", {"--essai-direct", " 12", "--photos", "d"}, rien()},
        {"blanc derrière", {"--essai-direct", "12 "}, rien()},
        {"mot", {"--essai-direct", "douze", "--photos", "d"}, rien()},
        {"reste", {"--essai-direct", "12abc"}, rien()},
        {"virgule décimale", {"--essai-direct", "1,5"}, rien()},
        {"vide", {"--essai-direct", ""}, rien()},
        {"manquant", {"--photos", "d", "--essai-direct"}, rien()},
        {"nan", {"--essai-direct", "nan", "--photos", "d"}, rien()},
        {"inf", {"--essai-direct", "inf"}, rien()},
        {"-infinity", {"--essai-direct", "-infinity"}, rien()},
        {"hors de portée d'un double", {"--essai-direct", "1e400"}, rien()},
        {"trop long pour l'horloge", {"--essai-direct", "1e300"}, rien()},
        {"photos seules", {"--photos", "d"}, rien()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(analyserScenarios(c.arguments), c.attendu);
    }
}

TEST(Scenarios, LaListeDesOnglets)
{
    using L = std::vector<std::string>;
    // With no list given, the default is seven entries in this order, with "journee", "sons" and
    // "seance" each appearing twice.
    EXPECT_EQ(ongletsDemandes(std::nullopt), (L{"journee", "sons", "reglages", "seance", "sons", "journee", "seance"}));
    EXPECT_EQ(ongletsDemandes(""), L{});
    EXPECT_EQ(ongletsDemandes(",,,"), L{});
    EXPECT_EQ(ongletsDemandes("sons"), L{"sons"});
    // Commas cut this into five pieces; the three empty ones are dropped and the two names keep
    // their order.
    EXPECT_EQ(ongletsDemandes(",sons,,reglages,"), (L{"sons", "reglages"}));
    EXPECT_EQ(ongletsDemandes(" sons , sons"), (L{" sons ", " sons"})) << "names kept as written, repeats kept";
}

TEST(Scenarios, LeBilanNeSeDemandeQueParLeMotExact)
{
    EXPECT_TRUE(bilanDemande("bilan"));
    // Case and surrounding blanks count, so near matches are refused like an absent value.
    // `value_or` lets the failure message print that absent case.
    for (const auto& autre :
         {std::optional<std::string>(), std::optional<std::string>("Bilan"), std::optional<std::string>(" bilan"),
          std::optional<std::string>("bilan "), std::optional<std::string>("")})
        EXPECT_FALSE(bilanDemande(autre)) << autre.value_or("(absent)");
}
