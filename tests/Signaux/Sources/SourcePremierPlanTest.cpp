/*
 * Drives the foreground-application source against a private X server on which the test plays
 * window manager, and compares the readings it pushes with the expected ones. The fixture keeps
 * two connections to that server: one creates and activates windows, the other is read by the
 * source. Pushed readings collect in recus_, and attendre empties that list each time, so an
 * assertion sees what came since the previous one. Desktop entries are written to a temporary
 * folder before the resolver that turns windows into identities is built.
 */
#include "Signaux/Sources/SourcePremierPlan.hpp"

#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/FenetresDeTest.hpp"
#include "Signaux/Sources/support/Impression.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Signaux;
using Essai::FenetresDeTest;

namespace {

using V = std::vector<Releve>;

/// A private X server, a window manager played by the test, and a folder of desktop entries.
class SourcePremierPlanTest : public Essai::BureauDeTest
{
protected:
    void SetUp() override
    {
        demarrerX();
        // GTEST_SKIP returns from demarrerX only, so without this check the set-up would go on and
        // dereference a null xvfb_.
        if (IsSkipped()) return;
        gestionnaire_ = std::make_unique<FenetresDeTest>(xvfb_->affichage());
        ASSERT_TRUE(gestionnaire_->estConnecte());
        x11_ = Plateforme::ConnexionX11::ouvrir(xvfb_->affichage());
        ASSERT_TRUE(x11_);

        // The tests expect the file name without .desktop as identifier and Name[fr] as label.
        // Notes has no French name, so its plain Name is expected.
        Essai::ecrire(entrees_ / "org.exemple.Navigateur.desktop", "[Desktop Entry]\nType=Application\n"
                                                                   "Name=Web Browser\nName[fr]=Navigateur Web\n"
                                                                   "StartupWMClass=NavigateurX\n");
        Essai::ecrire(entrees_ / "org.exemple.Notes.desktop", "[Desktop Entry]\nName=Notes\n");
        Essai::ecrire(entrees_ / "org.exemple.Dessin.desktop", "[Desktop Entry]\nName=Drawing\nName[fr]=Dessin\n");
        resolveur_ =
            std::make_shared<Plateforme::ResolveurIdentite>(std::vector<std::filesystem::path>{entrees_.chemin()});
    }

    void TearDown() override
    {
        // The source and both connections go before the base class stops the server. Left to the
        // member destructors, they would outlive it.
        source_.reset();
        x11_.reset();
        gestionnaire_.reset();
        Essai::BureauDeTest::TearDown();
    }

    void demarrer()
    {
        source_ = std::make_unique<SourcePremierPlan>(x11_, resolveur_);
        source_->demarrer([this](const Releve& releve) { recus_.push_back(releve); });
    }

    std::vector<Releve> attendre(std::size_t attendus = 1)
    {
        // The result of the wait is dropped: on a timeout the list comes back short and the
        // caller's comparison fails. Surplus readings are returned too, so comparing with a
        // one-element vector also catches duplicates that have already arrived.
        Essai::attendreQue([&] { return recus_.size() >= attendus; });
        return std::exchange(recus_, {});
    }

