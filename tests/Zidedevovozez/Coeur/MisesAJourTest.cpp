/*
 * Checks when the updater gets started and what a search for updates answers. The first test
 * parses each text and hands it over with a counting stub as controller, so that a start shows as
 * a count of one. The second reads the delivered file, then two files that yield nothing. The last
 * one connects to the Linux controller's signal before searching, since the answer comes through
 * it.
 */
#include "Zidedevovozez/Coeur/MisesAJour.hpp"

#include "Zidedevovozez/Coeur/ControleurMisesAJourLinux.hpp"
#include "commun/DossierTemporaire.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

using namespace Zidedevovozez;
using Fondation::Json::Valeur;

namespace {

/// The updater at the platform's edge: it counts what it is asked.
class ControleurFactice : public ControleurMisesAJour
{
public:
    // The count belongs to the test and is held by reference, because the stub itself is given
    // away in a `unique_ptr`.
    explicit ControleurFactice(int& demarrages) : demarrages_(demarrages) {}
    void demarrer() override { ++demarrages_; }
    void rechercher() override {}

private:
    int& demarrages_;
};

// The file of the source tree, not a copy: changing its version or its key changes the outcome of
// the second test.
const std::filesystem::path infoLivree = std::filesystem::path(ZDZ_SOURCE_DIR) / "resources" / "Info.json";

} // namespace

TEST(MisesAJour, LaCleDecideSeuleDuDemarrage)
{
    struct Cas
    {
        const char* info;
        bool demarre;
    };
    const Cas cas[] = {
        {R"({"SUPublicEDKey": "pV2cGrRzY1t5YnA0dG9rZW4tZGUtc2lnbmF0dXJl"})", true},
        {R"({"SUPublicEDKey": ""})", true},
        // The marker is looked for anywhere in the text, and only in that exact case.
        {R"({"SUPublicEDKey": "A_GENERER"})", false},
        {R"({"SUPublicEDKey": "cle-A_GENERER-plus-tard"})", false},
        {R"({"SUPublicEDKey": "a_generer"})", true},
        // Absent, or not a text.
        {R"({})", false},
        {R"({"SUPublicEDKey": 12})", false},
        {R"({"SUPublicEDKey": null})", false},
        {R"({"SUPublicEDKey": ["cle"]})", false},
        {R"({"supublicedkey": "cle"})", false},
        {R"(["SUPublicEDKey", "cle"])", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.info);
        // Declared before `m`, so that it outlives the stub that refers to it.
        int demarrages = 0;
        MisesAJour m(Fondation::Json::analyser(c.info), std::make_unique<ControleurFactice>(demarrages));
        m.demarrer();
        EXPECT_EQ(demarrages, c.demarre ? 1 : 0);
    }
}

TEST(MisesAJour, LeFichierDInformationLivreNeDemarreRienEtPorteLaVersion)
{
    const Valeur info = MisesAJour::lireInfo(infoLivree);
    EXPECT_EQ(MisesAJour::version(info), ZDZ_VERSION);
    EXPECT_FALSE(MisesAJour::cleValable(info));

    // A missing or unreadable file reads as empty: no version, no key.
    Essai::DossierTemporaire dossier;
    // Cut off after the colon, so the text is not valid JSON. The temporary stream closes at the
    // end of the statement, before the file is read.
    std::ofstream(dossier / "Info.json") << "{ \"version\": ";
    for (const std::filesystem::path& fichier : {dossier / "absent.json", dossier / "Info.json"}) {
        SCOPED_TRACE(fichier.filename().string());
        const Valeur vide = MisesAJour::lireInfo(fichier);
        EXPECT_EQ(vide, Valeur::object());
        EXPECT_EQ(MisesAJour::version(vide), "");
    }
}

TEST(MisesAJour, SousLinuxLaRechercheDitLaVersionEtLeGestionnaireDePaquets)
{
    for (const char* version : {"0.1.0", ""}) {
        SCOPED_TRACE(version);
        ControleurMisesAJourLinux controleur(version);
        std::vector<ControleurMisesAJour::Reponse> reponses;
        auto connexion = controleur.reponse.connecter([&](const auto& r) { reponses.push_back(r); });
        controleur.demarrer();
        EXPECT_TRUE(reponses.empty());
        controleur.rechercher();
        ASSERT_EQ(reponses.size(), 1u);
        // With an empty version the title is the bare name, without a trailing space.
        EXPECT_EQ(reponses[0].titre, *version ? std::string("Zidedevovozez ") + version : "Zidedevovozez");
        EXPECT_EQ(reponses[0].detail,
                  "Les mises à jour de Zidedevovozez arrivent par le gestionnaire de paquets du système.");
    }
}
