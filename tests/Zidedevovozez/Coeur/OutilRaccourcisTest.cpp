// The shortcuts tool as the application runs it, over a settings folder of the test's own.

#include "Zidedevovozez/Coeur/DossierRaccourcis.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"
#include "support/EssaiProcessus.hpp"

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace Zidedevovozez;
namespace fs = std::filesystem;

namespace {

// Runs the shortcuts tool as a child process and judges it by its exit code, its output and the
// files its scripts leave behind. Each test gets temporary personal folders from the fixture, and
// fills the shortcuts folder in them before starting the tool. The later tests also call the
// folder functions directly on that same folder and compare the result with the shipped shortcuts
// of the source tree. Scripts made by the fixture append to one trace file, so its lines, or its
// absence, tell which of them really ran.
const fs::path outil = ZDZ_OUTIL_RACCOURCIS;
const fs::path livres = fs::path(ZDZ_SOURCE_DIR) / "resources" / "raccourcis";

struct OutilRaccourcisTest : testing::Test
{
    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both derive from it.
    Essai::DossiersPersonnelsTemporaires maison;
    fs::path config = maison.dossiers().configuration;
    fs::path raccourcis = config / "Zidedevovozez" / "raccourcis";

    void SetUp() override { fs::create_directories(raccourcis); }
    /// A shortcut that writes "<its name> <its arguments>" into the file "trace" of the settings folder.
    void creer(const std::string& nom, const fs::path& dans) const
    {
        // The name is fixed when the script is written, while `$#` is expanded when it runs: "a"
        // started without arguments appends "a 0". Appending keeps one line per run.
        Essai::ecrireScript(dans / nom, "#!/bin/sh\necho \"" + nom + " $#\" >>'" + (config / "trace").string() + "'\n");
    }
};

} // namespace

TEST_F(OutilRaccourcisTest, ListeLesExecutablesDuDossierParOrdre)
{
    creer("b raccourci", raccourcis);
    creer("a", raccourcis);
    creer(".cache", raccourcis);
    // Listed one name per line, this one would read as two shortcuts.
    creer("retour\nà la ligne", raccourcis);
    std::ofstream(raccourcis / "notes.txt") << "pas exécutable";
    fs::create_directory(raccourcis / "un dossier");
    fs::create_symlink(raccourcis / "a", raccourcis / "lien vers a");
    fs::create_symlink(config / "nulle part", raccourcis / "lien cassé");

    const Essai::Execution liste = Essai::executer(outil, {"list"});
    EXPECT_EQ(liste.code, 0);
    // Three of the eight entries remain, sorted although "b raccourci" was created first. A link
    // to an executable counts; the hidden name, the name with a line break, the plain file, the
    // folder and the broken link do not.
    EXPECT_EQ(liste.sortie, "a\nb raccourci\nlien vers a\n");

    // A missing folder lists like an empty one, without an error.
    fs::remove_all(raccourcis);
    const Essai::Execution sansDossier = Essai::executer(outil, {"list"});
    EXPECT_EQ(sansDossier.code, 0);
    EXPECT_EQ(sansDossier.sortie, "");
}

TEST_F(OutilRaccourcisTest, RunLanceExactementCeFichierEtRendSonStatut)
{
    creer("Mon raccourci", raccourcis);
    Essai::ecrireScript(raccourcis / "échoue", "#!/bin/sh\nexit 3\n");

    EXPECT_EQ(Essai::executer(outil, {"run", "Mon raccourci"}).code, 0);
    // The final 0 is the script's argument count: the tool hands it nothing, and the space in the
    // name does not split it.
    EXPECT_EQ(Essai::lignes(config / "trace"), std::vector<std::string>{"Mon raccourci 0"});
    EXPECT_EQ(Essai::executer(outil, {"run", "échoue"}).code, 3);
    // Names are exact: no trimming, no case folding, no search elsewhere.
    EXPECT_EQ(Essai::executer(outil, {"run", "mon raccourci"}).code, 1);
    EXPECT_EQ(Essai::executer(outil, {"run", " Mon raccourci"}).code, 1);
    EXPECT_EQ(Essai::executer(outil, {"run", "sh"}).code, 1);
    // Still the single line of the first run: the three unknown names started nothing.
    EXPECT_EQ(Essai::lignes(config / "trace").size(), 1u);
}

