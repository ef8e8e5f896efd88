// The panel in a real window on a private X server with a window manager, used as a person would: the intention
// typed and started with Return, the session paused and resumed, a thought asked for and noted, the session ended
// and its line saved, all through the keyboard and the pointer of the X server (xdotool).

#include "Fondation/Json.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Texte.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

class PanneauReelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Essai::programmeDisponible("xdotool")) GTEST_SKIP() << "xdotool est introuvable : rien pour taper";
        std::string erreur;
        // A screen as tall as a laptop's: the end face with its thoughts and answer is 500 points or more.
        bureau_ = Essai::BureauX11DeTest::demarrer(erreur, "1512x982");
        if (!bureau_) GTEST_SKIP() << "pas de bureau de test : " << erreur;
        const auto tube = dossier_ / "commandes";
        ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
        programme_ = std::make_unique<Essai::Processus>(
            std::vector<std::string>{ZDZ_PROGRAMME_PANNEAU, dossier_.chemin().string(), tube.string()},
            std::map<std::string, std::string>{{"DISPLAY", bureau_->affichage()},
                                               {"QT_QPA_PLATFORM", "xcb"},
                                               {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zdz-essai-bus"},
                                               {"TZ", "UTC"}},
            (dossier_ / "erreurs.txt").string());
        ASSERT_TRUE(programme_->estLance());
        commandes_.open(tube);
        const auto pret = programme_->lireLigne(20);
        ASSERT_TRUE(pret && pret->starts_with("pret ")) << pret.value_or("(rien)");
        fenetre_ = pret->substr(5);
        ASSERT_TRUE(xdotool({"windowactivate", "--sync", fenetre_}));
    }

    void TearDown() override
    {
        if (programme_ && programme_->enVie()) {
            demander("quitter");
            programme_->arreter();
        }
    }

    /// One command to the program, and its answer.
    std::string demander(const std::string& commande)
    {
        commandes_ << commande << std::endl;
        return programme_->lireLigne(10).value_or("(pas de réponse)");
    }
    bool xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "xdotool");
        return Essai::executer(arguments, {{"DISPLAY", bureau_->affichage()}}, 10);
    }
    /// A click at the centre of the control of that name, as the program finds it on screen.
    void cliquer(const std::string& titre)
    {
        std::istringstream ou(demander("ou " + titre));
        int x = 0, y = 0;
        ASSERT_TRUE(ou >> x >> y) << titre << " n'est pas à l'écran";
        ASSERT_TRUE(xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"})) << titre;
    }
    void taper(const std::string& texte) { ASSERT_TRUE(xdotool({"type", "--delay", "15", texte})); }
    /// Waits, in real time since the program runs on its own clocks, at most 5 s, until a command answers
    /// `attendu`; gives the last answer.
    std::string attendre(const std::string& commande, const std::string& attendu)
    {
        std::string reponse;
        for (int essai = 0; essai < 100 && (reponse = demander(commande)) != attendu; ++essai)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return reponse;
    }
    std::filesystem::path journal() const { return dossier_ / "journal"; }
    /// Where a picture of the real window goes, for a person to look at.
    static std::string photo(const std::string& nom)
    {
        const auto dossier = std::filesystem::path(ZDZ_BINARY_DIR) / "images-essais";
        std::filesystem::create_directories(dossier);
        return (dossier / (nom + ".png")).string();
    }

    Essai::DossierTemporaire dossier_;
    std::unique_ptr<Essai::BureauX11DeTest> bureau_;
    std::unique_ptr<Essai::Processus> programme_;
    std::ofstream commandes_;
    std::string fenetre_;
};

TEST_F(PanneauReelTest, UneSeanceDuDebutALaLigneEnregistree)
{
    ASSERT_EQ(demander("face"), "nouvelle");
    // The new face gives its field the keyboard: typing goes there.
    taper("Ecrire le plan");
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_EQ(attendre("face", "enCours"), "enCours");
    EXPECT_TRUE(std::filesystem::exists(journal() / "seance-en-cours.json"));
    EXPECT_EQ(demander("etat"), "travail(cycle: 1)");

    EXPECT_EQ(attendre("immobile", "oui"), "oui");
    EXPECT_EQ(demander("photo " + photo("panneau-reel-en-cours")), "ok");
    cliquer("Pause");
    EXPECT_EQ(attendre("etat", "suspendue(cycle: 1)"), "suspendue(cycle: 1)");
    cliquer("Reprendre");
    EXPECT_EQ(attendre("etat", "travail(cycle: 1)"), "travail(cycle: 1)");

    cliquer("Pensée");
    EXPECT_EQ(programme_->lireLigne(10), "carnet");
    EXPECT_EQ(demander("noter Appeler Sam"), "ok");

    EXPECT_EQ(demander("avancer 301"), "ok");
    cliquer("Terminer");
    EXPECT_EQ(attendre("face", "fin"), "fin");
    EXPECT_EQ(attendre("immobile", "oui"), "oui");
    EXPECT_EQ(demander("photo " + photo("panneau-reel-fin")), "ok");
    cliquer("Qu'as-tu fait ?");
    taper("Le plan tient en une page");
    cliquer("Enregistrer");
    EXPECT_EQ(attendre("face", "nouvelle"), "nouvelle");

    std::filesystem::path jour;
    for (const auto& f : std::filesystem::directory_iterator(journal() / "journees"))
        jour = f.path();
    const auto document = Fondation::Json::analyser(Essai::lireTexte(jour));
    ASSERT_EQ(document["seances"].size(), 1u);
    EXPECT_EQ(document["seances"][0]["intention"], "Ecrire le plan");
    EXPECT_EQ(document["seances"][0]["ceQueJaiFait"], "Le plan tient en une page");
    EXPECT_EQ(document["seances"][0]["pensees"][0]["texte"], "Appeler Sam");
    EXPECT_FALSE(std::filesystem::exists(journal() / "seance-en-cours.json"));

    cliquer("Quitter");
    EXPECT_EQ(programme_->lireLigne(10), "quitter demandé");
}

} // namespace
