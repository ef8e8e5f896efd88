/*
 * Drives the analyser through timed scripts and checks, call by call, the exact events it returns.
 * A script is a list of rows made with lit, pas, liste and oubli; jouer turns each row into one
 * call on the analyser and compares the result with the row's expectation. Time comes only from
 * the instants in the rows, so nothing waits on a real clock. The analyser keeps its state from
 * one row to the next, which makes the order of the rows part of the test. The scenario table
 * feeds one parameterised test, and the plain tests after it cover identifier matching, changes of
 * settings and the recorded state.
 */
#include "Signaux/Analyseur.hpp"

#include "Signaux/support/Impression.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Signaux {
namespace {

// Jeu and Video are on the default list of reglagesUsuels, Editeur and Terminal are not, so a
// script moves between distraction and work just by changing the application in front.
const FicheApp jeu{"org.exemple.Jeu", "Jeu"};
const FicheApp video{"org.exemple.Video", "Vidéo"};
const FicheApp editeur{"org.exemple.Editeur", "Éditeur"};
const FicheApp terminal{"org.exemple.Terminal", "Terminal"};

/// The settings the application runs with: tolerance 3 s, return 2 s, prolonged 120 s, drowsy 120 s,
/// absent 300 s, no drowsiness in a call, its own identifier ignored on the microphone.
Reglages reglagesUsuels(std::set<std::string> apps = {"org.exemple.Jeu", "org.exemple.Video"},
                        bool ignorerInactiviteEnAppel = true)
{
    // The ignored identifier is in lower case here while the scenarios spell it in other cases, so
    // they also check that the microphone filter disregards case. With idleness ignored in calls,
    // a reading of 1000 s while the camera is on gives nothing; assoupi and absent then come
    // together at the first idle reading after it goes off.
    return Reglages(std::move(apps), 3, 2, 120, 120, 300, ignorerInactiviteEnAppel, {"zidedevovozez"});
}

/// One row of a scenario: at instant `t`, a reading (then the time step), a new list of distracting applications,
/// the application in front forgotten (as at the observer's start), or the time step alone; and the events
/// expected from that call.
struct Ligne
{
    // Seconds on the script's own scale. Only differences count: an arrival at 10 is confirmed at
    // 13.
    double t;
    std::optional<Releve> releve;
    // The full result of the call, in order. Left empty, it demands that the call return nothing.
    std::vector<Evenement> attendus;
    // Unset leaves the settings alone; a set that is present but empty would clear the list of
    // distracting applications.
    std::optional<std::set<std::string>> liste = std::nullopt;
    // Looked at only when the row has neither a reading nor a list.
    bool oubli = false;
};

Ligne lit(double t, Releve releve, std::vector<Evenement> attendus = {})
{
    return {t, std::move(releve), std::move(attendus)};
}
Ligne pas(double t, std::vector<Evenement> attendus = {})
{
    // Advances time with no new reading, which is how a tolerance or a threshold is seen to run
    // out between two readings.
    return {t, std::nullopt, std::move(attendus)};
}
Ligne liste(double t, std::set<std::string> apps, std::vector<Evenement> attendus = {})
{
    // The new list replaces the old one whole, and the application in front is judged from the
    // instant of the change: the editor, in front since 0 and listed at 30, is confirmed at 33.
    // One that stays listed keeps its earlier clock.
    return {t, std::nullopt, std::move(attendus), std::move(apps)};
}
Ligne oubli(double t)
{
    // Forgetting expects no event, not even a return. The same application read again afterwards
    // counts as a new arrival: confirmed at 3, forgotten at 10, back at 11, it is confirmed once
    // more at 14.
    return {t, std::nullopt, {}, std::nullopt, true};
}

Releve devant(const FicheApp& app)
{
    return Releve::premierPlan(app);
}
Releve inactif(double secondes)
{
    // The number is the idle time as read at that instant, not a step to add. A clear fall means
    // the user is back, and revenu carries the reading before the fall: 130 then 0.2 gives
    // revenu(130). A fall from 200 to 199.5 is too small to count, while 199.5 to 198.9 gives
    // revenu(199.5) and then assoupi again, since 198.9 is still past 120.
    return Releve::inactivite(secondes);
}

struct Scenario
{
    // Also becomes the name of the generated test.
    std::string nom;
    Reglages reglages;
    std::vector<Ligne> lignes;
};

// GoogleTest finds this overload through the type's namespace and prints the name as the
// parameter's value, where it would otherwise dump the bytes of the structure.
void PrintTo(const Scenario& s, std::ostream* flux)
{
    *flux << s.nom;
}

// Takes the analyser by reference and never resets it, so a test can play several scripts in a row
// on the same state, with changes of settings in between. A mismatch does not stop the loop: the
// later rows still run, and one wrong event can make several of them fail, so read the first
// failure first.
void jouer(Analyseur& analyseur, const std::vector<Ligne>& lignes)
{
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const auto& ligne = lignes[i];
        std::ostringstream trace;
        trace << "ligne " << i << ", t = " << ligne.t;
        if (ligne.releve) {
            trace << ", ";
            PrintTo(*ligne.releve, &trace);
        }
        if (ligne.liste) trace << ", liste de " << ligne.liste->size();
        if (ligne.oubli) trace << ", oubli du premier plan";
        // Stays in force until the end of this iteration, so a failed comparison below names the
        // row's index, instant and content.
        SCOPED_TRACE(trace.str());
        std::vector<Evenement> obtenus;
        // One row makes exactly one call. A reading wins over a list and a list over forgetting,
        // though the row builders never set two of them together. With none set, only time
        // advances.
        if (ligne.releve) {
            obtenus = analyseur.analyser(*ligne.releve, ligne.t);
        } else if (ligne.liste) {
            // Edits the list in place and leaves the thresholds as they are, unlike
            // changerReglages, which takes a whole new set of settings.
            obtenus = analyseur.modifierReglages([&](Reglages& r) { r.appsDistrayantes = *ligne.liste; }, ligne.t);
        } else if (ligne.oubli) {
            // Takes no instant and returns nothing here, so obtenus stays empty; the row's t
            // appears only in the trace.
            analyseur.oublierPremierPlan();
        } else {
            obtenus = analyseur.avancer(ligne.t);
        }
        // Compares number, order and content, so an extra event fails the row just as a missing
        // one does.
        EXPECT_EQ(obtenus, ligne.attendus);
    }
}

