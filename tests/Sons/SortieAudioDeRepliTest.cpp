// The output that falls back on a second way where the first finds no server and the session declares none, over
// two fakes answering on the manual scheduler: alone, step by step, then under the mixer that drives it.
#include "Sons/SortieAudioDeRepli.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "support/SortieFactice.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Sons;
using Sons::Essai::SortieFactice;
using Etat = SortieAudio::Etat;
using Strings = std::vector<std::string>;

namespace {

// The scenarios compare these texts word for word: alone when PulseAudio's fake refuses with a
// server declared, or each behind its way's name when both refuse, as in "PulseAudio : Connection
// refused ; SDL : ...".
constexpr const char* refusPulse = "Connection refused";
constexpr const char* refusSdl = "aucune sortie audio n'est disponible";

/// The two fakes, as PulseAudio's output and SDL's would be, and what the session declares.
struct Voies
{
    // The states exist before the outputs and are shared with them, so a test can set `reponse`
    // early and read `appels` even when SDL's output is never made (the list is then empty).
    std::shared_ptr<SortieFactice::Etat> pulse = std::make_shared<SortieFactice::Etat>();
    std::shared_ptr<SortieFactice::Etat> sdl = std::make_shared<SortieFactice::Etat>();
    // Both pointers are null until the matching factory has run. `leSdl` is therefore usable only
    // after a step that made the fallback ask SDL.
    SortieFactice* laPulse = nullptr;
    SortieFactice* leSdl = nullptr;
    int sdlFaites = 0;
    bool serveurDeclare = false;

    Voies()
    {
        pulse->raison = refusPulse;
        sdl->raison = refusSdl;
    }

    // The lambdas capture `this`, so this object must stay in place and outlive the factory and
    // the outputs made from it. `sdlFaites` goes up when SDL's factory is called, not when
    // `fabrique` is. `serveurDeclare` is read at each question rather than copied, which lets a
    // test set it after the output is built.
    Melangeur::FabriqueSortie fabrique()
    {
        return SortieAudioDeRepli::fabrique({"PulseAudio", Sons::Essai::fabriqueFactice(pulse, &laPulse)},
                                            {"SDL",
                                             [this](MoteurDeRendu& moteur, Fondation::Planificateur& planificateur) {
                                                 ++sdlFaites;
                                                 return Sons::Essai::fabriqueFactice(sdl, &leSdl)(moteur,
                                                                                                  planificateur);
                                             }},
                                            [this] { return serveurDeclare; });
    }
};

// The member order matters. The base comes first because `fabrique()` uses it, then the scheduler
// and the engine that the output is given by reference, then the counters that the connections
// update. Destruction runs the other way: the connections go first and the scheduler outlives the
// output.
struct Banc : Voies
{
    Fondation::PlanificateurManuel planificateur;
    MoteurDeRendu moteur{48000};
    std::unique_ptr<SortieAudio> sortie = fabrique()(moteur, planificateur);
    int changements = 0;
    int apparitions = 0;
    Fondation::Connexion c1 = sortie->changement.connecter([this] { ++changements; });
    Fondation::Connexion c2 = sortie->serveurApparu.connecter([this] { ++apparitions; });
};

// Neither action runs the scheduler, so a step sees the state right after the call: `ouverture`,
// before the fake has answered. A following `tour` delivers the answer.
const auto ouvrir = [](Banc& b) { b.sortie->ouvrir(); };
const auto fermer = [](Banc& b) { b.sortie->fermer(); };
/// The outputs' answers on the scheduler's turns (those they post in turn included).
const auto tour = [](Banc& b) { b.planificateur.executerTours(); };
// For scenarios where SDL's fake is set to `rien` and stays quiet until told. This allows a step
// between the request and the answer, such as a closing. `joue` is captured by value because the
// returned lambda outlives the call.
const auto sdlRepond = [](bool joue) { return [joue](Banc& b) { b.leSdl->repondre(joue); }; };
// The signal is emitted directly, so its effect is checked without running a turn.
const auto pulseVoitUnServeur = [](Banc& b) { b.laPulse->serveurApparu.emettre(); };

/// One step: an action, then the state, what each fake was asked since the start, and what was told since the
/// start.
struct Pas
{
    const char* quoi;
    std::function<void(Banc&)> action;
    Etat etat;
    Strings appelsPulse;
    Strings appelsSdl;
    int changements;
    // A step that leaves out the last two fields expects no appearance told so far and an empty
    // reason. Reopening after a refusal relies on this to check that the old reason is gone.
    int apparitions = 0;
    std::string raison = {};
};

// The answers and the declaration hold for the whole scenario. With `joue` or `refus` a fake
// answers by itself on the scheduler's turns; with `rien` only a step can make it answer.
struct Scenario
{
    const char* nom;
    SortieFactice::Reponse pulse;
    SortieFactice::Reponse sdl;
    bool serveurDeclare;
    std::vector<Pas> pas;
};

// An empty list gives no value, which keeps "never told" apart from "last told false".
std::optional<bool> dernier(const std::vector<bool>& v)
{
    return v.empty() ? std::nullopt : std::optional<bool>(v.back());
}

} // namespace

