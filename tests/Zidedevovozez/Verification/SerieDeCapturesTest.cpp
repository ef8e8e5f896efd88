// The screenshot series' staged day on a coordinator of the tests: what the engine, the coordinator and the
// journal hold at the moment of each picture, with the default settings and with settings that make the engine
// refuse a command on the way.

#include "Zidedevovozez/Verification/SerieDeCaptures.hpp"

#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zidedevovozez;
using namespace Zidedevovozez::Verification;

namespace {

/// What one picture would show.
struct Releve
{
    std::string nom;
    Seance::Instantane instantane;
    std::optional<std::string> bilanAMontrer;
    bool fauxDepart = false;
    std::vector<Seance::Bilan> seances;
    std::vector<std::string> penseesHorsSeance;
};

std::vector<Releve> journeeMiseEnScene(Essai::BancOrchestre& banc)
{
    Essai::VerificationEnCours verification;
    Orchestre& o = banc.construire();
    o.prefs().facon.affecter(Preferences::Facon::pomodoro);
    std::vector<Releve> releves;
    mettreEnScene(o, *banc.temps.horloge, [&](const Cliche& cliche) {
        Releve r{std::string(cliche.nom),
                 o.seance().instantane(),
                 std::nullopt,
                 o.fauxDepart(),
                 o.seance().journal().seancesDuJour(),
                 {}};
        if (o.bilanAMontrer()) r.bilanAMontrer = o.bilanAMontrer()->intention;
        for (const auto& p : o.seance().journal().penseesHorsSeance())
            r.penseesHorsSeance.push_back(p.texte);
        releves.push_back(std::move(r));
    });
    return releves;
}

std::vector<std::string> textes(const std::vector<Seance::Pensee>& pensees)
{
    std::vector<std::string> t;
    for (const auto& p : pensees)
        t.push_back(p.texte);
    return t;
}

} // namespace

TEST(SerieDeCaptures, LaJourneeAuMomentDeChaqueImage)
{
    Essai::BancOrchestre banc;
    const std::vector<Releve> r = journeeMiseEnScene(banc);
    ASSERT_EQ(r.size(), clichesDeLaSerie.size());
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].nom, clichesDeLaSerie[i].nom) << i;

    EXPECT_TRUE(r[0].instantane.etat.estAucuneSeance());
    EXPECT_TRUE(r[0].seances.empty());

    // 12:00 into the first cycle, one thought.
    EXPECT_EQ(r[1].instantane.etat, Seance::Etat::travail(1));
    EXPECT_EQ(r[1].instantane.intention, std::string(intentionDuDevis));
    EXPECT_DOUBLE_EQ(r[1].instantane.tempsDansLaPhase, 720);
    EXPECT_EQ(r[1].instantane.nombreDePensees, 1);
    // 26:00: a minute past the 25 planned.
    EXPECT_EQ(r[2].instantane.etat, Seance::Etat::travail(1));
    EXPECT_DOUBLE_EQ(r[2].instantane.depassement, 60);
    // 2:00 into the short pause, 3:00 left.
    EXPECT_EQ(r[3].instantane.etat, Seance::Etat::pause(Seance::PauseGenre::courte, 1));
    EXPECT_EQ(r[3].instantane.tempsRestant, std::optional(180.0));

    // The summary shown, then closed with its line into the journal.
    EXPECT_EQ(r[4].bilanAMontrer, std::string(intentionDuDevis));
    EXPECT_TRUE(r[4].instantane.etat.estAucuneSeance());
    for (std::size_t i = 5; i < r.size(); ++i) {
        SCOPED_TRACE(r[i].nom);
        EXPECT_FALSE(r[i].bilanAMontrer);
        ASSERT_EQ(r[i].seances.size(), 1u);
        EXPECT_EQ(r[i].seances[0].ceQueJaiFait, std::string(ligneDuDevis));
        EXPECT_EQ(textes(r[i].seances[0].pensees), std::vector<std::string>{std::string(penseeDuDevis)});
        // Work: 26 minutes of the first cycle and 10 of the second.
        EXPECT_DOUBLE_EQ(r[i].seances[0].tempsDeTravail, 1560 + 600);
    }
    for (std::size_t i = 5; i < 9; ++i) {
        EXPECT_FALSE(r[i].fauxDepart);
        EXPECT_TRUE(r[i].penseesHorsSeance.empty());
    }
    // The false start keeps only its thought, among the day's loose ones.
    for (std::size_t i = 9; i < r.size(); ++i) {
        SCOPED_TRACE(r[i].nom);
        EXPECT_TRUE(r[i].fauxDepart);
        EXPECT_TRUE(r[i].instantane.etat.estAucuneSeance());
        EXPECT_EQ(r[i].penseesHorsSeance, std::vector<std::string>{std::string(penseeDuFauxDepart)});
    }
    EXPECT_EQ(banc.o().penseesDuFauxDepart(), 1);
}

TEST(SerieDeCaptures, UneCommandeRefuseeNArretePasLaJournee)
{
    // 30 minutes of work: at 26 the cycle is not done, the pause is refused, work goes on and is then suspended.
    Essai::BancOrchestre banc;
    banc.prefs.minutesTravail.affecter(30);
    const std::vector<Releve> r = journeeMiseEnScene(banc);
    ASSERT_EQ(r.size(), clichesDeLaSerie.size());
    EXPECT_EQ(r[3].instantane.etat, Seance::Etat::travail(1));
    EXPECT_DOUBLE_EQ(r[3].instantane.tempsDansLaPhase, 1680);
    EXPECT_EQ(r[4].bilanAMontrer, std::string(intentionDuDevis));
    ASSERT_EQ(r[5].seances.size(), 1u);
    EXPECT_EQ(r[5].seances[0].aboutissement, Seance::Aboutissement::inachevee);
    // Suspended for the last 10 minutes: they count as no work.
    EXPECT_DOUBLE_EQ(r[5].seances[0].tempsDeTravail, 1680);
    EXPECT_EQ(r.back().penseesHorsSeance, std::vector<std::string>{std::string(penseeDuFauxDepart)});
}