using E = Evenement;

// Each entry holds a name, its settings and its rows. Many rows come in pairs around a limit: for
// an arrival at 10, 12.999 gives nothing and 13 confirms, so limits are reached on equality. The
// quiet rows near the end of a script check that nothing comes late or twice, like the step at 500
// after the game was left at 2.9. A new entry needs a name not used yet, made of ASCII letters,
// digits or underscores, because GoogleTest accepts no other in a test name.
std::vector<Scenario> scenarios()
{
    // The expected durations follow from the instants. A return is confirmed 2 s after the
    // distraction was left, but counts only up to the leaving: arrival at 10, left at 50,
    // confirmed at 52, so 40. A lock restarts the count: unlocked at 600, the prolonged event
    // comes at 720 with 120. Left at 50 and blocked from 51 to 100, the return comes at 102 with
    // 0. Once the prolonged event has been given, a lock keeps the start: arrival at 0, locked
    // from 130 to 600, left at 610, so 610.
    return {
        {"confirmeApresLaToleranceEtDateLaDistractionDeSonArrivee",
         reglagesUsuels(),
         {lit(10, devant(jeu)), pas(11), pas(12), pas(12.999), pas(13, {E::distraction(jeu)}), pas(14), pas(129.9),
          pas(130, {E::distractionProlongee(jeu, 120)})}},
        {"uneNouvelleCandidateRepartDeSonArrivee",
         reglagesUsuels(),
         // Another listed application before the tolerance: the wait starts again from its own arrival.
         {lit(0, devant(jeu)), lit(2, devant(video)), pas(3), pas(4.9), pas(5, {E::distraction(video)}),
          // Dated from its arrival, not from its confirmation.
          pas(121.9), pas(122, {E::distractionProlongee(video, 120)})}},
        {"quitterAvantLaToleranceNeDonneRien",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(1), pas(2), lit(2.9, devant(editeur)), pas(3), pas(10), pas(500)}},
        {"uneLectureQuiConfirmeEtProlongeDUnCoup",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(200, {E::distraction(jeu), E::distractionProlongee(jeu, 200)}), pas(400)}},
        {"laListeIgnoreLaCasseDesIdentifiants",
         reglagesUsuels({"ORG.EXEMPLE.JEU", "org.exemple.video"}),
         {lit(0, devant(FicheApp("org.exemple.jeu", "Jeu"))),
          pas(3, {E::distraction(FicheApp("org.exemple.jeu", "Jeu"))}),
          lit(10, devant(FicheApp("ORG.EXEMPLE.VIDEO", "Vidéo")),
              {E::distraction(FicheApp("ORG.EXEMPLE.VIDEO", "Vidéo"))})}},
        {"laCasseSeCompareAuDelaDeLAscii",
         reglagesUsuels({"COM.ÉCOLE.QUIZ"}),
         {lit(0, devant(FicheApp("com.école.quiz", "Quiz"))),
          pas(3, {E::distraction(FicheApp("com.école.quiz", "Quiz"))})}},
        {"unIdentifiantVideNEstJamaisDistrayant",
         reglagesUsuels({"", "org.exemple.Jeu"}),
         {lit(0, devant(FicheApp("", "Sans identifiant"))), pas(3), pas(200),
          lit(201, Releve::premierPlan(std::nullopt)), pas(300)}},
        {"retourAuTravailApresLaToleranceRetour",
         reglagesUsuels(),
         {lit(10, devant(jeu)), pas(13, {E::distraction(jeu)}), lit(50, devant(editeur)), pas(51), pas(51.999),
          pas(52, {E::retourAuTravail(40)}), pas(53), pas(300)}},
        {"revenirSurLaMemeAppAnnuleLeRetour",
         reglagesUsuels(),
         {lit(10, devant(jeu)), pas(13, {E::distraction(jeu)}), lit(50, devant(editeur)), lit(51, devant(jeu)), pas(52),
          pas(53), pas(60),
          // A return already pending keeps the instant the distraction was left, whatever comes next.
          lit(70, devant(editeur)), lit(71, devant(terminal)), lit(71.5, Releve::premierPlan(std::nullopt)), pas(71.9),
          pas(72, {E::retourAuTravail(60)})}},
        {"uneSeuleDistractionProlongee",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), pas(119.9), pas(120, {E::distractionProlongee(jeu, 120)}),
          pas(240), pas(360), pas(1000)}},
        {"pasDeProlongeeTantQuUnRetourEstEnAttente",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), lit(119, devant(editeur)), pas(120), pas(120.9),
          pas(121, {E::retourAuTravail(119)}), pas(300)}},
        {"uneAutreAppDistrayanteEstNommeeAussitotSansNouvelleHorloge",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), lit(50, devant(video), {E::distraction(video)}), pas(119),
          pas(120, {E::distractionProlongee(video, 120)}), lit(130, devant(editeur)),
          lit(131, devant(jeu), {E::distraction(jeu)}), pas(140), pas(200)}},
        {"leVerrouillageRedemarreLHorlogeDeLaDistraction",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), lit(30, Releve::verrouillage(true), {E::verrouille()}),
          pas(200),
          // Another distracting application in front while locked takes over silently.
          lit(300, devant(video)), lit(600, Releve::verrouillage(false), {E::deverrouille()}), pas(719.9),
          pas(720, {E::distractionProlongee(video, 120)})}},
        {"uneProlongeeDejaSignaleeGardeLeDebutDeLaDistraction",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), pas(120, {E::distractionProlongee(jeu, 120)}),
          lit(130, Releve::verrouillage(true), {E::verrouille()}),
          lit(600, Releve::verrouillage(false), {E::deverrouille()}), lit(610, devant(editeur)),
          pas(612, {E::retourAuTravail(610)})}},
        {"leBlocageNeCompteNiCommeDistractionNiCommeRetour",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), lit(50, devant(editeur)),
          lit(51, Releve::ecranEteint(true), {E::ecranEteint()}), pas(60),
          lit(100, Releve::ecranEteint(false), {E::ecranRallume()}), pas(101.9), pas(102, {E::retourAuTravail(0)})}},
        {"uneCandidateTombeAuBlocageEtRevientALaReprise",
         reglagesUsuels(),
         {lit(0, devant(jeu)), lit(1, Releve::verrouillage(true), {E::verrouille()}),
          lit(2, Releve::verrouillage(true)), lit(3, Releve::ecranEteint(true), {E::ecranEteint()}),
          // Still blocked by the displays: nothing resumes yet.
          lit(4, Releve::verrouillage(false), {E::deverrouille()}), pas(20),
          lit(30, Releve::ecranEteint(false), {E::ecranRallume()}), pas(32.9), pas(33, {E::distraction(jeu)}),
          lit(40, Releve::macEnVeille(true), {E::macEnVeille()}), lit(41, Releve::macEnVeille(true)),
          lit(50, Releve::macEnVeille(false), {E::macReveille()}), lit(51, Releve::macEnVeille(false))}},
        {"rienNEstAnalyseQuandToutEstBloqueMaisToutEstNote",
         reglagesUsuels(),
         {lit(0, Releve::verrouillage(true), {E::verrouille()}), lit(1, inactif(500)),
          lit(1.5, Releve::camera(true), {E::cameraAllumee()}), lit(2, devant(jeu)), pas(100),
          lit(200, Releve::verrouillage(false), {E::deverrouille()}), pas(202.9), pas(203, {E::distraction(jeu)}),
          lit(204, Releve::camera(false), {E::cameraEteinte()}), lit(205, inactif(130), {E::assoupi()})}},
        {"assoupiPuisRevenu",
         reglagesUsuels(),
         {lit(0, inactif(130), {E::assoupi()}), lit(1, inactif(0.2), {E::revenu(130)}), lit(2, inactif(1.2))}},
        {"unePremiereLectureDe400DonneAssoupiEtAbsent",
         reglagesUsuels(),
         {lit(0, inactif(400), {E::assoupi(), E::absent()}), lit(1, inactif(401)),
          lit(2, inactif(3), {E::revenu(401)})}},
        {"lesSeuilsDeLInactiviteSontAtteintsALEgalite",
         reglagesUsuels(),
         {lit(0, inactif(119.9)), lit(1, inactif(120), {E::assoupi()}), lit(2, inactif(299.9)),
          lit(3, inactif(300), {E::absent()}), lit(4, inactif(300.2))}},
        {"laRetombeeDoitDepasserUneDemiSeconde",
         reglagesUsuels(),
         {lit(0, inactif(200), {E::assoupi()}), lit(1, inactif(199.5)),
          // More than half a second lower: input came in, and the idle time is still past the drowsy threshold.
          lit(2, inactif(198.9), {E::revenu(199.5), E::assoupi()}),
          // Less than half a second lower, but under the threshold: back as well.
          lit(3, inactif(119.9), {E::revenu(198.9)})}},
        {"unAppelEmpecheAssoupiEtAbsentMaisPasLeRetour",
         reglagesUsuels(),
         {lit(0, Releve::camera(true), {E::cameraAllumee()}), lit(1, Releve::camera(true)), lit(2, inactif(1000)),
          lit(3, inactif(1001)), lit(4, Releve::camera(false), {E::cameraEteinte()}),
          lit(5, inactif(1002), {E::assoupi(), E::absent()}), lit(6, Releve::micro(true, {}), {E::microAllume()}),
          lit(7, inactif(0.1), {E::revenu(1002)}), lit(8, inactif(500))}},
        {"sansIgnorerLesAppelsLInactiviteCompteEnAppel",
         reglagesUsuels({"org.exemple.Jeu"}, false),
         {lit(0, Releve::camera(true), {E::cameraAllumee()}), lit(1, inactif(1000), {E::assoupi(), E::absent()})}},
        {"leMicroNeCompteQueHorsApplicationsIgnorees",
         reglagesUsuels(),
         {lit(0, Releve::micro(true, {"ZIDEDEVOVOZEZ"})), lit(1, Releve::micro(true, {}), {E::microAllume()}),
          lit(2, Releve::micro(true, {"Zidedevovozez", "org.visio"})),
          lit(3, Releve::micro(true, {"Zidedevovozez"}), {E::microEteint()}),
          lit(4, Releve::micro(false, {"org.visio"})), lit(5, Releve::micro(true, {"org.visio"}), {E::microAllume()}),
          lit(6, Releve::micro(false, {}), {E::microEteint()})}},
        // The list changes while an application is in front: it is judged with the new list at once.
        {"uneAppDevantAjouteeEstCandidateDesLeChangement",
         reglagesUsuels(),
         {lit(0, devant(editeur)), pas(20), liste(30, {"org.exemple.Jeu", "ORG.EXEMPLE.EDITEUR"}), pas(32.9),
          // Dated from the change, not from its arrival in front.
          pas(33, {E::distraction(editeur)}), pas(149.9), pas(150, {E::distractionProlongee(editeur, 120)})}},
        {"uneAppDevantRetireeEstQuitteeDesLeChangement",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), liste(50, {"org.exemple.Video"}), pas(51.9),
          pas(52, {E::retourAuTravail(50)}), pas(200)}},
        {"retireeAvantLaToleranceElleNeDonneRien",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(1), liste(2, {"org.exemple.Video"}), pas(3), pas(200)}},
        {"uneAppQuiResteListeeGardeSonHorloge",
         reglagesUsuels(),
         {lit(0, devant(jeu)), liste(2, {"org.exemple.Jeu", "org.exemple.Autre"}), pas(3, {E::distraction(jeu)}),
          liste(50, {"ORG.EXEMPLE.JEU"}), liste(51, {"ORG.EXEMPLE.JEU"}), pas(119.9),
          pas(120, {E::distractionProlongee(jeu, 120)})}},
        {"ajouteeQuandUneAutreDistractionAttendSonRetourElleLaPrendAussitot",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), lit(50, devant(editeur)),
          liste(51, {"org.exemple.Jeu", "org.exemple.Editeur"}, {E::distraction(editeur)}), pas(53), pas(119.9),
          pas(120, {E::distractionProlongee(editeur, 120)})}},
        {"laDistractionQuitteeRetireeDeLaListeFinitParSonRetour",
         reglagesUsuels(),
         // Only the application in front is judged again: the return from the one left goes on.
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), lit(50, devant(editeur)),
          liste(51, {"org.exemple.Video"}), pas(52, {E::retourAuTravail(50)})}},
        {"laListeChangeeAvantQueLAppVienneDevant",
         reglagesUsuels(),
         {liste(0, {"org.exemple.Editeur"}), lit(5, devant(jeu)), pas(20), lit(30, devant(editeur)),
          pas(33, {E::distraction(editeur)})}},
        {"ajouteePendantUnBlocageElleEstCandidateALaReprise",
         reglagesUsuels(),
         {lit(0, devant(editeur)), lit(1, Releve::verrouillage(true), {E::verrouille()}),
          liste(5, {"org.exemple.Editeur"}), pas(100), lit(200, Releve::verrouillage(false), {E::deverrouille()}),
          pas(202.9), pas(203, {E::distraction(editeur)})}},
        {"sansApplicationDevantLaListeNeDonneRien",
         reglagesUsuels(),
         {lit(0, Releve::premierPlan(std::nullopt)), liste(1, {"org.exemple.Editeur", ""}), pas(100)}},
        // Forgetting the application in front, as each start of the observer does.
        {"apresLOubliLaMemeAppDevantEstJugeeCommeNouvelle",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), oubli(10), lit(11, devant(jeu)), pas(13.9),
          pas(14, {E::distraction(jeu)}), pas(130.9), pas(131, {E::distractionProlongee(jeu, 120)})}},
        {"lOubliEmporteLeRetourEnAttenteEtLaCandidate",
         reglagesUsuels(),
         {lit(0, devant(jeu)), pas(3, {E::distraction(jeu)}), lit(50, devant(editeur)), oubli(51), pas(60),
          lit(70, devant(video)), oubli(71), pas(100), lit(101, devant(editeur)), pas(200)}},
        {"laRepriseRendLaPresenceSansRevenu",
         reglagesUsuels(),
         {lit(0, inactif(400), {E::assoupi(), E::absent()}), lit(10, Releve::macEnVeille(true), {E::macEnVeille()}),
          lit(20, Releve::macEnVeille(false), {E::macReveille()}), lit(21, inactif(0.3)),
          lit(22, inactif(130), {E::assoupi()})}},
    };
}

