/*
 * Checks the record of a session under way: its slices of time, its absences, décrochages and
 * thoughts, and the marks of what was already announced. The first tests build records from the
 * factory helpers and question them about state, presence and elapsed pauses. Opening a slice
 * closes the one before it, so a record always has a last slice, and that slice gives the state.
 * The JSON tests send the same objects through text and back, then feed the readers altered values
 * that must end in ErreurJson. An open slice or interval is one without an end, and it stays so
 * across the round trip.
 */
#include "Seance/SeanceEnCours.hpp"

#include "Fondation/Json.hpp"
#include "Seance/support/Fabrique.hpp"
#include "commun/JsonEssai.hpp"

#include <gtest/gtest.h>

using namespace Seance;
namespace Json = Fondation::Json;
using Fabrique::heure;
using Fondation::Instant;

namespace {

// A record in the middle of its second cycle: closed slices, an open one, a closed and an open interval, a thought.
SeanceEnCours seanceRiche()
{
    // The slices follow one another without a gap: each one starts at the instant where the
    // previous one ends, and the last has no end. The fractions of a second (0.5 and 0.125) are
    // there to test that milliseconds survive the JSON.
    SeanceEnCours s = Fabrique::seance(Fabrique::pomodoro(),
                                       {Fabrique::travail(1, heure(9), heure(9, 25)),
                                        Fabrique::pause(PauseGenre::courte, 1, heure(9, 25), heure(9, 30)),
                                        Fabrique::travail(2, heure(9, 30), heure(9, 40, 0.5)),
                                        Fabrique::suspension(2, heure(9, 40, 0.5))},
                                       {Fabrique::absence(heure(9, 10), heure(9, 12), RaisonAbsence::veille),
                                        Fabrique::absence(heure(9, 41), std::nullopt, RaisonAbsence::ecranVerrouille)},
                                       {Fabrique::decrochage(heure(9, 5, 0.125), heure(9, 8), "Jeu de cartes")});
    s.decrochages[0].prolongementAnnonce = true;
    s.pensees.push_back(Pensee{Fondation::Uuid::aleatoire(), "appeler le garage", heure(9, 33)});
    // This value and the next differ from those of a new session (0 and false), so a round trip
    // that lost either of them would be seen as a difference.
    s.dernierCycleAnnonce = 1;
    s.pauseEcouleeAnnoncee = true;
    return s;
}

} // namespace

TEST(SeanceEnCours, NouvelleSeance)
{
    auto id = Fondation::Uuid::aleatoire();
    // Passing the instant in, and not reading a clock, lets the test compare the start exactly.
    SeanceEnCours s = SeanceEnCours::nouvelle(id, "Lire", ModeDeSeance::libre(std::nullopt), heure(8));
    EXPECT_EQ(s.id, id);
    EXPECT_EQ(s.debut, heure(8));
    ASSERT_EQ(s.tranches.size(), 1u);
    // The first slice is created along with the session: work of cycle 1, open, from the same
    // instant as debut. The state can therefore be asked for at once.
    EXPECT_EQ(s.tranches[0], Fabrique::travail(1, heure(8)));
    EXPECT_TRUE(s.absences.empty() && s.decrochages.empty() && s.pensees.empty());
    EXPECT_EQ(s.dernierCycleAnnonce, 0);
    EXPECT_FALSE(s.pauseEcouleeAnnoncee);
    EXPECT_EQ(s.etat(), Etat::travail(1));
}

// -- Opening a slice -------------------------------------------------------------------------------------------

TEST(SeanceEnCours, OuvrirTrancheFermeLaDerniere)
{
    SeanceEnCours s = SeanceEnCours::nouvelle(Fondation::Uuid::aleatoire(), "x", Fabrique::pomodoro(), heure(9));
    // One instant serves twice, as the end of the work slice and as the start of the pause, so no
    // time is lost or counted twice between them.
    s.ouvrirTranche(Tranche::Genre::pause(PauseGenre::courte, 1), heure(9, 25));
    ASSERT_EQ(s.tranches.size(), 2u);
    EXPECT_EQ(s.tranches[0], Fabrique::travail(1, heure(9), heure(9, 25)));
    EXPECT_EQ(s.tranches[1], Fabrique::pause(PauseGenre::courte, 1, heure(9, 25)));
    EXPECT_EQ(s.etat(), Etat::pause(PauseGenre::courte, 1));
}

