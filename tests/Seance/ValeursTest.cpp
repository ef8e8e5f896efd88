/*
 * Checks the small value types that the session code passes around: enumerations with their text,
 * pomodoro settings, modes, thoughts, summaries, states, errors and ends of session. The settings
 * sit inside a mode, and the mode inside a summary, so the tests climb from the smallest part to
 * the whole. Most types are tried the same way: equality by case and content, the exact JSON
 * written, a round trip through text, then readings that must be refused. Validity is a separate
 * question from type, answered by estValide, and it also refuses finite settings whose planned
 * totals would overflow.
 */
#include "Fondation/Json.hpp"
#include "Seance/Aboutissement.hpp"
#include "Seance/Action.hpp"
#include "Seance/Bilan.hpp"
#include "Seance/ErreurDeSeance.hpp"
#include "Seance/Etat.hpp"
#include "Seance/FinDeSeance.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Seance/PauseGenre.hpp"
#include "Seance/Pensee.hpp"
#include "Seance/RaisonAbsence.hpp"
#include "Seance/ReglagesPomodoro.hpp"
#include "Seance/support/Fabrique.hpp"
#include "commun/JsonEssai.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Seance;
namespace Json = Fondation::Json;
using Fabrique::heure;

namespace {

// NaN makes every ordered comparison false, so a check written as "refuse if <= 0" would let it
// through. The validity table uses it to catch that.
constexpr double pasUnNombre = std::numeric_limits<double>::quiet_NaN();
constexpr double infini = std::numeric_limits<double>::infinity();

// Takes all five settings by position, so that one row of a table can hold a full set with a
// single value out of line. An empty prevus stands for a session with no planned end.
ReglagesPomodoro reglages(double travail, double courte, double longue, int avantLongue, std::optional<int> prevus)
{
    return ReglagesPomodoro{travail, courte, longue, avantLongue, prevus};
}

} // namespace

// -- Text values of the plain enumerations ---------------------------------------------------------------------

TEST(TextesDesEnumerations, ChaqueCasSeRelitEtLesAutresTextesSontRefuses)
{
    // Each value goes to its text and back, which fails if two cases share a text or if the two
    // directions disagree.
    for (PauseGenre g : {PauseGenre::courte, PauseGenre::longue})
        EXPECT_EQ(Fondation::lireCas<PauseGenre>(texte(g)), g);
    for (RaisonAbsence r : {RaisonAbsence::inactivite, RaisonAbsence::ecranVerrouille, RaisonAbsence::veille})
        EXPECT_EQ(Fondation::lireCas<RaisonAbsence>(texte(r)), r);
    for (Action a : {Action::suspendre, Action::reprendre, Action::commencerPause, Action::sauterPause})
        EXPECT_EQ(Fondation::lireCas<Action>(texte(a)), a);
    for (Aboutissement a : {Aboutissement::terminee, Aboutissement::inachevee})
        EXPECT_EQ(Fondation::lireCas<Aboutissement>(texte(a)), a);

    EXPECT_EQ(texte(RaisonAbsence::ecranVerrouille), "ecranVerrouille");
    EXPECT_EQ(texte(Action::commencerPause), "commencerPause");
    // The match is exact: a capital letter, a trailing space or an empty text gives nothing, and
    // no exception is thrown at this level.
    EXPECT_EQ(Fondation::lireCas<PauseGenre>("Courte"), std::nullopt);
    EXPECT_EQ(Fondation::lireCas<PauseGenre>("longue "), std::nullopt);
    EXPECT_EQ(Fondation::lireCas<RaisonAbsence>(""), std::nullopt);
    // A false start is a way for a session to end, but it leaves no summary, so it is not a value
    // that a summary can hold.
    EXPECT_EQ(Fondation::lireCas<Aboutissement>("fauxDepart"), std::nullopt);
}

TEST(TextesDesEnumerations, EnJsonSeulementLesChainesDesCas)
{
    EXPECT_EQ(Json::valeur(Aboutissement::inachevee), Json::Valeur("inachevee"));
    EXPECT_EQ(Json::cas<Aboutissement>(Json::Valeur("terminee"), "aboutissement"), Aboutissement::terminee);
    // The JSON reader throws where lireCas returns nothing. It also refuses a number or a null
    // outright, without trying to turn it into text.
    for (const Json::Valeur& mauvais : {Json::Valeur("Terminee"), Json::Valeur(1), Json::Valeur(nullptr)})
        EXPECT_THROW(Json::cas<Aboutissement>(mauvais, "aboutissement"), Json::ErreurJson) << mauvais.dump();
    EXPECT_THROW(Json::cas<RaisonAbsence>(Json::Valeur("sommeil"), "raison"), Json::ErreurJson);
    EXPECT_THROW(Json::cas<PauseGenre>(Json::Valeur(true), "genre"), Json::ErreurJson);
}