class ScenarioDAnalyse : public testing::TestWithParam<Scenario>
{};

TEST_P(ScenarioDAnalyse, donneLesEvenementsAttendus)
{
    // A fresh analyser for each scenario, so no entry depends on one before it.
    Analyseur analyseur(GetParam().reglages);
    jouer(analyseur, GetParam().lignes);
}

// The last argument names each test after its scenario instead of its index, so one can be run
// alone with a filter and keeps its name when entries are added or moved.
INSTANTIATE_TEST_SUITE_P(AnalyseurTest, ScenarioDAnalyse, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) { return info.param.nom; });

TEST(AnalyseurTest, estDistrayanteCompareEnMinusculesEtRefuseLIdentifiantVide)
{
    // Mixed case on the list and in the questions below shows that both sides are folded before
    // they are compared; the accented and Greek letters show that the folding goes beyond ASCII.
    const Analyseur analyseur(reglagesUsuels({"Org.Exemple.Jeu", "", "ÉDITION.Ω"}));
    // The last two cases are a shortened and a lengthened form of a listed identifier. Both must
    // be refused: whole identifiers are compared, not prefixes.
    const struct
    {
        std::string identifiant;
        bool distrayante;
    } cas[] = {
        {"org.exemple.jeu", true}, {"ORG.EXEMPLE.JEU", true},   {"Org.Exemple.Jeu", true},
        {"édition.ω", true},       {"ÉDITION.Ω", true},         {"", false},
        {"org.exemple", false},    {"org.exemple.jeux", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.identifiant);
        EXPECT_EQ(analyseur.estDistrayante(c.identifiant), c.distrayante);
    }
}

