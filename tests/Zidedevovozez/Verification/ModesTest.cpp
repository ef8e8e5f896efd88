// The modes that show the main panel, run in the test program with a panel of the test's own: the genie film in
// its three forms and the first-frame check, through the same entry as the application's.

#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Verification/FilmGenie.hpp"
#include "Zidedevovozez/Verification/PremiereImage.hpp"
#include "Zidedevovozez/Verification/Verification.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/VariableTemporaire.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <thread>

using namespace Zidedevovozez;
using namespace Zidedevovozez::Verification;
namespace fs = std::filesystem;

namespace {

/// A panel of 420 × 300 points, green, that tells how many times it was made and how long it was shown before
/// being drawn.
struct PanneauEssai
{
    int faits = 0;

    FabriquePanneau fabrique()
    {
        return [this] {
            ++faits;
            auto vue = std::make_unique<QWidget>();
            vue->setFixedSize(420, 300);
            vue->setAutoFillBackground(true);
            vue->setStyleSheet("background: #30a050");
            return vue;
        };
    }
};

struct ModesTest : testing::Test
{
    Essai::DossierTemporaire dossier;
    Essai::VariableTemporaire tmp{"TMPDIR", (dossier / "tmp").string()};
    PanneauEssai panneau;
    std::ostringstream sortie, erreurs;

    ModesTest() { fs::create_directories(dossier / "tmp"); }
    ~ModesTest() override { dossierEssai.reset(); }

    /// The process's exit status the mode asks for; none without a mode.
    std::optional<int> lancer(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "zidedevovozez");
        return executerSiDemande(arguments, panneau.fabrique(), sortie, erreurs);
    }
    std::set<std::string> fichiers(const fs::path& d) const
    {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(d))
            n.insert(e.path().filename().string());
        return n;
    }
};

QImage lire(const fs::path& chemin)
{
    return QImage(QString::fromStdString(chemin.string())).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(ModesTest, SansModeRienNeSePasse)
{
    EXPECT_FALSE(lancer({"--capture"}));
    EXPECT_EQ(panneau.faits, 0);
    EXPECT_EQ(sortie.str() + erreurs.str(), "");
}

TEST_F(ModesTest, FilmDuGenieCompose)
{
    const auto d = dossier / "films/genie";
    ASSERT_EQ(0, lancer({"--film-genie", d.string()}));
    EXPECT_TRUE(verificationEnCours);
    EXPECT_EQ(panneau.faits, 1);
    EXPECT_EQ(sortie.str(), "");
    EXPECT_EQ(fichiers(d).size(), 50u);
    EXPECT_TRUE(fichiers(d).count("0-00.png") && fichiers(d).count("1-24.png"));
    // The throw-away journal: named in the temporary folder, never the user's.
    ASSERT_TRUE(dossierEssai.has_value());
    EXPECT_EQ(dossierEssai->parent_path(), dossier / "tmp");
    EXPECT_EQ(dossierEssai->filename().string().rfind("concentration-genie-", 0), 0u);
    EXPECT_EQ(dossierEssai->filename().string().size(), std::string("concentration-genie-").size() + 36);

    // Frame 0-00: the green panel, padded by 8 in its dark window, stands at the window's place.
    const QImage debut = lire(d / "0-00.png");
    ASSERT_EQ(debut.size(), QSize(1512, 982));
    const Fondation::Rectangle& f = Scene::fenetrePanneau;
    EXPECT_EQ(debut.pixelColor(static_cast<int>(f.midX()), static_cast<int>(982 - f.maxY() + 100)), QColor(0x30a050));
    // 1-24: the pour out has landed at the window's place too.
    EXPECT_EQ(lire(d / "1-24.png").pixelColor(static_cast<int>(f.midX()), static_cast<int>(982 - f.maxY() + 100)),
              QColor(0x30a050));
    Essai::enregistrer(lire(d / "0-08.png"), "verification-mode-genie-0-08");
}

TEST_F(ModesTest, FilmDuGenieEnCalquesPuisRapport)
{
    const auto d = dossier / "genie";
    fs::create_directories(d);
    std::ofstream(d / "autre.txt") << "garde";
    ASSERT_EQ(0, lancer({"--calques", "--film-genie", d.string()}));
    std::set<std::string> attendus{"autre.txt"};
    for (const int s : {0, 1})
        for (const int n : etapesCalques)
            attendus.insert("calques-" + std::to_string(s) + "-" + (n < 10 ? "0" : "") + std::to_string(n) + ".png");
    EXPECT_EQ(fichiers(d), attendus);
    EXPECT_EQ(lire(d / "calques-1-14.png").size(), QSize(1512, 982));
    Essai::enregistrer(lire(d / "calques-1-14.png"), "verification-mode-calques-1-14");

    // "--encoche" wins over "--calques": ten lines, no new file.
    ASSERT_EQ(0, lancer({"--film-genie", d.string(), "--calques", "--encoche"}));
    std::istringstream lignes(sortie.str());
    int n = 0;
    for (std::string l; std::getline(lignes, l); ++n)
        EXPECT_EQ(l.rfind(n < 5 ? "aller  fenêtre " : "retour fenêtre ", 0), 0u) << l;
    EXPECT_EQ(n, 10);
    EXPECT_EQ(fichiers(d), attendus);
}

TEST_F(ModesTest, PremiereImage)
{
    for (const bool transparente : {false, true}) {
        SCOPED_TRACE(transparente ? "transparente" : "opaque");
        const auto d = dossier / (transparente ? "t" : "o");
        std::vector<std::string> arguments{"--essai-premiere-image", d.string()};
        if (transparente) arguments.push_back("transparente");
        ASSERT_EQ(0, lancer(arguments));
        std::set<std::string> attendus;
        for (const int ms : instantsPremiereImage)
            attendus.insert(nomPremiereImage(ms) + ".png");
        EXPECT_EQ(fichiers(d), attendus);
        const QImage premiere = lire(d / "0000ms.png");
        EXPECT_EQ(premiere.size(), QSize(largeurPremiereImage, hauteurPremiereImage));
        // Laid out before the first picture: the panel sits inside its padding.
        EXPECT_EQ(premiere.pixelColor(8 + 210, 8 + 150), QColor(0x30a050));
        // Around it, the window shows nothing of its own.
        EXPECT_EQ(premiere.pixelColor(2, 2).alpha(), 0);
        EXPECT_EQ(premiere.pixelColor(200, 400).alpha(), 0);
        EXPECT_EQ(dossierEssai->filename().string().rfind("concentration-essai-", 0), 0u);
    }
    EXPECT_EQ(nomPremiereImage(16), "0016ms");
    EXPECT_EQ(nomPremiereImage(1500), "1500ms");
}

TEST_F(ModesTest, DossierImpossible)
{
    std::ofstream(dossier / "f") << "x";
    EXPECT_EQ(lancer({"--film-genie", (dossier / "f/g").string()}), 1);
    EXPECT_EQ(panneau.faits, 0);
    EXPECT_EQ(erreurs.str(), "--film-genie : le dossier « " + (dossier / "f/g").string() +
                                 " » n'a pas pu être créé (un fichier est à la place du dossier ou d'un dossier "
                                 "parent) ; aucun fichier n'est écrit.\n");
    EXPECT_EQ(sortie.str(), "");
}

TEST(ModesDeveloppeurFil, HorsDuFilPrincipalLeProcessusSArrete)
{
    EXPECT_DEATH(
        {
            std::thread fil([] {
                std::ostringstream sortie, erreurs;
                executerSiDemande({"z", "--banc"}, {}, sortie, erreurs);
            });
            fil.join();
        },
        "fil principal");
}