// -- Pomodoro settings -----------------------------------------------------------------------------------------

TEST(ReglagesPomodoro, ParDefaut)
{
    ReglagesPomodoro r = ReglagesPomodoro::parDefaut();
    // Four cycles of 25 minutes, with pauses of 5 minutes and one of 15 after every fourth cycle.
    EXPECT_EQ(r, reglages(1500, 300, 900, 4, 4));
    EXPECT_TRUE(ModeDeSeance::pomodoro(r).estValide());
    EXPECT_EQ(r.duree(PauseGenre::courte), 300);
    EXPECT_EQ(r.duree(PauseGenre::longue), 900);
}

TEST(ReglagesPomodoro, PauseLongueApresChaqueNiemeCycle)
{
    struct Cas
    {
        int avantLongue;
        int apresCycle;
        bool longue;
    };
    // The pause is long when the cycle number is a multiple of the setting. With 4, cycles 4, 8
    // and 12 qualify and 5 does not; with 3, cycle 6 does and 7 leaves a remainder of 1. With 1,
    // each pause is long.
    for (const Cas& c : std::vector<Cas>{{4, 1, false},
                                         {4, 3, false},
                                         {4, 4, true},
                                         {4, 5, false},
                                         {4, 8, true},
                                         {4, 12, true},
                                         {1, 1, true},
                                         {1, 7, true},
                                         {3, 6, true},
                                         {3, 7, false},
                                         // Below 1 (an altered file): every pause short, and no division by zero.
                                         {0, 4, false},
                                         {0, 0, false},
                                         {-2, 4, false}}) {
        SCOPED_TRACE(testing::Message() << "toutes les " << c.avantLongue << ", après le cycle " << c.apresCycle);
        // The other settings are the same in all rows, the number of planned cycles included, so
        // the answer can depend on nothing but the two numbers of the row.
        EXPECT_EQ(reglages(1500, 300, 900, c.avantLongue, 4).estPauseLongue(c.apresCycle), c.longue);
    }
}

// -- Validity of a mode ----------------------------------------------------------------------------------------