TEST(AnalyseurTest, changerLesReglagesRecalculeLaListeEtLesSeuils)
{
    // One analyser serves the whole test, so each step below starts from the settings and the
    // application in front left by the step before.
    Analyseur analyseur(reglagesUsuels({"org.exemple.Jeu"}));
    // With no application in front yet, a change of list has nothing to judge and returns no
    // event.
    EXPECT_TRUE(analyseur.changerReglages(reglagesUsuels({"org.exemple.Autre"}), 0).empty());
    EXPECT_FALSE(analyseur.estDistrayante("org.exemple.jeu"));

    // In place: the lower-cased list follows.
    analyseur.modifierReglages([](Reglages& r) { r.appsDistrayantes.insert("ORG.EXEMPLE.VIDEO"); }, 0);
    // The settings keep the identifier as it was inserted; only the comparison ignores case.
    EXPECT_TRUE(analyseur.reglages().appsDistrayantes.contains("ORG.EXEMPLE.VIDEO"));
    EXPECT_TRUE(analyseur.estDistrayante("org.exemple.video"));
    // Arrival at 30 and confirmation at 33 show that the edits of the list left the tolerance at 3
    // s.
    jouer(analyseur, {lit(30, devant(video)), pas(33, {E::distraction(video)})});

    // A longer tolerance does not undo a distraction already confirmed: video has been in front
    // for only 5 s at 35, less than the new 10, and remains the distraction.
    analyseur.modifierReglages([](Reglages& r) { r.tolerance = 10; }, 35);
    EXPECT_EQ(analyseur.etat().distraction, video) << "the list has not changed for the application in front";
    // The return still takes 2 s and reports 10, from 30 to 40. The new tolerance then shows on
    // the next arrival: in front at 50, video gives nothing at 59 and is confirmed at 60, where
    // the old 3 s would have confirmed it before 59.
    jouer(analyseur, {lit(40, devant(editeur)), pas(42, {E::retourAuTravail(10)}), lit(50, devant(video)), pas(59),
                      pas(60, {E::distraction(video)})});

    // A candidate dropped by a lock does not come back once its application is no longer listed.
    jouer(analyseur, {lit(70, devant(editeur)), pas(72, {E::retourAuTravail(20)})});
    // The editor is in front at this point and is on neither list, so the change affects only what
    // arrives later.
    analyseur.modifierReglages([](Reglages& r) { r.appsDistrayantes = {"org.exemple.Jeu"}; }, 75);
    // The game is a candidate for just 1 s when the lock comes, well short of the 10 s tolerance,
    // so no distraction is open.
    jouer(analyseur, {lit(80, devant(jeu)), lit(81, Releve::verrouillage(true), {E::verrouille()})});
    // Replaces every setting: the list becomes empty and the tolerance goes back to 3 s. The game
    // is still in front, but the screen is locked.
    analyseur.changerReglages(reglagesUsuels({}), 85);
    // The step at 100 is 10 s after the unlocking, past the tolerance, so silence here means the
    // game was judged again with the new list and was not taken up.
    jouer(analyseur, {lit(90, Releve::verrouillage(false), {E::deverrouille()}), pas(100)});
}

