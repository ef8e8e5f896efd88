/*
 * Checks what sourcesParDefaut builds from an AccesSysteme: the order of the sources, their
 * silence when nothing is reachable, and their readings on a simulated desktop. The first two
 * tests use the empty access as it is; the last one fills it with a private X server, a bus and
 * fake device files before building the sources. Readings pushed through demarrer and readings
 * returned by releves are collected and checked separately.
 */
#include "Signaux/Sources/SourcesParDefaut.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/SourceCamera.hpp"
#include "Signaux/Sources/SourceInactivite.hpp"
#include "Signaux/Sources/SourceMicro.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Signaux/Sources/SourceVerrouillage.hpp"
#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/FenetresDeTest.hpp"
#include "Signaux/Sources/support/Impression.hpp"
#include "Signaux/Sources/support/ProcFactice.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Signaux;
namespace fs = std::filesystem;

namespace {

/// Nothing to reach: no X server, no bus, empty folders, no sound server.
AccesSysteme accesVide(const Essai::DossierTemporaire& dossier)
{
    // The X connection and both buses keep their default values. The paths name places inside the
    // temporary folder that are not created here, so a test can add just the files it needs.
    AccesSysteme acces;
    acces.racineProc = dossier / "proc";
    acces.racineDev = dossier / "dev";
    acces.racineAsound = dossier / "asound";
    acces.serveurPulse = "unix:" + (dossier / "pas-de-son").string();
    acces.resolveur = std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{dossier / "entrees"});
    return acces;
}

TEST(SourcesParDefaut, CinqSourcesDansLOrdreDuPremierPlanAuMicro)
{
    Essai::assurerApplicationQt();
    Essai::DossierTemporaire dossier;
    Fondation::PlanificateurManuel planificateur;
    const auto sources = sourcesParDefaut(accesVide(dossier), planificateur);
    // A fatal check, since the lines below index up to 4. A source of the wrong type makes the
    // cast null and fails its own line.
    ASSERT_EQ(sources.size(), 5u);
    EXPECT_TRUE(std::dynamic_pointer_cast<SourcePremierPlan>(sources[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<SourceInactivite>(sources[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<SourceVerrouillage>(sources[2]));
    EXPECT_TRUE(std::dynamic_pointer_cast<SourceCamera>(sources[3]));
    EXPECT_TRUE(std::dynamic_pointer_cast<SourceMicro>(sources[4]));
}

TEST(SourcesParDefaut, LaOuRienNEstJoignableSeuleLaCameraRepondEtRienNAttend)
{
    Essai::assurerApplicationQt();
    Essai::DossierTemporaire dossier;
    Fondation::PlanificateurManuel planificateur;
    auto sources = sourcesParDefaut(accesVide(dossier), planificateur);
    std::vector<Releve> pousses;
    for (auto& source : sources)
        source->demarrer([&](const Releve& releve) { pousses.push_back(releve); });
    std::vector<Releve> releves;
    for (auto& source : sources)
        for (auto& releve : source->releves())
            releves.push_back(releve);
    // Leaves time for a late push before the sources stop, so the empty list checked below covers
    // more than the start itself.
    Essai::tourner(0.05);
    for (auto& source : sources)
        source->arreter();
    EXPECT_TRUE(pousses.empty());
    // An empty device folder is a definite answer for the camera, false, while the four other
    // sources return nothing.
    EXPECT_EQ(releves, std::vector<Releve>{Releve::camera(false)});
}

using SourcesParDefautSurLeBureau = Essai::BureauDeTest;

TEST_F(SourcesParDefautSurLeBureau, ToutesLesSourcesLisentLeBureauQuOnLeurDonne)
{
    demarrerXEtBus(QStringLiteral("sources-par-defaut"));
    // A skip or fatal failure inside demarrerXEtBus ends only that function, and bureau_ may then
    // be null.
    if (IsSkipped() || HasFatalFailure()) return;

    Essai::BureauFactice& bureau = *bureau_;
    ASSERT_TRUE(bureau.offrirLogind());
    // Locked before the sources exist, so verrouillage(true) must come from reading the initial
    // state, not from a change signal.
    bureau.definirVerrou(true);
    Essai::FenetresDeTest gestionnaire(xvfb_->affichage());
    gestionnaire.activer(gestionnaire.creer({"notes", "Notes", {}, {}}));

    Essai::DossierTemporaire dossier;
    auto acces = accesVide(dossier);
    acces.x11 = Plateforme::ConnexionX11::ouvrir(xvfb_->affichage());
    acces.busSysteme = connexion_;
    // One private bus plays both the system and the session bus.
    acces.busSession = connexion_;
    Essai::ecrire(acces.racineDev / "video0", "");
    // Fake process 77 is given the video device, which leads to the expected camera(true). The
    // RUNNING capture status below leads to micro(true, {}), with no application named.
    Essai::ajouterProcessus(acces.racineProc, 77, "cheese", {"/dev/video0"});
    Essai::ecrire(acces.racineAsound / "card0/pcm0c/sub0/status", "state: RUNNING\n");

    {
        Fondation::PlanificateurManuel planificateur;
        auto sources = sourcesParDefaut(acces, planificateur);
        std::vector<Releve> pousses;
        for (auto& source : sources)
            source->demarrer([&](const Releve& releve) { pousses.push_back(releve); });
        EXPECT_TRUE(Essai::attendreQue([&] { return pousses.size() >= 3; }));
        ASSERT_FALSE(pousses.empty());
        // The application in front is told inside demarrer, the rest as the bus answers.
        EXPECT_EQ(pousses.front(), Releve::premierPlan(FicheApp("Notes", "Notes")));
        // The two answers come over the bus in no fixed order, unlike the first reading.
        EXPECT_THAT(std::vector<Releve>(pousses.begin() + 1, pousses.end()),
                    ::testing::UnorderedElementsAre(Releve::verrouillage(true), Releve::macEnVeille(false)));

        // The microphone waits for its sound server a little, then reads the devices.
        std::vector<Releve> releves;
        Essai::attendreQue(
            [&] {
                // Each round starts from an empty list, otherwise partial results of several
                // rounds could add up to 3.
                releves.clear();
                for (auto& source : sources)
                    for (auto& releve : source->releves())
                        releves.push_back(releve);
                return releves.size() == 3;
            },
            4);
        ASSERT_EQ(releves.size(), 3u);
        // Results follow the order of the sources: inactivity, camera, microphone, with nothing
        // from the foreground and lock sources. Only the kind of the first is checked, not its
        // value.
        EXPECT_TRUE(std::holds_alternative<Releve::Inactivite>(releves[0].cas));
        EXPECT_EQ(releves[1], Releve::camera(true));
        EXPECT_EQ(releves[2], Releve::micro(true, {}));
        for (auto& source : sources)
            source->arreter();
    }
}

} // namespace