TEST(ModeDeSeance, Validite)
{
    struct Cas
    {
        const char* quoi;
        ModeDeSeance mode;
        bool valide;
    };
    // A duration has to be finite and above zero, and the counts at least 1. The totals are
    // checked too: two cycles of 1e308 s make 2e308, beyond the largest double. Three cycles have
    // two pauses between them, again 2e308, although their work is a mere 4500 s. Without a
    // planned end there is no total to overflow, so the last row is valid.
    const std::vector<Cas> cas{
        {"libre sans durée", ModeDeSeance::libre(std::nullopt), true},
        {"libre 2700 s", ModeDeSeance::libre(2700), true},
        {"libre 0 s", ModeDeSeance::libre(0), false},
        {"libre -1 s", ModeDeSeance::libre(-1), false},
        {"libre NaN", ModeDeSeance::libre(pasUnNombre), false},
        {"libre infinie", ModeDeSeance::libre(infini), false},
        {"pomodoro par défaut", ModeDeSeance::pomodoro(ReglagesPomodoro::parDefaut()), true},
        {"pomodoro sans fin", ModeDeSeance::pomodoro(reglages(1500, 300, 900, 4, std::nullopt)), true},
        {"un seul cycle, long à chaque fois", ModeDeSeance::pomodoro(reglages(60, 1, 1, 1, 1)), true},
        {"0 cycle prévu", ModeDeSeance::pomodoro(reglages(1500, 300, 900, 4, 0)), false},
        {"-1 cycle prévu", ModeDeSeance::pomodoro(reglages(1500, 300, 900, 4, -1)), false},
        {"0 cycle avant la longue", ModeDeSeance::pomodoro(reglages(1500, 300, 900, 0, 4)), false},
        {"travail 0", ModeDeSeance::pomodoro(reglages(0, 300, 900, 4, 4)), false},
        {"pause courte 0", ModeDeSeance::pomodoro(reglages(1500, 0, 900, 4, 4)), false},
        {"pause longue 0", ModeDeSeance::pomodoro(reglages(1500, 300, 0, 4, 4)), false},
        {"travail négatif", ModeDeSeance::pomodoro(reglages(-1500, 300, 900, 4, 4)), false},
        {"travail NaN", ModeDeSeance::pomodoro(reglages(pasUnNombre, 300, 900, 4, 4)), false},
        {"pause courte NaN", ModeDeSeance::pomodoro(reglages(1500, pasUnNombre, 900, 4, 4)), false},
        {"pause longue infinie", ModeDeSeance::pomodoro(reglages(1500, 300, infini, 4, 4)), false},
        {"travail infini", ModeDeSeance::pomodoro(reglages(infini, 300, 900, 4, 4)), false},
        // Finite settings whose planned figures are not: the summary could never be written.
        {"travail prévu infini", ModeDeSeance::pomodoro(reglages(1e308, 300, 900, 4, 2)), false},
        {"durée prévue infinie", ModeDeSeance::pomodoro(reglages(1500, 1e308, 1e308, 4, 3)), false},
        {"libre 1e308 s", ModeDeSeance::libre(1e308), true},
        {"pomodoro sans fin de 1e308 s", ModeDeSeance::pomodoro(reglages(1e308, 1e308, 1e308, 4, std::nullopt)), true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.mode.estValide(), c.valide) << c.quoi;
}

TEST(ModeDeSeance, EgaliteSelonLeCasEtLaCharge)
{
    // Two modes are equal when they are the same case with the same content. The third check gives
    // both modes the figure 1500, to show that a shared number does not make a free session equal
    // to a pomodoro.
    EXPECT_EQ(ModeDeSeance::libre(std::nullopt), ModeDeSeance::libre(std::nullopt));
    EXPECT_NE(ModeDeSeance::libre(std::nullopt), ModeDeSeance::libre(1500));
    EXPECT_NE(ModeDeSeance::libre(1500), ModeDeSeance::pomodoro(reglages(1500, 300, 900, 4, std::nullopt)));
    // An empty number of planned cycles is a value of its own and differs from any number.
    EXPECT_NE(ModeDeSeance::pomodoro(reglages(1500, 300, 900, 4, 4)),
              ModeDeSeance::pomodoro(reglages(1500, 300, 900, 4, std::nullopt)));
}

// -- JSON of a mode --------------------------------------------------------------------------------------------

TEST(ModeDeSeanceJson, FormesEcrites)
{
    // An absent duration leaves an empty object, with the key omitted and not null. The pomodoro
    // below leaves out "cyclesPrevus" in the same way.
    EXPECT_EQ(versJson(ModeDeSeance::libre(std::nullopt)), Json::analyser(R"({"libre":{}})"));
    EXPECT_EQ(versJson(ModeDeSeance::libre(2700)), Json::analyser(R"({"libre":{"duree":2700}})"));
    EXPECT_EQ(versJson(ModeDeSeance::pomodoro(reglages(1500, 300, 900, 4, std::nullopt))),
              Json::analyser(R"({"pomodoro":{"reglages":{"travail":1500,"pauseCourte":300,"pauseLongue":900,
                                   "cyclesAvantPauseLongue":4}}})"));
}

TEST(ModeDeSeanceJson, AllerRetour)
{
    // The fractions .5 and .25 have an exact binary form, and the reread mode is compared with
    // strict equality.
    for (const ModeDeSeance& mode : {ModeDeSeance::libre(std::nullopt), ModeDeSeance::libre(2700.5),
                                     ModeDeSeance::pomodoro(ReglagesPomodoro::parDefaut()),
                                     ModeDeSeance::pomodoro(reglages(1499.25, 301, 899, 3, std::nullopt))}) {
        SCOPED_TRACE(mode.description());
        EXPECT_EQ(ModeDeSeance::depuisJson(Json::analyser(Json::ecrire(versJson(mode)))), mode);
    }
}

