// One whole session through the coordinator, from the start to the journal: the real engine, journal, observer,
// sound library and offline mixer, the real shortcuts runner with a tool that logs what it is asked, and a
// front-application source played by the test.

#include "Fondation/Json.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Raccourcis.hpp"
#include "support/EssaiProcessus.hpp"
#include "support/OrchestreEssai.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zidedevovozez;
using Textes = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

const Signaux::FicheApp jeu{"org.exemple.Jeu", "Jeu"};
const Signaux::FicheApp editeur{"org.exemple.Editeur", "Éditeur"};

Fondation::Json::Valeur lireJson(const fs::path& chemin)
{
    return Fondation::Json::analyser(Essai::lireTexte(chemin));
}

} // namespace

TEST(OrchestreSeanceComplete, DuLancementAuJournal)
{
    Essai::BancOrchestre b;
    Essai::DossierTemporaire outils;
    const fs::path journalOutil = outils / "journal";
    Essai::ecrireScript(outils / "outil",
                        "#!/bin/sh\n{ IFS='|'; printf '%s\\n' \"$*\"; } >>'" + journalOutil.string() + "'\n");
    const auto raccourcis = std::make_shared<Raccourcis>(b.temps.planificateur, outils / "outil");
    b.lancerRaccourci = [raccourcis](std::string_view nom) { raccourcis->lancer(nom); };
    b.compagnon->delaiRentree = -1; // the pour never ends: the start-up comes from the 1.5 s fallback
    b.prefs.cycles.affecter(1);
    b.prefs.couperNotifications.affecter(true);
    b.prefs.appsDistrayantes.affecter({jeu.identifiant});
    b.premierPlan->app = editeur;
    Orchestre& o = b.construire();
    double t = 0;
    const auto jusqua = [&](double instant) {
        b.avancer(instant - t);
        t = instant;
    };

    o.lancer("Rapport");
    ASSERT_EQ(o.seance().etat(), Seance::Etat::travail(1));
    jusqua(1.49);
    EXPECT_FALSE(o.observateur().enMarche());
    jusqua(1.51);
    EXPECT_TRUE(o.observateur().enMarche());
    ASSERT_NE(o.sons().melangeur(), nullptr);
    EXPECT_TRUE(o.sons().melangeur()->seanceEnCours());
    EXPECT_GT(Essai::niveau(o.sons().melangeur()->rendre(6), 5.5, 6), 0.01) << "the sounds play";
    EXPECT_TRUE(Essai::attendreHorsQt([&] { return !Essai::lignes(journalOutil).empty(); }));
    EXPECT_EQ(Essai::lignes(journalOutil), Textes{"run|Zidedevovozez début"});

    // A distracting application in front for 4 s: past the 3 s tolerance.
    jusqua(10);
    b.premierPlan->app = jeu;
    jusqua(14);
    EXPECT_TRUE(o.seance().estDecroche());
    ASSERT_EQ(b.respiration->montrees.size(), 1u);
    EXPECT_EQ(b.respiration->montrees[0].app, jeu);
    EXPECT_EQ(b.respiration->montrees[0].intention, "Rapport");

    // Back to work for longer than the 2 s return tolerance.
    b.premierPlan->app = editeur;
    jusqua(18);
    EXPECT_FALSE(o.seance().estDecroche());
    EXPECT_EQ(b.respiration->app(), std::nullopt);

    jusqua(1500);
    const double plein = Essai::niveau(o.sons().melangeur()->rendre(0.5), 0, 0.5);
    o.terminer();

    // The end shortcut was started inside `terminer`: it reaches the tool without any further turn.
    EXPECT_TRUE(Essai::attendreHorsQt([&] { return Essai::lignes(journalOutil).size() >= 2; }));
    EXPECT_EQ(Essai::lignes(journalOutil), (Textes{"run|Zidedevovozez début", "run|Zidedevovozez fin"}));

    ASSERT_TRUE(o.bilanAMontrer());
    EXPECT_EQ(o.bilanAMontrer()->aboutissement, Seance::Aboutissement::terminee);
    EXPECT_EQ(o.bilanAMontrer()->decrochages, 1);
    EXPECT_FALSE(o.fauxDepart());
    EXPECT_FALSE(fs::exists(b.dossierJournal / "seance-en-cours.json"));
    const Fondation::Json::Valeur jour = lireJson(b.dossierJournal / "journees/2026-12-07.json");
    ASSERT_EQ(jour["seances"].size(), 1u);
    EXPECT_EQ(jour["seances"][0]["intention"], "Rapport");
    EXPECT_EQ(jour["seances"][0]["decrochages"], 1);
    EXPECT_GT(jour["seances"][0]["tempsDecroche"].get<double>(), 0);

    EXPECT_FALSE(o.observateur().enMarche());
    EXPECT_FALSE(o.suiviEnCours());
    EXPECT_FALSE(o.sons().melangeur()->seanceEnCours());
    const Sons::TamponPCM fin = o.sons().melangeur()->rendre(6);
    EXPECT_NEAR(Essai::niveau(fin, 2.48, 2.52) / plein, 0.25, 0.03) << "the sounds fade out over 5 s";
    EXPECT_LT(Essai::niveau(fin, 5.05, 6), plein * 0.01);
}