    Essai::DossierTemporaire entrees_;
    std::unique_ptr<FenetresDeTest> gestionnaire_;
    std::shared_ptr<Plateforme::ConnexionX11> x11_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur_;
    std::unique_ptr<SourcePremierPlan> source_;
    std::vector<Releve> recus_;
};

TEST_F(SourcePremierPlanTest, LeDemarrageSignaleAussitotLApplicationDejaAuPremierPlan)
{
    gestionnaire_->activer(gestionnaire_->creer({"navigateur", "NavigateurX", {}, {}}));
    demarrer();
    // Inside demarrer itself, before any event.
    EXPECT_EQ(recus_, V{Releve::premierPlan(FicheApp("org.exemple.Navigateur", "Navigateur Web"))});
}

TEST_F(SourcePremierPlanTest, ChaqueFenetreActiveEstSignaleeAvecLIdentiteDeSonApplication)
{
    demarrer();
    EXPECT_EQ(attendre(), V{Releve::premierPlan(std::nullopt)}) << "aucune fenêtre active au démarrage";

    struct Cas
    {
        const char* nom;
        FenetresDeTest::Description fenetre;
        FicheApp attendue;
    };
    // Notes-bin and Dessin-bin match no entry, so those identities must come from the third and
    // fourth fields. A class without an entry serves as both identifier and name. A window that
    // tells nothing still counts as an application, with two empty strings, which differs from
    // nullopt.
    const Cas cas[] = {
        {"classe d'une entrée (StartupWMClass), nom français",
         {"navigateur", "NavigateurX", {}, {}},
         {"org.exemple.Navigateur", "Navigateur Web"}},
        {"identifiant GTK, avant la classe",
         {"notes", "Notes-bin", "org.exemple.Notes", {}},
         {"org.exemple.Notes", "Notes"}},
        {"fichier KDE donné avec son chemin",
         {"dessin", "Dessin-bin", {}, "/usr/share/applications/org.exemple.Dessin.desktop"},
         {"org.exemple.Dessin", "Dessin"}},
        {"classe sans entrée", {"inconnu", "Inconnu", {}, {}}, {"Inconnu", "Inconnu"}},
        {"fenêtre qui ne dit rien", {}, {"", ""}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        gestionnaire_->activer(gestionnaire_->creer(c.fenetre));
        EXPECT_EQ(attendre(), V{Releve::premierPlan(c.attendue)});
    }
}

TEST_F(SourcePremierPlanTest, SansFenetreActiveAucuneApplicationNEstAuPremierPlan)
{
    const auto fenetre = gestionnaire_->creer({"navigateur", "NavigateurX", {}, {}});
    gestionnaire_->activer(fenetre);
    demarrer();
    ASSERT_EQ(attendre().size(), 1u);

    // Two forms of having no active window are tried, a None value and then effacerActive.
    // Activating the window again in between makes the second a change of its own.
    gestionnaire_->activer(XCB_WINDOW_NONE);
    EXPECT_EQ(attendre(), V{Releve::premierPlan(std::nullopt)});
    gestionnaire_->activer(fenetre);
    ASSERT_EQ(attendre().size(), 1u);
    gestionnaire_->effacerActive();
    EXPECT_EQ(attendre(), V{Releve::premierPlan(std::nullopt)});

    // A window that no longer exists is no application either, not one without a name.
    gestionnaire_->detruire(fenetre);
    // The variable still holds the identifier of a window the server no longer knows. The last
    // reading was already nullopt and another is expected, so an equal value does not silence the
    // source.
    gestionnaire_->activer(fenetre);
    EXPECT_EQ(attendre(), V{Releve::premierPlan(std::nullopt)});
}

TEST_F(SourcePremierPlanTest, UneFenetreDeCeProcessusDevantNeChangePasLApplicationAuPremierPlan)
{
    // The last field is the window's process id: this process for ours, 1 for the browser.
    const auto notre =
        gestionnaire_->creer({"zidedevovozez", "Zidedevovozez", {}, {}, static_cast<std::uint32_t>(::getpid())});
    const auto navigateur = gestionnaire_->creer({"navigateur", "NavigateurX", {}, {}, 1});
    const FicheApp attendue("org.exemple.Navigateur", "Navigateur Web");

    // Ours first of all: no application is in front; not started, the same.
    gestionnaire_->activer(notre);
    EXPECT_EQ(SourcePremierPlan(x11_, resolveur_).applicationActive(), std::nullopt);
    demarrer();
    EXPECT_EQ(attendre(), V{Releve::premierPlan(std::nullopt)});

    gestionnaire_->activer(navigateur);
    EXPECT_EQ(attendre(), V{Releve::premierPlan(attendue)});
    // Ours again: nothing is told, the browser stays in front.
    gestionnaire_->activer(notre);
    // An absent reading cannot be waited for, so events are given a fixed time to arrive before
    // the list is checked.
    Essai::tourner(0.2);
    EXPECT_EQ(recus_, V{});
    // With the browser seen earlier, applicationActive keeps it while our window is in front; with
    // nothing seen earlier, the same window gave nullopt.
    EXPECT_EQ(source_->applicationActive(), attendue);
    gestionnaire_->activer(navigateur);
    EXPECT_EQ(attendre(), V{Releve::premierPlan(attendue)});
}

TEST_F(SourcePremierPlanTest, ArreteeElleNeSignalePlusRienEtRedemarreeElleRepart)
{
    const auto notes = gestionnaire_->creer({"notes", "Notes", "org.exemple.Notes", {}});
    demarrer();
    ASSERT_EQ(attendre().size(), 1u);
    source_->arreter();
    // A second stop in a row must be accepted.
    source_->arreter();

    // Another client watching the root hears the change: by then ours would have heard it too.
    auto temoinX11 = Plateforme::ConnexionX11::ouvrir(xvfb_->affichage());
    SourcePremierPlan temoin(temoinX11, resolveur_);
    std::vector<Releve> vus;
    temoin.demarrer([&](const Releve& releve) { vus.push_back(releve); });
    gestionnaire_->activer(notes);
    // Two readings are needed: the one the witness gets from its own start, then the one for the
    // activation.
    ASSERT_TRUE(Essai::attendreQue([&] { return vus.size() >= 2; }));
    Essai::tourner(0.05);
    EXPECT_TRUE(recus_.empty());

    source_->demarrer([this](const Releve& releve) { recus_.push_back(releve); });
    // Notes became active during the stop, and the restart reads the current window instead of
    // waiting for another change.
    EXPECT_EQ(attendre(), V{Releve::premierPlan(FicheApp("org.exemple.Notes", "Notes"))});
}

/// What a connection has selected on the root, as the server keeps it.
std::uint32_t masqueDeLaRacine(Plateforme::ConnexionX11& x11)
{
    // your_event_mask holds this client's own selection, not that of other clients. A failed
    // request gives a null reply, read here as an empty mask; the reply belongs to the caller and
    // is freed after the copy.
    auto* attributs =
        xcb_get_window_attributes_reply(x11.xcb(), xcb_get_window_attributes(x11.xcb(), x11.racine()), nullptr);
    const std::uint32_t masque = attributs ? attributs->your_event_mask : 0;
    std::free(attributs);
    return masque;
}

TEST_F(SourcePremierPlanTest, LesAutresLecteursDeLaConnexionGardentCeQuIlsSuiventSurLaRacine)
{
    // Another reader of the shared connection follows the windows that come and go.
    const std::uint32_t autre = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The server keeps one mask per client and window, and setting it replaces the whole value. A
    // source writing only its own bit would wipe this selection, hence the union checked after the
    // start.
    xcb_change_window_attributes(x11_->xcb(), x11_->racine(), XCB_CW_EVENT_MASK, &autre);
    int creations = 0;
    int changementsDeLaRacine = 0;
    auto autreLecteur = x11_->ecouter([&](const xcb_generic_event_t& evenement) {
        // The top bit marks events sent by another client and is masked off to leave the type.
        const auto type = evenement.response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) ++creations;
        if (type == XCB_PROPERTY_NOTIFY) ++changementsDeLaRacine;
    });

    demarrer();
    ASSERT_EQ(attendre(), V{Releve::premierPlan(std::nullopt)});
    EXPECT_EQ(masqueDeLaRacine(*x11_), autre | XCB_EVENT_MASK_PROPERTY_CHANGE);
    const auto notes = gestionnaire_->creer({"notes", "Notes", "org.exemple.Notes", {}});
    gestionnaire_->activer(notes);
    EXPECT_EQ(attendre(), V{Releve::premierPlan(FicheApp("org.exemple.Notes", "Notes"))});
    EXPECT_TRUE(Essai::attendreQue([&] { return creations == 1; })) << "les créations de fenêtres ne sont plus vues";

    // Stopped, the source takes nothing away from the other reader, which may rely on the root's properties too.
    source_->arreter();
    EXPECT_EQ(masqueDeLaRacine(*x11_) & autre, autre);
    // Counting restarts here so that changes seen while the source was running cannot satisfy the
    // wait below.
    changementsDeLaRacine = 0;
    gestionnaire_->activer(gestionnaire_->creer({"dessin", "Dessin", {}, {}}));
    EXPECT_TRUE(Essai::attendreQue([&] { return creations == 2 && changementsDeLaRacine > 0; }));
    EXPECT_TRUE(recus_.empty());
}

TEST(SourcePremierPlanSansServeur, SansServeurXElleNeSignaleRien)
{
    Essai::assurerApplicationQt();
    EXPECT_EQ(Plateforme::ConnexionX11::ouvrir(":4242"), nullptr);
    // A null connection is accepted and yields no reading at all, whereas a server without an
    // active window yields nullopt.
    SourcePremierPlan source(nullptr,
                             std::make_shared<Plateforme::ResolveurIdentite>(std::vector<std::filesystem::path>{}));
    std::vector<Releve> recus;
    source.demarrer([&](const Releve& releve) { recus.push_back(releve); });
    Essai::tourner(0.02);
    source.arreter();
    EXPECT_TRUE(recus.empty());
    EXPECT_TRUE(source.releves().empty());
}

} // namespace