TEST(ModeDeSeanceJson, Lectures)
{
    // Reading is more lenient than writing. Unknown keys are ignored, both beside the case and
    // inside the settings, and a null duration counts as absent.
    EXPECT_EQ(ModeDeSeance::depuisJson(Json::analyser(R"({"libre":{"duree":2700},"inconnu":1})")),
              ModeDeSeance::libre(2700));
    EXPECT_EQ(ModeDeSeance::depuisJson(Json::analyser(R"({"libre":{"duree":null}})")),
              ModeDeSeance::libre(std::nullopt));
    EXPECT_EQ(ModeDeSeance::depuisJson(Json::analyser(
                  R"({"pomodoro":{"reglages":{"travail":60,"pauseCourte":5,"pauseLongue":9,
                      "cyclesAvantPauseLongue":2,"cyclesPrevus":3,"couleur":"bleu"}}})")),
              ModeDeSeance::pomodoro(reglages(60, 5, 9, 2, 3)));
}

TEST(ModeDeSeanceJson, NombreDeClesInvalide)
{
    // Two known keys, none, or one unknown key all count as a wrong number. The first text also
    // has empty settings, yet the message is about the keys, so they are counted before any
    // content is read.
    for (const char* texte : {R"({"pomodoro":{"reglages":{}},"libre":{}})", R"({})", R"({"autre":{}})"}) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(Essai::messageDErreurJson([&] { ModeDeSeance::depuisJson(Json::analyser(texte)); }),
                  "Invalid number of keys found, expected one.");
    }
}

TEST(ModeDeSeanceJson, LecturesRefusees)
{
    // Lacks "cyclesAvantPauseLongue", which is required. "cyclesPrevus" is missing as well, but
    // that one is optional.
    const char* reglagesSans = R"({"pomodoro":{"reglages":{"travail":1500,"pauseCourte":300,"pauseLongue":900}}})";
    // Each text breaks one rule: content missing or of the wrong type, an array in place of the
    // object, a count that is fractional, boolean or a string. 3000000000 is a whole number above
    // the int limit of 2147483647, and is refused instead of wrapping to a negative count.
    for (const char* texte : {
             R"({"pomodoro":{}})",
             R"({"libre":3})",
             R"({"libre":{"duree":"2700"}})",
             R"({"libre":{"duree":true}})",
             R"([{"libre":{}}])",
             reglagesSans,
             R"({"pomodoro":{"reglages":{"travail":1500,"pauseCourte":300,"pauseLongue":900,
                 "cyclesAvantPauseLongue":4.7}}})",
             R"({"pomodoro":{"reglages":{"travail":1500,"pauseCourte":300,"pauseLongue":900,
                 "cyclesAvantPauseLongue":true}}})",
             R"({"pomodoro":{"reglages":{"travail":1500,"pauseCourte":300,"pauseLongue":900,
                 "cyclesAvantPauseLongue":"4"}}})",
             R"({"pomodoro":{"reglages":{"travail":1500,"pauseCourte":300,"pauseLongue":900,
                 "cyclesAvantPauseLongue":4,"cyclesPrevus":3000000000}}})",
             R"({"pomodoro":{"reglages":{"travail":"1500","pauseCourte":300,"pauseLongue":900,
                 "cyclesAvantPauseLongue":4}}})",
         }) {
        EXPECT_THROW(ModeDeSeance::depuisJson(Json::analyser(texte)), Json::ErreurJson) << texte;
    }
}

// -- Thoughts --------------------------------------------------------------------------------------------------

TEST(PenseeJson, AllerRetourEtClesRequises)
{
    // The accents and quotation marks test that the text survives beyond ASCII. The 5.12 s are
    // written as 05.120, always with three decimals here.
    Pensee p{Fondation::Uuid::aleatoire(), "Rappeler « Léa » demain", heure(10, 12, 5.12)};
    Json::Valeur v = versJson(p);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v["instant"], "2026-12-06T10:12:05.120Z");
    EXPECT_EQ(Pensee::depuisJson(Json::analyser(Json::ecrire(v))), p);

    Essai::chaqueCleEstRequise(v, {"id", "texte", "instant"}, Pensee::depuisJson);
    // The second bad value is a readable date, but with a space in place of the T and no final Z.
    // The reader wants the exact form that the writer produces.
    Essai::lesValeursSontRefusees(v, {{"id", "pas-un-identifiant"}, {"instant", "2026-12-06 10:12:05"}},
                                  Pensee::depuisJson);
}

// -- Summary ---------------------------------------------------------------------------------------------------