// A clock set back must not produce a slice that ends before it starts. The requested instant is
// raised to the start of the last slice when it is earlier.
TEST(SeanceEnCours, OuvrirTrancheAvantLeDebutDeLaDerniereNeRemontePasLeTemps)
{
    SeanceEnCours s = Fabrique::seance(
        Fabrique::pomodoro(), {Fabrique::travail(1, heure(9), heure(9, 30)), Fabrique::suspension(1, heure(9, 30))});
    // 09:10 is earlier than the 09:30 at which the suspension began, so 09:30 is used. The
    // suspension is closed with a length of zero, and the work starts at 09:30 too, which keeps
    // the slices joined.
    s.ouvrirTranche(Tranche::Genre::travail(1), heure(9, 10));
    ASSERT_EQ(s.tranches.size(), 3u);
    EXPECT_EQ(s.tranches[1], Fabrique::suspension(1, heure(9, 30), heure(9, 30)));
    EXPECT_EQ(s.tranches[2], Fabrique::travail(1, heure(9, 30)));
    EXPECT_EQ(s.tranches[1].duree(heure(10)), 0);
}

// -- Queries ---------------------------------------------------------------------------------------------------

TEST(SeanceEnCours, AbsentEtDecrocheSelonLeDernierIntervalle)
{
    // The last interval of each list decides: open means absent or décroché, closed or missing
    // means not. The two lists are asked separately, so an open absence does not make the session
    // décroché.
    SeanceEnCours s = Fabrique::seance(Fabrique::pomodoro(), {Fabrique::travail(1, heure(9))});
    EXPECT_FALSE(s.estAbsent());
    EXPECT_FALSE(s.estDecroche());
    s.absences.push_back(Fabrique::absence(heure(9, 1), heure(9, 2)));
    s.decrochages.push_back(Fabrique::decrochage(heure(9, 1), heure(9, 2)));
    EXPECT_FALSE(s.estAbsent());
    EXPECT_FALSE(s.estDecroche());
    s.absences.push_back(Fabrique::absence(heure(9, 3)));
    EXPECT_TRUE(s.estAbsent());
    EXPECT_FALSE(s.estDecroche());
    s.decrochages.push_back(Fabrique::decrochage(heure(9, 4)));
    EXPECT_TRUE(s.estDecroche());
}

// A pause has elapsed when the last slice is a pause whose length reaches the one set for its
// kind. Free mode sets no pause length, so the answer is false there however long the pause lasts.
TEST(SeanceEnCours, PauseEcoulee)
{
    // Common start of the slices under test, so that apres is simply the age of the pause in
    // seconds.
    const Instant d = heure(10);
    struct Cas
    {
        const char* quoi;
        ModeDeSeance mode;
        Tranche derniere;
        double apres;
        bool ecoulee;
    };
    // The limit is inclusive: 299 s is not enough and 300 s is, and likewise 899 and 900 for the
    // long pause. The closed pause is judged by its own 300 s, not by the 10000 s that have gone
    // by since it started.
    const std::vector<Cas> cas{
        {"courte, 299 s", Fabrique::pomodoro(), Fabrique::pause(PauseGenre::courte, 1, d), 299, false},
        {"courte, 300 s pile", Fabrique::pomodoro(), Fabrique::pause(PauseGenre::courte, 1, d), 300, true},
        {"longue, 899 s", Fabrique::pomodoro(), Fabrique::pause(PauseGenre::longue, 4, d), 899, false},
        {"longue, 900 s", Fabrique::pomodoro(), Fabrique::pause(PauseGenre::longue, 4, d), 900, true},
        {"pause fermée de 300 s", Fabrique::pomodoro(), Fabrique::pause(PauseGenre::courte, 1, d, d + 300), 10000,
         true},
        {"mode libre", ModeDeSeance::libre(60), Fabrique::pause(PauseGenre::courte, 1, d), 10000, false},
        {"travail", Fabrique::pomodoro(), Fabrique::travail(2, d), 10000, false},
        {"suspension", Fabrique::pomodoro(), Fabrique::suspension(2, d), 10000, false},
    };
    for (const Cas& c : cas) {
        // The work slice ends exactly where the tested slice starts, which gives a well-formed
        // record in which the tested slice is the last one.
        SeanceEnCours s = Fabrique::seance(c.mode, {Fabrique::travail(1, heure(9), d), c.derniere});
        EXPECT_EQ(s.pauseEcoulee(d + c.apres), c.ecoulee) << c.quoi;
    }
}