// Passing from PulseAudio to SDL while opening is not told as a change: the state stays
// `ouverture` and the count stays 0. When PulseAudio loses its server while playing, the count
// goes 1 (plays), 2 (opening again through SDL), 3 (SDL plays). The caller's own `ouvrir` and
// `fermer` add nothing. A server's appearance is told at once when the output is mute, held until
// SDL fails when the fallback is still opening, and not told when SDL plays or the output is
// closed.
TEST(SortieAudioDeRepli, PulseAudioDAbordSDLSeulementSansServeurDeclare)
{
    using R = SortieFactice::Reponse;
    // When both ways refuse, the reason carries both, each behind its name and in the order they
    // were asked.
    const std::string lesDeux = std::string("PulseAudio : ") + refusPulse + " ; SDL : " + refusSdl;
    const Scenario scenarios[] = {
        {"PulseAudio joue : SDL n'est jamais demandé",
         R::joue,
         R::joue,
         false,
         {
             {"ouvrir", ouvrir, Etat::ouverture, {"ouvrir"}, {}, 0},
             {"PulseAudio répond", tour, Etat::joue, {"ouvrir"}, {}, 1},
             {"fermer", fermer, Etat::fermee, {"ouvrir", "fermer"}, {}, 1},
         }},
        {"PulseAudio muette, un serveur déclaré : pas de repli",
         R::refus,
         R::joue,
         true,
         {
             {"ouvrir", ouvrir, Etat::ouverture, {"ouvrir"}, {}, 0},
             {"PulseAudio refuse", tour, Etat::muette, {"ouvrir"}, {}, 1, 0, refusPulse},
             {"son serveur apparaît", pulseVoitUnServeur, Etat::muette, {"ouvrir"}, {}, 1, 1, refusPulse},
             {"ouvrir à nouveau", ouvrir, Etat::ouverture, {"ouvrir", "ouvrir"}, {}, 1, 1},
         }},
        {"aucun serveur déclaré : SDL demandé, joue, et reste jusqu'à la fermeture",
         R::refus,
         R::rien,
         false,
         {
             {"ouvrir", ouvrir, Etat::ouverture, {"ouvrir"}, {}, 0},
             {"PulseAudio refuse : SDL demandé", tour, Etat::ouverture, {"ouvrir"}, {"ouvrir"}, 0},
             {"SDL joue", sdlRepond(true), Etat::joue, {"ouvrir"}, {"ouvrir"}, 1},
             {"un serveur PulseAudio apparaît pendant que SDL joue",
              pulseVoitUnServeur,
              Etat::joue,
              {"ouvrir"},
              {"ouvrir"},
              1},
             {"fermer", fermer, Etat::fermee, {"ouvrir", "fermer"}, {"ouvrir", "fermer"}, 1},
             {"ouvrir à nouveau : PulseAudio d'abord",
              ouvrir,
              Etat::ouverture,
              {"ouvrir", "fermer", "ouvrir"},
              {"ouvrir", "fermer"},
              1},
         }},
        {"aucun serveur déclaré, SDL muette aussi : les deux raisons",
         R::refus,
         R::refus,
         false,
         {
             {"ouvrir", ouvrir, Etat::ouverture, {"ouvrir"}, {}, 0},
             {"PulseAudio puis SDL refusent", tour, Etat::muette, {"ouvrir"}, {"ouvrir"}, 1, 0, lesDeux},
             {"un serveur PulseAudio apparaît",
              pulseVoitUnServeur,
              Etat::muette,
              {"ouvrir"},
              {"ouvrir"},
              1,
              1,
              lesDeux},
             {"ouvrir à nouveau : PulseAudio d'abord, SDL fermé",
              ouvrir,
              Etat::ouverture,
              {"ouvrir", "ouvrir"},
              {"ouvrir", "fermer"},
              1,
              1},
         }},
        {"un serveur apparaît pendant le repli : dit avec l'échec de SDL",
         R::refus,
         R::rien,
         false,
         {
             {"ouvrir", ouvrir, Etat::ouverture, {"ouvrir"}, {}, 0},
             {"PulseAudio refuse : SDL demandé", tour, Etat::ouverture, {"ouvrir"}, {"ouvrir"}, 0},
             {"un serveur PulseAudio apparaît", pulseVoitUnServeur, Etat::ouverture, {"ouvrir"}, {"ouvrir"}, 0, 0},
             {"SDL refuse", sdlRepond(false), Etat::muette, {"ouvrir"}, {"ouvrir"}, 1, 1, lesDeux},
         }},
        {"fermée pendant le repli : la réponse tardive de SDL est ignorée",
         R::refus,
         R::rien,
         false,
         {
             {"ouvrir", ouvrir, Etat::ouverture, {"ouvrir"}, {}, 0},
             {"PulseAudio refuse : SDL demandé", tour, Etat::ouverture, {"ouvrir"}, {"ouvrir"}, 0},
             {"fermer", fermer, Etat::fermee, {"ouvrir", "fermer"}, {"ouvrir", "fermer"}, 0},
             {"SDL répond enfin", sdlRepond(true), Etat::fermee, {"ouvrir", "fermer"}, {"ouvrir", "fermer"}, 0},
             {"un serveur PulseAudio apparaît",
              pulseVoitUnServeur,
              Etat::fermee,
              {"ouvrir", "fermer"},
              {"ouvrir", "fermer"},
              0,
              0},
         }},
        {"PulseAudio perd son serveur en jouant, aucun déclaré : SDL prend le relais",
         R::joue,
         R::rien,
         false,
         {
             {"ouvrir", ouvrir, Etat::ouverture, {"ouvrir"}, {}, 0},
             {"PulseAudio joue", tour, Etat::joue, {"ouvrir"}, {}, 1},
             {"son serveur s'en va", [](Banc& b) { b.laPulse->perdre(); }, Etat::ouverture, {"ouvrir"}, {"ouvrir"}, 2},
             {"SDL joue", sdlRepond(true), Etat::joue, {"ouvrir"}, {"ouvrir"}, 3},
         }},
    };
    // Each scenario gets its own bench, so calls and counters start from nothing. The answers are
    // set once the output is built but before the first step, which works because the fakes read
    // the shared states.
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.nom);
        Banc b;
        b.pulse->reponse = s.pulse;
        b.sdl->reponse = s.sdl;
        b.serveurDeclare = s.serveurDeclare;
        for (const Pas& p : s.pas) {
            SCOPED_TRACE(p.quoi);
            p.action(b);
            EXPECT_EQ(b.sortie->etat(), p.etat);
            EXPECT_EQ(b.pulse->appels, p.appelsPulse);
            EXPECT_EQ(b.sdl->appels, p.appelsSdl);
            EXPECT_EQ(b.changements, p.changements);
            EXPECT_EQ(b.apparitions, p.apparitions);
            EXPECT_EQ(b.sortie->raison(), p.raison);
        }
        // SDL's output is only made for a fallback.
        EXPECT_EQ(b.sdlFaites, b.sdl->appels.empty() ? 0 : 1);
    }
}