namespace {

// A summary with all its optional fields filled in, so that the round trip covers every key. The
// tests that need a gap remove the fields from their own copy.
Bilan bilanComplet()
{
    Bilan b;
    b.id = Fondation::Uuid::aleatoire();
    b.journee = "2026-12-06";
    b.intention = "Relire la thèse";
    b.mode = ModeDeSeance::pomodoro(ReglagesPomodoro::parDefaut());
    b.aboutissement = Aboutissement::inachevee;
    // The figures below agree with these two instants: from 09:00:00.25 to 10:30:01.5 there are
    // 5401.25 s, which is also 4500 s of work plus 901.25 s of pause.
    b.debut = heure(9, 0, 0.25);
    b.fin = heure(10, 30, 1.5);
    // Four cycles of 1500 s make 6000 s. The planned length adds the three short pauses between
    // them, 6000 + 3 × 300 = 6900, and no pause after the last cycle.
    b.travailPrevu = 6000;
    b.dureePrevue = 6900;
    b.dureeReelle = 5401.25;
    b.tempsDeTravail = 4500;
    b.tempsDePause = 901.25;
    // The work time less absences and décrochages: 4500 - 400 - 199.5 = 3900.5.
    b.tempsConcentre = 3900.5;
    b.tempsAbsent = 400;
    b.decrochages = 3;
    b.tempsDecroche = 199.5;
    b.depassement = 12.75;
    b.cyclesTermines = 2;
    b.pensees = {Pensee{Fondation::Uuid::aleatoire(), "acheter du pain", heure(9, 40)}};
    b.ceQueJaiFait = "Chapitres 1 et 2";
    return b;
}

} // namespace

TEST(BilanJson, AllerRetourComplet)
{
    Bilan b = bilanComplet();
    Json::Valeur v = versJson(b);
    // Seventeen required keys and the three optional ones, all present here.
    EXPECT_EQ(v.size(), 20u);
    EXPECT_EQ(v["aboutissement"], "inachevee");
    // The count must be written as a whole number, since the reader refuses a fractional one such
    // as 4.7.
    EXPECT_TRUE(v["decrochages"].is_number_integer());
    EXPECT_EQ(Bilan::depuisJson(Json::analyser(Json::ecrire(v))), b);
}

TEST(BilanJson, OptionnelsAbsentsOmisEtRelusAbsents)
{
    Bilan b = bilanComplet();
    b.travailPrevu.reset();
    b.dureePrevue.reset();
    b.ceQueJaiFait.reset();
    b.pensees.clear();
    Json::Valeur v = versJson(b);
    // The 20 keys less the three that were reset. Clearing the thoughts removes nothing, because
    // their key is required and an empty list is written as [].
    EXPECT_EQ(v.size(), 17u);
    EXPECT_FALSE(v.contains("travailPrevu") || v.contains("dureePrevue") || v.contains("ceQueJaiFait"));
    EXPECT_EQ(v["pensees"], Json::Valeur::array());
    EXPECT_EQ(Bilan::depuisJson(v), b);

    // Absent and null are read alike, so a summary written with explicit nulls gives the same
    // value as one that omits the keys.
    Json::Valeur avecNuls = v;
    avecNuls["ceQueJaiFait"] = nullptr;
    avecNuls["travailPrevu"] = nullptr;
    EXPECT_EQ(Bilan::depuisJson(avecNuls), b);
}

TEST(BilanJson, ChaqueCleRequiseManquanteFaitEchouerLaLecture)
{
    // The list holds the 17 required keys. The three optional ones, travailPrevu, dureePrevue and
    // ceQueJaiFait, are left out because a reading without them succeeds.
    Essai::chaqueCleEstRequise(versJson(bilanComplet()),
                               {"id", "journee", "intention", "mode", "aboutissement", "debut", "fin", "dureeReelle",
                                "tempsDeTravail", "tempsDePause", "tempsConcentre", "tempsAbsent", "decrochages",
                                "tempsDecroche", "depassement", "cyclesTermines", "pensees"},
                               Bilan::depuisJson);
}