TEST(SeanceEnCours, EgaliteChampParChamp)
{
    const SeanceEnCours s = seanceRiche();
    // Each check changes one field of a fresh copy, so an inequality can come from that field
    // alone. The fields are taken at different depths: inside an interval, inside a slice, and in
    // the record itself.
    SeanceEnCours autre = s;
    autre.decrochages[0].prolongementAnnonce = false;
    EXPECT_NE(autre, s);
    autre = s;
    autre.tranches.back().fin = heure(9, 45);
    EXPECT_NE(autre, s);
    autre = s;
    autre.pauseEcouleeAnnoncee = false;
    EXPECT_NE(autre, s);
}

// -- JSON ------------------------------------------------------------------------------------------------------

TEST(SeanceEnCoursJson, AllerRetourAvecTrancheOuverte)
{
    const SeanceEnCours s = seanceRiche();
    const Json::Valeur v = versJson(s);
    // All ten keys are written, as none of the record's own fields is optional. Optional values
    // exist further down, in the slices and intervals.
    EXPECT_EQ(v.size(), 10u);
    EXPECT_TRUE(v["tranches"][0].contains("fin"));
    // The open slice has no "fin" key at all, where a null might have been written.
    EXPECT_FALSE(v["tranches"][3].contains("fin"));
    EXPECT_EQ(v["tranches"][1]["genre"], Json::analyser(R"({"pause":{"_0":"courte","apresCycle":1}})"));
    EXPECT_EQ(v["tranches"][2]["fin"], "2026-12-06T09:40:00.500Z");
    // This absence is still open and concerns no application, so both "fin" and "app" are missing
    // from the expected text, while "prolongementAnnonce" is written even when false.
    EXPECT_EQ(v["absences"][1], Json::analyser(R"({"debut":"2026-12-06T09:41:00.000Z",
                                                    "raison":"ecranVerrouille","prolongementAnnonce":false})"));
    EXPECT_EQ(v["decrochages"][0], Json::analyser(R"({"debut":"2026-12-06T09:05:00.125Z",
        "fin":"2026-12-06T09:08:00.000Z","app":"Jeu de cartes","prolongementAnnonce":true})"));

    // Goes through text and not just through the JSON value, so that the writing of dates and
    // fractions is tested as well.
    const SeanceEnCours relu = SeanceEnCours::depuisJson(Json::analyser(Json::ecrire(v)));
    EXPECT_EQ(relu, s);
    EXPECT_FALSE(relu.tranches.back().fin.has_value());
    EXPECT_TRUE(relu.estAbsent());
}

TEST(SeanceEnCoursJson, ChaqueCleEstRequise)
{
    // The ten names are the ten keys counted in the round trip. Even the lists are required, so an
    // empty one has to be written as an empty array.
    Essai::chaqueCleEstRequise(versJson(seanceRiche()),
                               {"id", "intention", "mode", "debut", "tranches", "absences", "decrochages", "pensees",
                                "dernierCycleAnnonce", "pauseEcouleeAnnoncee"},
                               SeanceEnCours::depuisJson);
}

