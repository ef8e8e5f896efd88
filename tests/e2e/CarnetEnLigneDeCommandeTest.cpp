// `zidedevovozez --carnet`, the command a user binds to a key of the desktop's own, run as a person would on a
// private X server with openbox, a private session bus and a throw-away home: outside a session it says on standard
// error why nothing opens (as the application it starts, and as the answer of a running one); during a session the
// running application opens its notebook.

#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string horsSeance = "Aucune séance en cours : le carnet ne s'ouvre que pendant une séance.\n";

class CarnetEnLigneDeCommande : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string erreur;
        if (!Essai::programmeDisponible("xdotool")) GTEST_SKIP() << "xdotool est introuvable";
        bureau_ = Essai::BureauX11DeTest::demarrer(erreur, "640x480", Essai::BureauX11DeTest::Gestionnaire::openbox);
        if (!bureau_) GTEST_SKIP() << erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        if (!bus_) GTEST_SKIP() << erreur;
        environnement_ = Essai::environnementApplication(maison_.chemin(), bureau_->affichage(), bus_->adresse());
    }

    /// Starts the application with `arguments` through a shell that says its process number (in `pid`), then its
    /// exit status ("statut N") once it has ended; its standard error goes to the file `erreurs` of the home.
    std::unique_ptr<Essai::Processus> executer(const std::vector<std::string>& arguments, const std::string& erreurs,
                                               pid_t& pid)
    {
        std::vector<std::string> ligne{"sh", "-c", "\"$0\" \"$@\" & p=$!; echo $p; wait $p; echo \"statut $?\"",
                                       ZDZ_APPLICATION};
        ligne.insert(ligne.end(), arguments.begin(), arguments.end());
        auto coquille = std::make_unique<Essai::Processus>(ligne, environnement_, (maison_ / erreurs).string());
        const auto numero = coquille->lireLigne(5);
        pid = numero ? std::stoi(*numero) : -1;
        return coquille;
    }

    /// A later `--carnet`, which hands over to the running application and leaves: its status line, or nothing when
    /// it is still there after `Essai::limiteDemarrage` seconds.
    std::optional<std::string> carnet(const std::string& erreurs)
    {
        pid_t pid = -1;
        return executer({"--carnet"}, erreurs, pid)->lireLigne(Essai::limiteDemarrage);
    }

    std::string erreurs(const std::string& fichier) const { return Essai::lireTexte(maison_ / fichier); }

    bool fenetreVisible(const std::string& nom) const
    {
        Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--name", "^" + nom + "$"},
                                   {{"DISPLAY", bureau_->affichage()}});
        return recherche.lireLigne(5).has_value();
    }

    bool xdotool(std::vector<std::string> arguments) const
    {
        return Essai::xdotool(bureau_->affichage(), std::move(arguments));
    }

    std::filesystem::path enCours() const { return maison_ / "donnees/Zidedevovozez/seance-en-cours.json"; }

    std::unique_ptr<Essai::BureauX11DeTest> bureau_;
    std::unique_ptr<Essai::BusDeTest> bus_;
    Essai::DossierTemporaire maison_;
    std::map<std::string, std::string> environnement_;
};

TEST_F(CarnetEnLigneDeCommande, HorsSeanceUneLigneDitPourquoiRienNeSOuvrePendantUneSeanceLeCarnetSOuvre)
{
    // The key pressed while the application is not running: it starts, and says why no notebook opens.
    pid_t pid = -1;
    auto application = executer({"--carnet"}, "application.log", pid);
    ASSERT_GT(pid, 0) << "the shell did not start the application";
    ASSERT_TRUE(Essai::patienter([&] { return fenetreVisible("Zidedevovozez"); }, Essai::limiteDemarrage))
        << erreurs("application.log");
    EXPECT_TRUE(Essai::patienter([&] { return erreurs("application.log") == horsSeance; }, 5))
        << erreurs("application.log");

    // Pressed again with no session: the running application answers that nothing opened, and the launch says it.
    EXPECT_EQ(carnet("hors-seance.log"), "statut 1");
    EXPECT_EQ(erreurs("hors-seance.log"), horsSeance);
    EXPECT_FALSE(fenetreVisible("Carnet"));

    // A session started as a person would: the intention typed in the window, then Return.
    ASSERT_TRUE(xdotool({"search", "--onlyvisible", "--name", "^Zidedevovozez$", "windowactivate", "--sync"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(xdotool({"type", "--delay", "15", "Relire le chapitre"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(Essai::patienter([&] { return std::filesystem::exists(enCours()); }, 5)) << "the session started";

    // During it, the notebook opens, and the launch says nothing.
    EXPECT_EQ(carnet("en-seance.log"), "statut 0");
    EXPECT_EQ(erreurs("en-seance.log"), "");
    ASSERT_TRUE(Essai::patienter([&] { return fenetreVisible("Carnet"); }, 5)) << erreurs("application.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the field takes the keyboard 0.05 s later
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Carnet"); }, 2)) << "Escape closes it";

    // The application ends on SIGTERM as always; the line said at its start was said once.
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(application->lireLigne(10), "statut 0");
    EXPECT_EQ(erreurs("application.log"), horsSeance);
}

} // namespace