TEST(BilanJson, MauvaisTypesRefuses)
{
    const Json::Valeur complet = versJson(bilanComplet());
    // Null is refused for tempsAbsent, which is required, whereas the optional fields accept it.
    // An optional field still has to hold the right type when present, as the 12 and the "6900"
    // show. -3000000000 lies below the lowest 32-bit int, -2147483648.
    Essai::lesValeursSontRefusees(complet,
                                  {{"decrochages", 4.7},
                                   {"decrochages", true},
                                   {"cyclesTermines", "2"},
                                   {"cyclesTermines", -3000000000LL},
                                   {"tempsDeTravail", "4500"},
                                   {"tempsAbsent", nullptr},
                                   {"aboutissement", "fauxDepart"},
                                   {"pensees", Json::Valeur::object()},
                                   {"ceQueJaiFait", 12},
                                   {"dureePrevue", "6900"}},
                                  Bilan::depuisJson);
    Json::Valeur inconnue = complet;
    // An unknown key is ignored, so a summary with extra fields can still be read.
    inconnue["humeur"] = "bonne";
    EXPECT_NO_THROW(Bilan::depuisJson(inconnue));
}

// -- State, errors, end of session -----------------------------------------------------------------------------

TEST(Etat, EgaliteEtTexte)
{
    // A state built with no arguments means that there is no session.
    EXPECT_EQ(Etat(), Etat::aucuneSeance());
    EXPECT_EQ(Etat::travail(2), Etat::travail(2));
    EXPECT_NE(Etat::travail(2), Etat::travail(3));
    // The same cycle number in another case is another state. The next line does the same for two
    // pauses after one cycle that differ in kind alone.
    EXPECT_NE(Etat::travail(2), Etat::suspendue(2));
    EXPECT_NE(Etat::pause(PauseGenre::courte, 4), Etat::pause(PauseGenre::longue, 4));
    EXPECT_EQ(Etat::pause(PauseGenre::longue, 4).description(), "pause(longue, apresCycle: 4)");
    EXPECT_EQ(Etat::suspendue(3).cycle(), 3);
    // Without a session there is no cycle to give, so the result is empty and not 0. Callers have
    // to check it before use.
    EXPECT_EQ(Etat::aucuneSeance().cycle(), std::nullopt);
}

TEST(ErreurDeSeance, ComparaisonEtTexteTechnique)
{
    // A refused transition carries the action that was tried and the state it was tried from. Both
    // count in the comparison, as the two unequal checks show by changing one at a time.
    auto refus = ErreurDeSeance::transitionRefusee(Action::suspendre, Etat::suspendue(2));
    EXPECT_EQ(refus, ErreurDeSeance::transitionRefusee(Action::suspendre, Etat::suspendue(2)));
    EXPECT_NE(refus, ErreurDeSeance::transitionRefusee(Action::reprendre, Etat::suspendue(2)));
    EXPECT_NE(refus, ErreurDeSeance::transitionRefusee(Action::suspendre, Etat::suspendue(3)));
    EXPECT_NE(ErreurDeSeance::texteVide(), ErreurDeSeance::intentionVide());
    EXPECT_EQ(refus.cas(), ErreurDeSeance::Cas::transitionRefusee);
    EXPECT_EQ(refus.action(), Action::suspendre);
    EXPECT_EQ(refus.depuis(), Etat::suspendue(2));
    // The cases that refuse no transition have no action to report, so the accessor returns an
    // empty value.
    EXPECT_EQ(ErreurDeSeance::seanceIntrouvable().action(), std::nullopt);
    // The technical text is built from the case, the action and the state's own description. A
    // case with nothing to carry is just its name, as the caught error below shows.
    EXPECT_STREQ(refus.what(), "transitionRefusee(suspendre, depuis: suspendue(cycle: 2))");

    try {
        // Thrown by value and caught as std::exception, which proves that code knowing nothing of
        // sessions can still catch the error and read its text.
        throw ErreurDeSeance::cycleNonTermine();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "cycleNonTermine");
    }
}

TEST(FinDeSeance, BilanSeulementSiEnregistree)
{
    Bilan b = bilanComplet();
    // A false start keeps no summary and returns a null pointer, so callers must test the result
    // before following it. The two other ends give a pointer to the summary they hold.
    EXPECT_EQ(FinDeSeance::fauxDepart().bilan(), nullptr);
    EXPECT_EQ(*FinDeSeance::terminee(b).bilan(), b);
    EXPECT_EQ(*FinDeSeance::inachevee(b).bilan(), b);
    // Both hold the same summary, so the difference lies in the kind of end alone.
    EXPECT_NE(FinDeSeance::terminee(b), FinDeSeance::inachevee(b));
}