TEST_F(OutilRaccourcisTest, RunRefuseLesNomsQuiSortentDuDossier)
{
    // Shortcuts that a name escaping the folder would reach.
    creer("x", config / "Zidedevovozez");
    creer("y", config);
    fs::create_directory(raccourcis / "sous");
    creer("z", raccourcis / "sous");
    const std::string absolu = (config / "y").string();
    // The scripts behind "../x", "../../y", "sous/z" and the absolute path exist and can run, so
    // status 2 means the name itself was refused, unlike status 1 for a name not found.
    for (const char* nom : {"../x", "../../y", "..", ".", "", "sous/z", "/bin/true", absolu.c_str()}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(Essai::executer(outil, {"run", nom}).code, 2);
    }
    EXPECT_FALSE(fs::exists(config / "trace"));

    // Wrong usage shares status 2: no command, a missing name, an extra argument, an unknown
    // command.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"run"}, {"list", "x"}, {"run", "a", "b"}, {"lister"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        EXPECT_EQ(Essai::executer(outil, arguments).code, 2);
    }
}

TEST_F(OutilRaccourcisTest, UnRaccourciQuiNeFinitPasEstArreteAvecCeQuIlALance)
{
    // Set before the tool starts, because a child process receives its environment at launch.
    Essai::VariableTemporaire limite("ZIDEDEVOVOZEZ_RACCOURCIS_LIMITE", "0.3");
    const fs::path pid = config / "pid";
    // Two processes are involved: the shell, and a background `sleep` whose pid `$!` gives. Ending
    // the shell alone would leave the sleeper running.
    Essai::ecrireScript(raccourcis / "bloqué", "#!/bin/sh\nsleep 1000 &\necho $! >'" + pid.string() + "'\nwait\n");
    const auto debut = std::chrono::steady_clock::now();
    const Essai::Execution execution = Essai::executer(outil, {"run", "bloqué"});
    // Far below the sleeper's 1000 s, so only the time limit can explain the return.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(4));
    EXPECT_GT(execution.code, 128); // ended by a signal
    const pid_t dormeur = Essai::pidEcrit(pid);
    ASSERT_GT(dormeur, 0);
    // Polled, since the sleeper's end may become visible slightly after the tool has returned.
    EXPECT_TRUE(Essai::attendreHorsQt([&] { return Essai::estMort(dormeur); }));
}

TEST_F(OutilRaccourcisTest, LeDossierEstGarniDesRaccourcisLivresQuandIlEstVide)
{
    fs::remove_all(raccourcis);
    EXPECT_EQ(DossierRaccourcis::ouvrir(raccourcis, livres), raccourcis);
    const std::vector<std::string> attendus{"Zidedevovozez début", "Zidedevovozez fin"};
    EXPECT_EQ(DossierRaccourcis::lister(raccourcis), attendus);
    EXPECT_EQ(Essai::executer(outil, {"list"}).sortie, "Zidedevovozez début\nZidedevovozez fin\n");
    for (const std::string& nom : attendus)
        EXPECT_EQ(Essai::lireTexte(raccourcis / nom), Essai::lireTexte(livres / nom)) << nom;

    // A folder the user already filled, even with one file of their own, is left as it is.
    fs::remove(raccourcis / "Zidedevovozez fin");
    // Opening fills only an empty folder, whereas `poserLivres`, tested below, adds whichever
    // shipped name is missing.
    DossierRaccourcis::ouvrir(raccourcis, livres);
    EXPECT_EQ(DossierRaccourcis::lister(raccourcis), std::vector<std::string>{"Zidedevovozez début"});

    fs::remove_all(raccourcis);
    std::ofstream(config / "Zidedevovozez" / "raccourcis-fichier") << "";
    // Called without a path, it has to find the same folder through the temporary personal
    // folders.
    EXPECT_EQ(ouvrirDossierRaccourcis(), raccourcis);
    EXPECT_TRUE(fs::is_directory(raccourcis));
}