TEST(AnalyseurTest, lEtatRetientCeQueLesSourcesOntDit)
{
    Analyseur analyseur(reglagesUsuels());
    // The readings follow this order for a reason: the idle time comes before the microphone,
    // because a call would keep 130 s from giving a drowsy presence, and the screen goes off last,
    // because a block stops the analysis.
    analyseur.analyser(devant(jeu), 0);
    analyseur.analyser(inactif(130), 1);
    analyseur.analyser(Releve::micro(true, {"ZIDEDEVOVOZEZ", "org.Visio"}), 2);
    analyseur.analyser(Releve::ecranEteint(true), 3);

    // Starts from the default state and sets only what the four readings above should have
    // changed.
    auto attendu = EtatDesSignaux();
    attendu.appAuPremierPlan = jeu;
    attendu.secondesInactivite = 130;
    attendu.presence = Presence::assoupie;
    attendu.ecranEteint = true;
    attendu.micro = true;
    // The list is kept as read, ignored identifier and case included. It is org.Visio that makes
    // the microphone count as on.
    attendu.appsMicro = {"ZIDEDEVOVOZEZ", "org.Visio"};
    EXPECT_EQ(analyseur.etat(), attendu);
    // The screen being off is enough to block, with no lock or sleep, and the microphone alone is
    // enough for a call.
    EXPECT_TRUE(analyseur.etat().estBloque());
    EXPECT_TRUE(analyseur.etat().estEnAppel());

    // While blocked the idle reading is still recorded, with no change of presence.
    analyseur.analyser(inactif(0.5), 4);
    // The fall from 130 to 0.5 would bring the user back if nothing were blocked. Here the number
    // is updated and the presence stays as it was.
    EXPECT_EQ(analyseur.etat().secondesInactivite, 0.5);
    EXPECT_EQ(analyseur.etat().presence, Presence::assoupie);
}

} // namespace
} // namespace Signaux