// The two fakes are given different delays, 2.1 and 0.7, so the value returned tells which one is
// in use. It is 0 as long as neither plays, including while opening and after closing.
TEST(SortieAudioDeRepli, ReactiviteEtRetardSontCeuxDeLaSortieEnUsage)
{
    Banc b;
    b.pulse->reponse = SortieFactice::Reponse::refus;
    b.pulse->retard = 2.1;
    b.sdl->reponse = SortieFactice::Reponse::rien;
    b.sdl->retard = 0.7;
    struct Etape
    {
        const char* quoi;
        std::function<void(Banc&)> action;
        double retard;
        // The last `reactive` each output was told (none: never told, or never made).
        std::optional<bool> vifPulse;
        std::optional<bool> vifSdl;
    };
    // The steps share one bench and build on each other. SDL's output does not exist when
    // `reactive(true)` is called, so it must be told on being made. Once SDL plays, PulseAudio's
    // last value stays true even though the output is set to rest; it learns the false only when
    // it is opened again. From then on SDL is the one left with an old value.
    const Etape etapes[] = {
        {"vive avant d'ouvrir", [](Banc& b) { b.sortie->reactive(true); }, 0, true, std::nullopt},
        {"ouvrir", ouvrir, 0, true, std::nullopt},
        {"PulseAudio refuse : SDL, vif comme elle", tour, 0, true, true},
        {"SDL joue", sdlRepond(true), 0.7, true, true},
        {"au repos : SDL seul l'entend", [](Banc& b) { b.sortie->reactive(false); }, 0.7, true, false},
        {"fermer", fermer, 0, true, false},
        {"ouvrir : PulseAudio au repos comme la sortie",
         [](Banc& b) {
             // PulseAudio's answer is changed before reopening, so the next `tour` finds it
             // playing and the fallback is not used.
             b.pulse->reponse = SortieFactice::Reponse::joue;
             b.sortie->ouvrir();
         },
         0, false, false},
        {"PulseAudio joue", tour, 2.1, false, false},
        {"vive : PulseAudio seule l'entend", [](Banc& b) { b.sortie->reactive(true); }, 2.1, true, false},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.quoi);
        e.action(b);
        EXPECT_DOUBLE_EQ(b.sortie->retard(), e.retard);
        EXPECT_EQ(dernier(b.pulse->reactivites), e.vifPulse);
        EXPECT_EQ(dernier(b.sdl->reactivites), e.vifSdl);
    }
}