TEST_F(OutilRaccourcisTest, LesRaccourcisLivresSontPosesSansJamaisToucherAuxFichiersDeLUtilisateur)
{
    const std::string debut = std::string(DossierRaccourcis::nomDebut);
    const std::string fin = std::string(DossierRaccourcis::nomFin);
    using Noms = std::vector<std::string>;
    struct Cas
    {
        const char* nom;
        std::function<void()> preparer;
        // The names expected back from `poserLivres`, which are those it really put in place, the
        // start shortcut first.
        Noms poses;
    };
    // Whatever already holds a shipped name keeps it, even an empty file, a folder or a broken
    // link. The link is the subtle case: a check that follows links sees nothing there, and a copy
    // would then be written to its target.
    const Cas cas[] = {
        {"dossier absent", [&] { fs::remove_all(raccourcis); }, {debut, fin}},
        {"dossier vide", [] {}, {debut, fin}},
        {"un fichier à soi du même nom", [&] { std::ofstream(raccourcis / debut) << "#!/bin/sh\n# à moi\n"; }, {fin}},
        {"un fichier vide du même nom", [&] { std::ofstream(raccourcis / fin) << ""; }, {debut}},
        {"un lien cassé du même nom",
         [&] { fs::create_symlink(config / "ailleurs" / "cible", raccourcis / debut); },
         {fin}},
        {"un dossier du même nom", [&] { fs::create_directories(raccourcis / fin); }, {debut}},
        {"d'autres raccourcis seulement", [&] { creer("Autre", raccourcis); }, {debut, fin}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(raccourcis);
        fs::remove_all(config / "ailleurs");
        fs::create_directories(raccourcis);
        c.preparer();
        std::map<std::string, std::string> avant;
        // Iterating over a missing folder throws, and the first case has just removed it.
        if (fs::exists(raccourcis))
            for (const auto& entree : fs::directory_iterator(raccourcis))
                if (fs::is_regular_file(entree.path()))
                    avant[entree.path().filename()] = Essai::lireTexte(entree.path());

        EXPECT_EQ(DossierRaccourcis::poserLivres(raccourcis, livres), c.poses);
        for (const std::string& nom : c.poses) {
            EXPECT_EQ(Essai::lireTexte(raccourcis / nom), Essai::lireTexte(livres / nom)) << nom;
            // Matching content is not enough: `list` leaves out files that are not executable.
            EXPECT_EQ(::access((raccourcis / nom).c_str(), X_OK), 0) << nom << " is executable";
        }
        for (const auto& [nom, texte] : avant)
            EXPECT_EQ(Essai::lireTexte(raccourcis / nom), texte) << nom << " is the user's own";
        EXPECT_FALSE(fs::exists(config / "ailleurs")) << "nothing written through a link";
        for (const auto& entree : fs::directory_iterator(raccourcis))
            EXPECT_NE(entree.path().filename().string().front(), '.') << "no half-written copy left behind";
        EXPECT_TRUE(DossierRaccourcis::poserLivres(raccourcis, livres).empty()) << "a second time puts nothing";
    }

    // Put in place before the settings were ever written, the folders they make are the user's alone.
    fs::remove_all(config / "Zidedevovozez");
    // The parent was removed too, so both levels are created by this call and must both end up as
    // 0700.
    EXPECT_EQ(DossierRaccourcis::poserLivres(raccourcis, livres), (Noms{debut, fin}));
    EXPECT_EQ(fs::status(config / "Zidedevovozez").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(raccourcis).permissions(), fs::perms::owner_all);

    // Without the shipped shortcuts, nothing is put in place and nothing fails.
    fs::remove_all(raccourcis);
    // The destination is still created although the source folder does not exist.
    EXPECT_TRUE(DossierRaccourcis::poserLivres(raccourcis, config / "nulle-part").empty());
    EXPECT_TRUE(fs::is_directory(raccourcis));
}
