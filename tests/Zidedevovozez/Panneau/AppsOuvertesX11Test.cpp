#include "Fondation/Texte.hpp"
#include "Plateforme/FenetresX11.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Signaux/Sources/support/FenetresDeTest.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Zidedevovozez/Panneau/SectionAppsDistrayantes.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QMenu>
#include <gtest/gtest.h>

using namespace Zidedevovozez;

namespace {

/// The settings' section over a private desktop (Xvfb and a real window manager): the running applications
/// come from the window manager's list, named by the resolver that the frontmost-application source uses too.
class AppsOuvertesX11Test : public Essai::BancPanneau
{
protected:
    void SetUp() override
    {
        std::string erreur;
        bureau_ = Essai::BureauX11DeTest::demarrer(erreur);
        if (!bureau_) GTEST_SKIP() << erreur;
        if (!Essai::programmeDisponible("xdotool"))
            GTEST_SKIP() << "xdotool est introuvable : rien pour activer une fenêtre";
        clients_ = std::make_unique<Essai::FenetresDeTest>(bureau_->affichage());
        ASSERT_TRUE(clients_->estConnecte());
        x11_ = Plateforme::ConnexionX11::ouvrir(bureau_->affichage());
        ASSERT_TRUE(x11_);
        entree("org.exemple.Navigateur", "[Desktop Entry]\nType=Application\nName=Web Browser\n"
                                         "Name[fr]=Navigateur Web\nStartupWMClass=NavigateurX\n");
        entree("org.exemple.Notes", "[Desktop Entry]\nName=Notes\n");
        resolveurPartage_ = std::make_shared<Plateforme::ResolveurIdentite>(
            std::vector<std::filesystem::path>{dossierEntrees.chemin()});
        fenetresX11_ = std::make_unique<Plateforme::FenetresX11>(x11_, resolveurPartage_);
        premierPlan_ = std::make_unique<Signaux::SourcePremierPlan>(x11_, resolveurPartage_);
        section_ = std::make_unique<SectionAppsDistrayantes>(orchestre(), prefs, services(),
                                                             reglagesSur(*fenetresX11_, *resolveurPartage_));
        Essai::montrer(*section_, 392);
    }

    /// The menu's entries as (identifier, title).
    std::vector<std::pair<std::string, QString>> entrees()
    {
        section_->remplirMenu();
        std::vector<std::pair<std::string, QString>> e;
        for (const QAction* a : section_->menu().actions())
            e.emplace_back(a->data().toString().toStdString(), a->text());
        return e;
    }

    std::unique_ptr<Essai::BureauX11DeTest> bureau_;
    std::unique_ptr<Essai::FenetresDeTest> clients_;
    std::shared_ptr<Plateforme::ConnexionX11> x11_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveurPartage_;
    std::unique_ptr<Plateforme::FenetresX11> fenetresX11_;
    std::unique_ptr<Signaux::SourcePremierPlan> premierPlan_;
    std::unique_ptr<SectionAppsDistrayantes> section_;
};

TEST_F(AppsOuvertesX11Test, UneFenetreOuverteEstOfferteSousLIdentiteQueLaSourceDuPremierPlanLuiDonne)
{
    const std::vector<xcb_window_t> fenetres{clients_->creer({"navigateur", "NavigateurX", {}, {}}),
                                             clients_->creer({"notes", "Notes", "org.exemple.Notes", {}}),
                                             clients_->creer({"Inconnue", "Inconnue", {}, {}})};
    // Our own window, with the WM_CLASS Qt gives it, is never offered.
    const auto nous = AppsDistrayantes::indicesPropres();
    clients_->creer({nous.instance, nous.classe, {}, {}});
    ASSERT_TRUE(Essai::attendreQue([&] { return fenetresX11_->applicationsOuvertes().size() == 4; }))
        << "le gestionnaire de fenêtres ne les a jamais toutes gérées";
    EXPECT_EQ(entrees(), (std::vector<std::pair<std::string, QString>>{{"Inconnue", "Inconnue"},
                                                                       {"org.exemple.Navigateur", "Navigateur Web"},
                                                                       {"org.exemple.Notes", "Notes"}}));

    for (const xcb_window_t fenetre : fenetres) {
        ASSERT_TRUE(Essai::executer({"xdotool", "windowactivate", "--sync", std::to_string(fenetre)},
                                    {{"DISPLAY", bureau_->affichage()}}));
        // On a busy machine the window manager can still be settling the focus when xdotool returns (the active
        // window read as none at once): the source is read once the window asked for is the one in front.
        decltype(premierPlan_->applicationActive()) devant;
        const bool passeeDevant = Essai::attendreQue([&] {
            devant = premierPlan_->applicationActive();
            return devant && x11_->fenetreActive() == fenetre;
        });
        ASSERT_TRUE(passeeDevant) << "la fenêtre " << fenetre << " n'est jamais passée devant";
        SCOPED_TRACE(devant->identifiant);
        const auto offertes = entrees();
        const auto entree = std::find_if(offertes.begin(), offertes.end(),
                                         [&](const auto& e) { return e.first == devant->identifiant; });
        ASSERT_NE(entree, offertes.end());
        EXPECT_EQ(entree->second.toStdString(), devant->nom);

        // Chosen, it is what the observer now watches for, under that same identity.
        section_->menu().actions()[entree - offertes.begin()]->trigger();
        EXPECT_TRUE(orchestre().observateur().reglages().appsDistrayantes.contains(devant->identifiant));
    }
    EXPECT_TRUE(entrees().empty());
}

TEST_F(AppsOuvertesX11Test, NotreFenetreNEstJamaisOfferteQuEllePorteOuNonLeNomDeSonEntree)
{
    // Run from the build tree there is no desktop entry: our window goes by its WM_CLASS class, whose letter case
    // is not our entry's id. Installed, the entry names it. Either way it is the resolver's identity of our own
    // windows that is left out.
    const auto nous = AppsDistrayantes::indicesPropres();
    ASSERT_FALSE(nous.classe.empty());
    clients_->creer({nous.instance, nous.classe, {}, {}});
    clients_->creer({"notes", "Notes", "org.exemple.Notes", {}});
    ASSERT_TRUE(Essai::attendreQue([&] { return fenetresX11_->applicationsOuvertes().size() == 2; }));
    const std::vector<std::pair<std::string, QString>> seulementNotes{{"org.exemple.Notes", "Notes"}};
    EXPECT_EQ(entrees(), seulementNotes) << "sans entrée";

    entree(Fondation::Texte::enMinuscules(nous.classe), "[Desktop Entry]\nName=Nous\n");
    EXPECT_EQ(resolveurPartage_->resoudre(nous).nom, "Nous") << "l'entrée nomme bien notre fenêtre";
    EXPECT_EQ(entrees(), seulementNotes) << "avec son entrée";
}

} // namespace