// -- Under the mixer ---------------------------------------------------------------------------------------------

namespace {

// The mixer is declared after the scheduler, so it is destroyed first. The base `Voies`, which the
// factory's lambdas point to, outlives both.
struct RepliSousLeMelangeur : testing::Test, Voies
{
    Fondation::PlanificateurManuel planificateur;
    std::unique_ptr<Melangeur> m;

    // The fakes' answers and `serveurDeclare` must be set before this call: its last line runs the
    // turns in which PulseAudio refuses and the fallback is decided. On return the outputs have
    // already answered.
    void demarrer()
    {
        m = std::make_unique<Melangeur>(Melangeur::Mode::tempsReel, 1, planificateur, fabrique());
        m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
        m->commencerSeance(1.0);
        planificateur.executerTours();
    }
};

} // namespace

TEST_F(RepliSousLeMelangeur, LeRepliQuiJoueNEstPasUnSilence)
{
    // Only PulseAudio's answer is set here; SDL plays by the fake's default.
    pulse->reponse = SortieFactice::Reponse::refus;
    demarrer();
    EXPECT_EQ(leSdl->etat(), Etat::joue);
    EXPECT_FALSE(m->muet());
    // Playing: nothing is asked again, whatever PulseAudio's output sees.
    laPulse->serveurApparu.emettre();
    // Time passes as well as turns, so a retry left pending would show as a second "ouvrir" in one
    // of the lists.
    planificateur.avancer(60);
    EXPECT_EQ(pulse->appels, Strings{"ouvrir"});
    EXPECT_EQ(sdl->appels, Strings{"ouvrir"});
    EXPECT_FALSE(m->muet());
}

TEST_F(RepliSousLeMelangeur, LesDeuxMuettesLeMelangeurRedemandeAPulseAudioDAbord)
{
    pulse->reponse = SortieFactice::Reponse::refus;
    sdl->reponse = SortieFactice::Reponse::refus;
    demarrer();
    EXPECT_TRUE(m->muet());
    EXPECT_EQ(m->raisonMuet(), std::string("PulseAudio : ") + refusPulse + " ; SDL : " + refusSdl);

    // The mixer's retry asks PulseAudio's output first; a server there now plays, and SDL's is left closed.
    pulse->reponse = SortieFactice::Reponse::joue;
    // Advancing by exactly the first retry delay triggers one new attempt. It starts over from
    // PulseAudio and closes SDL's output, although that one was mute, hence its "fermer".
    planificateur.avancer(Fondation::Relance::premierDelaiParDefaut);
    EXPECT_EQ(pulse->appels, (Strings{"ouvrir", "ouvrir"}));
    EXPECT_EQ(sdl->appels, (Strings{"ouvrir", "fermer"}));
    EXPECT_EQ(laPulse->etat(), Etat::joue);
    EXPECT_FALSE(m->muet());
}

TEST_F(RepliSousLeMelangeur, UnServeurDeclareQuiApparaitEstDemandeAussitot)
{
    pulse->reponse = SortieFactice::Reponse::refus;
    // Set before starting, because the refusal is handled inside `demarrer`. With a server
    // declared, SDL's factory is not called and the reason is PulseAudio's own text, without a
    // name in front.
    serveurDeclare = true;
    demarrer();
    EXPECT_TRUE(m->muet());
    EXPECT_EQ(m->raisonMuet(), refusPulse);
    EXPECT_EQ(sdlFaites, 0);

    // No wait for the retry: its socket appeared.
    pulse->reponse = SortieFactice::Reponse::joue;
    laPulse->serveurApparu.emettre();
    // Only turns are run and the clock is not advanced, so the second "ouvrir" can come only from
    // the server's appearance.
    planificateur.executerTours();
    EXPECT_EQ(pulse->appels, (Strings{"ouvrir", "ouvrir"}));
    EXPECT_FALSE(m->muet());
    EXPECT_EQ(sdlFaites, 0);
}