TEST(SeanceEnCoursJson, MauvaisTypesRefuses)
{
    // Numbers are not converted: 4.7 is not cut to 4, and neither true nor "1" passes for 1. 1LL
    // << 40 is 1099511627776, a whole number but too large for a 32-bit int, so it must be refused
    // and not wrapped.
    Essai::lesValeursSontRefusees(versJson(seanceRiche()),
                                  {{"dernierCycleAnnonce", 4.7},
                                   {"dernierCycleAnnonce", true},
                                   {"dernierCycleAnnonce", "1"},
                                   {"dernierCycleAnnonce", 1LL << 40},
                                   {"pauseEcouleeAnnoncee", 0},
                                   {"tranches", Json::Valeur::object()},
                                   {"id", "9F1C"},
                                   {"debut", "hier"},
                                   {"intention", nullptr}},
                                  SeanceEnCours::depuisJson);
}

TEST(SeanceEnCoursJson, UneSeanceSansTrancheOuAuModeInvalideEstIllisible)
{
    // A record with no slice would have no last slice to take its state from, so the reader
    // refuses it although an empty array has the right type.
    Json::Valeur sansTranche = versJson(seanceRiche());
    sansTranche["tranches"] = Json::Valeur::array();
    EXPECT_THROW(SeanceEnCours::depuisJson(sansTranche), Json::ErreurJson);

    // Both modes are well-formed JSON with the right types. It is their values that are refused, a
    // duration of 0 and a long pause every 0 cycles, so reading a session also checks that its
    // mode is valid.
    for (const char* mode : {R"({"libre":{"duree":0}})",
                             R"({"pomodoro":{"reglages":{"travail":1500,"pauseCourte":300,"pauseLongue":900,
                                 "cyclesAvantPauseLongue":0,"cyclesPrevus":4}}})"}) {
        Json::Valeur v = versJson(seanceRiche());
        v["mode"] = Json::analyser(mode);
        EXPECT_THROW(SeanceEnCours::depuisJson(v), Json::ErreurJson) << mode;
    }
}

TEST(TrancheJson, Genres)
{
    struct Cas
    {
        const char* texte;
        Tranche::Genre attendu;
    };
    // An unknown key beside a known one is ignored, as "reprise" is here. The large cycle is
    // accepted because 2000000000 is still below the 32-bit limit of 2147483647.
    for (const Cas& c : std::vector<Cas>{
             {R"({"travail":{"cycle":3}})", Tranche::Genre::travail(3)},
             {R"({"suspension":{"cycle":3}})", Tranche::Genre::suspension(3)},
             {R"({"pause":{"_0":"longue","apresCycle":4}})", Tranche::Genre::pause(PauseGenre::longue, 4)},
             // Read as written, even when the settings would have made it short.
             {R"({"pause":{"_0":"longue","apresCycle":3}})", Tranche::Genre::pause(PauseGenre::longue, 3)},
             {R"({"travail":{"cycle":2},"reprise":{"cycle":9}})", Tranche::Genre::travail(2)},
             {R"({"travail":{"cycle":2000000000}})", Tranche::Genre::travail(2000000000)},
         }) {
        SCOPED_TRACE(c.texte);
        Tranche::Genre lu = Tranche::Genre::depuisJson(Json::analyser(c.texte));
        EXPECT_EQ(lu, c.attendu);
        // Writes the value read and reads it again, so that both directions agree without the
        // exact text having to match.
        EXPECT_EQ(Tranche::Genre::depuisJson(versJson(lu)), lu);
    }
}

