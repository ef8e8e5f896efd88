/*
 * Drives the default sources and the observer together, in real time, and checks the events that
 * come out. An X server, a bus and a temporary folder stand for the desktop: windows are activated
 * on the first, the lock is played on the second, and processes and devices are plain files in the
 * third. The steps build on one another, each starting from the state the last one left, so they
 * cannot be reordered freely.
 */
#include "Fondation/HorlogeSysteme.hpp"
#include "Plateforme/PlanificateurQt.hpp"
#include "Signaux/Observateur.hpp"
#include "Signaux/Sources/SourcesParDefaut.hpp"
#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/FenetresDeTest.hpp"
#include "Signaux/Sources/support/ProcFactice.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Signaux;
namespace fs = std::filesystem;

namespace {

/// The observer over the default sources, on Qt's event loop, against a private desktop: the whole road from
/// a window brought to the front, a lock and a camera to the observer's events.
using ObservateurSurLeBureau = Essai::BureauDeTest;

TEST_F(ObservateurSurLeBureau, LesSourcesDuBureauMenentAuxEvenementsDeLObservateur)
{
    demarrerXEtBus(QStringLiteral("observateur-sur-le-bureau"));
    if (IsSkipped() || HasFatalFailure()) return;
    Essai::BureauFactice& bureau = *bureau_;
    ASSERT_TRUE(bureau.offrirLogind());
    Essai::FenetresDeTest gestionnaire(xvfb_->affichage());
    const auto jeu = gestionnaire.creer({"jeu", "Jeu", "org.exemple.Jeu", {}});
    const auto editeur = gestionnaire.creer({"editeur", "Editeur", {}, {}});
    // The editor is in front before the observer starts, so bringing the game forward later is a
    // real change.
    gestionnaire.activer(editeur);

    Essai::DossierTemporaire dossier;
    AccesSysteme acces;
    acces.x11 = Plateforme::ConnexionX11::ouvrir(xvfb_->affichage());
    // Both buses are the same private connection, so system and session services are looked for in
    // one place.
    acces.busSysteme = connexion_;
    acces.busSession = connexion_;
    acces.racineProc = dossier / "proc";
    acces.racineDev = dossier / "dev";
    acces.racineAsound = dossier / "asound";
    // Nothing is created at this path, so no sound server answers the sources.
    acces.serveurPulse = "unix:" + (dossier / "pas-de-son").string();
    Essai::ecrire(dossier / "entrees" / "org.exemple.Jeu.desktop", "[Desktop Entry]\nName=Game\nName[fr]=Jeu\n");
    acces.resolveur = std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{dossier / "entrees"});
    Essai::ecrire(acces.racineDev / "video0", "");
    // The process holds the camera open before the start, which is why cameraAllumee is awaited
    // first, with no action before it.
    Essai::ajouterProcessus(acces.racineProc, 77, "visio", {"/dev/video0"});

    {
        // Declared before the observer that uses it, the scheduler is destroyed after it.
        Plateforme::PlanificateurQt planificateur;
        // Short thresholds, so that the road takes a moment of real time.
        Observateur observateur(Reglages({"ORG.EXEMPLE.JEU"}, 0.3, 0.2, 120, 120, 300, true, {"zidedevovozez"}),
                                sourcesParDefaut(acces, planificateur), planificateur,
                                std::make_shared<Fondation::HorlogeSysteme>(), 0.05);
        std::vector<Evenement> evenements;
        const Fondation::Connexion connexion =
            observateur.quandEvenement.connecter([&](const Evenement& evenement) { evenements.push_back(evenement); });
        // Succeeds if the event is anywhere in the list, then empties the list whatever the
        // outcome, so a later call cannot be satisfied by an earlier event.
        const auto attendre = [&](const Evenement& attendu) {
            const bool vu = Essai::attendreQue(
                [&] { return std::find(evenements.begin(), evenements.end(), attendu) != evenements.end(); });
            std::string recus;
            for (const auto& evenement : evenements)
                recus += evenement.description() + " ; ";
            EXPECT_TRUE(vu) << "attendu : " << attendu.description() << " ; reçus : " << recus;
            evenements.clear();
        };

        observateur.demarrer();
        attendre(Evenement::cameraAllumee());
        gestionnaire.activer(jeu);
        // The settings list the id in capitals, so this also shows that letter case does not
        // matter there. The name is the entry's French one.
        attendre(Evenement::distraction(FicheApp("org.exemple.Jeu", "Jeu")));
        bureau.definirVerrou(true);
        attendre(Evenement::verrouille());
        bureau.definirVerrou(false);
        attendre(Evenement::deverrouille());
        gestionnaire.activer(editeur);
        // This event carries a duration measured in real time, so its kind is compared and not its
        // value.
        ASSERT_TRUE(Essai::attendreQue([&] {
            return std::any_of(evenements.begin(), evenements.end(), [](const Evenement& evenement) {
                return std::holds_alternative<Evenement::RetourAuTravail>(evenement.cas);
            });
        })) << "pas de retour au travail";
        observateur.arreter();
    }
}

} // namespace