TEST(TrancheJson, GenresRefuses)
{
    // What counts is the number of known keys. Two of them, none, or a single unknown one all give
    // the same message, because an unknown key is not counted.
    for (const char* texte :
         {R"({"travail":{"cycle":1},"pause":{"_0":"courte","apresCycle":1}})", R"({})", R"({"repos":{"cycle":1}})"}) {
        EXPECT_EQ(Essai::messageDErreurJson([&] { Tranche::Genre::depuisJson(Json::analyser(texte)); }),
                  "Invalid number of keys found, expected one.")
            << texte;
    }
    // Here the single key is known and its content is at fault: a missing or misnamed part, an
    // unknown kind of pause, or a cycle that is not a whole number. 2147483647 fits in an int but
    // leaves no room for cycle + 1.
    for (const char* texte :
         {R"({"pause":{"apresCycle":3}})", R"({"pause":{"_0":"longue"}})",
          R"({"pause":{"_0":"moyenne","apresCycle":3}})", R"({"pause":{"genre":"longue","apresCycle":3}})",
          R"({"travail":{}})", R"({"travail":{"cycle":4.7}})", R"({"suspension":{"cycle":true}})", R"({"travail":3})",
          // the next cycle of these would overflow
          R"({"travail":{"cycle":2147483647}})", R"({"pause":{"_0":"courte","apresCycle":2147483647}})"}) {
        EXPECT_THROW(Tranche::Genre::depuisJson(Json::analyser(texte)), Json::ErreurJson) << texte;
    }
}

TEST(TrancheJson, FinAbsenteOuNulleLitUneTrancheOuverte)
{
    const Tranche ouverte =
        Tranche::depuisJson(Json::analyser(R"({"genre":{"travail":{"cycle":1}},"debut":"2026-12-06T09:00:00.000Z"})"));
    EXPECT_EQ(ouverte, Fabrique::travail(1, heure(9)));
    // A null end means the same as no end at all, so a slice written either way is read as still
    // open.
    EXPECT_EQ(Tranche::depuisJson(
                  Json::analyser(R"({"genre":{"travail":{"cycle":1}},"debut":"2026-12-06T09:00:00.000Z","fin":null})")),
              ouverte);
    // The start and the kind have no such tolerance: this text lacks "debut" and the next lacks
    // "genre".
    EXPECT_THROW(Tranche::depuisJson(Json::analyser(R"({"genre":{"travail":{"cycle":1}}})")), Json::ErreurJson);
    EXPECT_THROW(Tranche::depuisJson(Json::analyser(R"({"debut":"2026-12-06T09:00:00.000Z"})")), Json::ErreurJson);
}

TEST(IntervalleJson, ChampsOptionnels)
{
    const Intervalle absence = Fabrique::absence(heure(9), heure(9, 5), RaisonAbsence::inactivite);
    Json::Valeur v = versJson(absence);
    // The four keys are debut, fin, raison and prolongementAnnonce. This absence names no
    // application, so "app" is left out.
    EXPECT_EQ(v.size(), 4u);
    EXPECT_FALSE(v.contains("app"));
    EXPECT_EQ(Intervalle::depuisJson(v), absence);

    // Null is read as absent for app and raison, and the missing "fin" leaves the interval open.
    EXPECT_EQ(Intervalle::depuisJson(Json::analyser(
                  R"({"debut":"2026-12-06T09:00:00.000Z","app":null,"raison":null,"prolongementAnnonce":false})")),
              (Intervalle{heure(9), std::nullopt, std::nullopt, std::nullopt, false}));

    // In order: the flag is missing, the flag is a string, the reason is not a known one, the
    // application is a number, and the start is missing. Being optional lets a key be absent or
    // null, not hold the wrong type.
    for (const char* texte : {R"({"debut":"2026-12-06T09:00:00.000Z"})",
                              R"({"debut":"2026-12-06T09:00:00.000Z","prolongementAnnonce":"non"})",
                              R"({"debut":"2026-12-06T09:00:00.000Z","raison":"sieste","prolongementAnnonce":false})",
                              R"({"debut":"2026-12-06T09:00:00.000Z","app":7,"prolongementAnnonce":false})",
                              R"({"fin":"2026-12-06T09:00:00.000Z","prolongementAnnonce":false})"}) {
        EXPECT_THROW(Intervalle::depuisJson(Json::analyser(texte)), Json::ErreurJson) << texte;
    }
}
