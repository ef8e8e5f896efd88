/*
 * Drives the observer through a fake source, a hand-advanced scheduler and a settable clock, so
 * that timing is exact and no test really waits. Starting the observer starts its sources in order
 * and polls them at once, then once per interval; pushed or polled readings change its state, and
 * the resulting events go first to the quandEvenement receivers, then to the streams. Banc owns
 * these parts and records what is received. Tests queue a source's answers before the poll that
 * takes them, then advance time and compare events. Several handlers stop or restart the observer
 * from within a broadcast.
 */
#include "Signaux/Observateur.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/support/Impression.hpp"
#include "commun/TempsManuel.hpp"

#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Signaux {
namespace {

const FicheApp jeu{"org.exemple.Jeu", "Jeu"};
const FicheApp editeur{"org.exemple.Editeur", "Éditeur"};

// The durations that the tests count on are the first two: a listed application becomes a
// distraction after 3 s in front, and a return to work is told 2 s after it is left. Only
// org.exemple.Jeu is listed, so editeur is no distraction until a test adds it.
Reglages reglagesUsuels()
{
    return Reglages({"org.exemple.Jeu"}, 3, 2, 120, 120, 300, true, {"zidedevovozez"});
}

/// A source at the system's boundary: counts its starts, stops and polls, can push a reading from its start,
/// and serves queued poll answers (then the last one again).
class SourceFactice : public SourceDeSignaux
{
public:
    // With a null journal the calls are still counted but not logged; otherwise the journal must
    // outlive the source, which keeps the bare pointer.
    explicit SourceFactice(std::vector<std::string>* journal = nullptr, std::string nom = {})
        : journal_(journal), nom_(std::move(nom))
    {}

    void demarrer(Rappel rappel) override
    {
        ++demarrages;
        noter("demarrer");
        rappel_ = std::move(rappel);
        // Pushes synchronously, before demarrer returns, so a receiver can stop or restart the
        // observer while it is still going through its sources.
        for (const auto& releve : aPousserAuDemarrage)
            rappel_(releve);
    }
    void arreter() override
    {
        ++arrets;
        noter("arreter");
        // Deliberately keeps the callback: a careless source could still call it.
    }
    std::vector<Releve> releves() override
    {
        ++releves_;
        noter("releves");
        // The last answer stays in the queue and is given again at each later poll: with {A, B},
        // the polls get A, B, B. The front is copied before pop_front, which destroys it. An empty
        // queue yields no readings.
        if (reponses.size() > 1) {
            auto r = reponses.front();
            reponses.pop_front();
            return r;
        }
        return reponses.empty() ? std::vector<Releve>{} : reponses.front();
    }

    // Needs an earlier demarrer, which supplies the callback; still works after arreter, which
    // lets a test send a late reading.
    void pousser(const Releve& releve) { rappel_(releve); }

    int demarrages = 0;
    int arrets = 0;
    int releves_ = 0;
    std::vector<Releve> aPousserAuDemarrage;
    std::deque<std::vector<Releve>> reponses;

private:
    void noter(const std::string& quoi)
    {
        if (journal_) journal_->push_back(nom_ + "." + quoi);
    }
    std::vector<std::string>* journal_;
    std::string nom_;
    Rappel rappel_;
};

using Flux = Fondation::Flux<Evenement>;

// Must stay where it was built: the sources point at its journal and the recorder captures this.
struct Banc
{
    explicit Banc(std::size_t nombreDeSources = 2, double depart = 100)
        : temps(Essai::TempsManuel::dateParDefaut, depart)
    {
        for (std::size_t i = 0; i < nombreDeSources; ++i)
            sources.push_back(std::make_shared<SourceFactice>(&journal, "s" + std::to_string(i)));
    }
    Observateur& construire()
    {
        observateur = std::make_unique<Observateur>(
            reglagesUsuels(), std::vector<std::shared_ptr<SourceDeSignaux>>(sources.begin(), sources.end()),
            planificateur, temps.horloge);
        // Tests that assign enregistreur again replace this recorder, and recus then stays empty
        // unless their own handler fills it.
        enregistreur = observateur->quandEvenement.connecter([this](const Evenement& e) { recus.push_back(e); });
        return *observateur;
    }
    // Takes what is waiting now and returns when the stream has nothing more to give, ended or
    // not.
    std::vector<Evenement> vider(Flux& flux)
    {
        std::vector<Evenement> v;
        while (auto e = flux.suivant())
            v.push_back(*e);
        return v;
    }

    // Order matters: temps comes first because planificateur refers into it, and journal precedes
    // observateur because destroying a running observer stops its sources, which write to the
    // journal.
    Essai::TempsManuel temps;
    Fondation::PlanificateurManuel& planificateur = temps.planificateur;
    std::vector<std::string> journal;
    std::vector<std::shared_ptr<SourceFactice>> sources;
    std::unique_ptr<Observateur> observateur;
    Fondation::Connexion enregistreur;
    std::vector<Evenement> recus;
};

TEST(ObservateurTest, demarrerLanceLesSourcesDansLOrdreEtReleveAussitot)
{
    Banc banc;
    auto& observateur = banc.construire();
    EXPECT_FALSE(observateur.enMarche());

    observateur.demarrer();
    EXPECT_TRUE(observateur.enMarche());
    EXPECT_EQ(banc.journal, (std::vector<std::string>{"s0.demarrer", "s1.demarrer", "s0.releves", "s1.releves"}));

    // The first poll belongs to the start itself; the next is due a full second later, hence
    // nothing new at 0.999 s.
    banc.planificateur.avancer(0.999);
    EXPECT_EQ(banc.sources[0]->releves_, 1);
    banc.planificateur.avancer(0.001);
    EXPECT_EQ(banc.sources[0]->releves_, 2);
    EXPECT_EQ(banc.sources[1]->releves_, 2);
}

TEST(ObservateurTest, demarrerOuArreterDeuxFoisNeFaitRienDePlus)
{
    Banc banc;
    auto& observateur = banc.construire();
    observateur.arreter();
    EXPECT_EQ(banc.sources[0]->arrets, 0);

    observateur.demarrer();
    // A second timer would show below as 11 polls after five seconds instead of 6.
    observateur.demarrer();
    EXPECT_EQ(banc.sources[0]->demarrages, 1);
    EXPECT_EQ(banc.sources[0]->releves_, 1);
    banc.planificateur.avancer(5);
    EXPECT_EQ(banc.sources[0]->releves_, 6) << "one timer, one poll a second";

    observateur.arreter();
    observateur.arreter();
    EXPECT_FALSE(observateur.enMarche());
    EXPECT_EQ(banc.sources[0]->arrets, 1);
    EXPECT_EQ(banc.sources[1]->arrets, 1);
    banc.planificateur.avancer(10);
    EXPECT_EQ(banc.sources[0]->releves_, 6) << "no poll once stopped";

    observateur.demarrer();
    EXPECT_EQ(banc.sources[0]->demarrages, 2);
    banc.planificateur.avancer(3);
    EXPECT_EQ(banc.sources[0]->releves_, 10);
}

TEST(ObservateurTest, leGestionnairePasseAvantLesFluxEvenementParEvenement)
{
    Banc banc(1);
    banc.sources[0]->reponses = {{Releve::camera(true), Releve::verrouillage(true)}};
    auto& observateur = banc.construire();
    std::vector<std::string> ordre;
    banc.enregistreur = observateur.quandEvenement.connecter(
        [&](const Evenement& e) { ordre.push_back("gestionnaire " + e.description()); });
    auto flux1 = observateur.evenements();
    auto flux2 = observateur.evenements();
    // Empties the stream and keeps the last event. Were both events queued before the callbacks
    // ran, the first call would return "verrouillé" and the order below would not hold.
    auto dernier = [](Flux& f) {
        std::optional<Evenement> e;
        while (auto s = f.suivant())
            e = s;
        return e;
    };
    flux1.quandArrivee([&] { ordre.push_back("flux " + dernier(flux1).value().description()); });
    flux2.quandArrivee([&] { ordre.push_back("flux " + dernier(flux2).value().description()); });

    observateur.demarrer();
    EXPECT_EQ(ordre,
              (std::vector<std::string>{"gestionnaire caméra allumée", "flux caméra allumée", "flux caméra allumée",
                                        "gestionnaire verrouillé", "flux verrouillé", "flux verrouillé"}));
}

TEST(ObservateurTest, lesFluxRecoiventTousLesEvenementsEtFinissentALArret)
{
    Banc banc(1);
    banc.sources[0]->reponses = {{Releve::camera(true)}, {Releve::camera(false)}, {}};
    auto& observateur = banc.construire();
    auto avant = observateur.evenements();
    observateur.demarrer();
    auto pendant = observateur.evenements();
    banc.planificateur.avancer(1);
    observateur.arreter();

    // What waits can still be taken; then the stream is over.
    EXPECT_FALSE(avant.estTermine());
    EXPECT_EQ(banc.vider(avant), (std::vector<Evenement>{Evenement::cameraAllumee(), Evenement::cameraEteinte()}));
    EXPECT_TRUE(avant.estTermine());
    EXPECT_EQ(banc.vider(pendant), (std::vector<Evenement>{Evenement::cameraEteinte()}));
    EXPECT_TRUE(pendant.estTermine());

    // A stream obtained while stopped stays open and hears the next start.
    auto apres = observateur.evenements();
    // The camera was last seen off, so this reading is a change and makes an event at the next
    // start.
    banc.sources[0]->reponses = {{Releve::camera(true)}};
    banc.planificateur.avancer(5);
    EXPECT_FALSE(apres.estTermine());
    EXPECT_EQ(banc.vider(apres), std::vector<Evenement>{});
    observateur.demarrer();
    EXPECT_EQ(banc.vider(apres), (std::vector<Evenement>{Evenement::cameraAllumee()}));
    EXPECT_TRUE(avant.estTermine()) << "an ended stream stays ended";
    EXPECT_EQ(banc.recus.size(), 3u);
}

TEST(ObservateurTest, unAbonneQuiAnnuleNeRecoitPlusRienEtLesAutresContinuent)
{
    Banc banc(1);
    banc.sources[0]->reponses = {{Releve::camera(true), Releve::micro(true, {})}, {Releve::camera(false)}};
    auto& observateur = banc.construire();
    auto partant = observateur.evenements();
    auto restant = observateur.evenements();
    // Cancels from inside a broadcast, on the first event.
    partant.quandArrivee([&] { partant.annuler(); });

    observateur.demarrer();
    banc.planificateur.avancer(1);
    // The microphone event comes in the same poll, after the cancellation, and partant must not
    // get it.
    EXPECT_TRUE(partant.estTermine());
    EXPECT_FALSE(partant.suivant().has_value());
    EXPECT_EQ(banc.vider(restant), (std::vector<Evenement>{Evenement::cameraAllumee(), Evenement::microAllume(),
                                                           Evenement::cameraEteinte()}));

    // Dropping a stream's handle cancels it too.
    {
        auto ephemere = observateur.evenements();
    }
    banc.planificateur.avancer(1);
    EXPECT_FALSE(restant.estTermine());
}

TEST(ObservateurTest, unAbonneQuiPartNeResteNiDansLesAbonnesNiEnMemoire)
{
    Banc banc(1);
    auto& observateur = banc.construire();
    auto annule = observateur.evenements();
    std::optional<Flux> lache = observateur.evenements();
    auto reste = observateur.evenements();
    ASSERT_EQ(observateur.nombreDAbonnes(), 3u);

    annule.annuler();
    lache.reset();
    // A stream that leaves has its removal posted to the scheduler, so the count is right only
    // once the pending turns have run.
    banc.planificateur.executerTours();
    EXPECT_EQ(observateur.nombreDAbonnes(), 1u);

    // Subscribers that come and go, say one per opened panel, leave nothing behind.
    for (int i = 0; i < 50; ++i)
        auto passager = observateur.evenements();
    banc.planificateur.executerTours();
    EXPECT_EQ(observateur.nombreDAbonnes(), 1u);

    // A stop ends and lets go of every stream, and what the streams then post removes nothing new.
    observateur.demarrer();
    observateur.arreter();
    EXPECT_EQ(observateur.nombreDAbonnes(), 0u);
    // Registered before the turns run, so that a late removal left by the ended streams would be
    // caught taking the wrong subscriber.
    auto suivant = observateur.evenements();
    banc.planificateur.executerTours();
    EXPECT_EQ(observateur.nombreDAbonnes(), 1u) << "a stream obtained after the stop stays";
    EXPECT_TRUE(reste.estTermine());
}

TEST(ObservateurTest, unGestionnaireQuiArreteLObservateurArreteTout)
{
    Banc banc(2);
    banc.sources[0]->reponses = {{Releve::camera(true), Releve::micro(true, {})}};
    auto& observateur = banc.construire();
    auto flux = observateur.evenements();
    std::vector<Evenement> vus;
    banc.enregistreur = observateur.quandEvenement.connecter([&](const Evenement& e) {
        vus.push_back(e);
        observateur.arreter();
    });

    observateur.demarrer();
    EXPECT_FALSE(observateur.enMarche());
    EXPECT_EQ(vus, std::vector<Evenement>{Evenement::cameraAllumee()});
    EXPECT_EQ(banc.sources[0]->arrets, 1);
    EXPECT_EQ(banc.sources[1]->arrets, 1);
    // The poll stops with the observer: the microphone reading is not analysed, the second source not polled.
    EXPECT_FALSE(observateur.etat().micro);
    EXPECT_EQ(banc.sources[1]->releves_, 0);
    // Ended without being drained, so the camera event never reached it: the receiver runs before
    // the streams, and its stop closed the stream first.
    EXPECT_TRUE(flux.estTermine());

    banc.planificateur.avancer(10);
    EXPECT_EQ(banc.sources[0]->releves_, 1) << "no timer left behind";
}

TEST(ObservateurTest, unArretPendantLeDemarrageNeLaisseNiSourceNiMinuterie)
{
    Banc banc(2);
    // The reading arrives while source 0 is starting, so the stop takes place inside demarrer,
    // before source 1 has had its turn.
    banc.sources[0]->aPousserAuDemarrage = {Releve::verrouillage(true)};
    auto& observateur = banc.construire();
    banc.enregistreur = observateur.quandEvenement.connecter([&](const Evenement&) { observateur.arreter(); });

    observateur.demarrer();
    EXPECT_FALSE(observateur.enMarche());
    // After the push, demarrer must notice the stop: it goes on neither to the next source nor to
    // the first poll.
    EXPECT_EQ(banc.sources[1]->demarrages, 0);
    EXPECT_EQ(banc.sources[0]->releves_, 0);
    banc.planificateur.avancer(10);
    EXPECT_EQ(banc.sources[0]->releves_, 0);

    // And a handler that restarts the observer at once leaves exactly one running observer.
    int arretsRestants = 1;
    banc.enregistreur = observateur.quandEvenement.connecter([&](const Evenement&) {
        if (arretsRestants-- > 0) {
            observateur.arreter();
            observateur.demarrer();
        }
    });
    // The first part left the state locked, so unlocking is a change and fires the handler. Source
    // 0 pushes the same reading in the nested start, where it changes nothing.
    banc.sources[0]->aPousserAuDemarrage = {Releve::verrouillage(false)};
    observateur.demarrer();
    EXPECT_TRUE(observateur.enMarche());
    // The nested demarrer starts source 1; the outer one, on resuming, must not start it a second
    // time.
    EXPECT_EQ(banc.sources[1]->demarrages, 1);
    banc.planificateur.avancer(2);
    EXPECT_EQ(banc.sources[1]->releves_, 3) << "one poll at start, one per second";
}

TEST(ObservateurTest, uneAppPousseeAuDemarrageDevientDistractionAuReleveDeTroisSecondes)
{
    Banc banc(2, 100);
    banc.sources[0]->aPousserAuDemarrage = {Releve::premierPlan(jeu)};
    banc.sources[1]->reponses = {{Releve::inactivite(1)}};
    auto& observateur = banc.construire();
    std::vector<double> instants;
    // Takes the place of construire's recorder, so it fills recus itself; with both connected,
    // each event would be there twice.
    banc.enregistreur = observateur.quandEvenement.connecter([&](const Evenement& e) {
        banc.recus.push_back(e);
        instants.push_back(banc.temps.monotone());
    });

    observateur.demarrer();
    // Polls at 101 and 102 find the application in front for 1 s and 2 s, short of the 3 s needed.
    banc.planificateur.avancer(2);
    EXPECT_TRUE(banc.recus.empty());
    banc.planificateur.avancer(1);
    EXPECT_EQ(banc.recus, std::vector<Evenement>{Evenement::distraction(jeu)});
    EXPECT_EQ(instants, std::vector<double>{103});

    banc.planificateur.avancer(7);
    banc.sources[0]->pousser(Releve::premierPlan(editeur));
    EXPECT_EQ(observateur.etat().appAuPremierPlan, editeur);
    banc.planificateur.avancer(2);
    // The 10 s run from 100, when the game came to the front, to 110, when it was left; neither
    // the 3 s before the distraction was told nor the 2 s before the return changes that.
    EXPECT_EQ(banc.recus.back(), Evenement::retourAuTravail(10));
    EXPECT_EQ(instants.back(), 112);
}

TEST(ObservateurTest, lHorlogeInjecteeDateChaqueReleve)
{
    // The clock moves apart from the scheduler's time: readings are dated by the clock alone.
    Fondation::PlanificateurManuel planificateur;
    auto source = std::make_shared<SourceFactice>();
    auto horloge = std::make_shared<Fondation::HorlogeReglable>(Essai::TempsManuel::dateParDefaut, 1000);
    Observateur observateur(reglagesUsuels(), {source}, planificateur, horloge);
    std::vector<Evenement> recus;
    const auto connexion = observateur.quandEvenement.connecter([&](const Evenement& e) { recus.push_back(e); });
    observateur.demarrer();
    source->pousser(Releve::premierPlan(jeu));
    // By the clock, the application has been in front for 2.875 s at the first poll and 3 s at the
    // second, while the scheduler has moved only 1 s and 2 s. Both fractions are exact in binary,
    // so no rounding blurs the threshold.
    horloge->avancer(2.875);
    planificateur.avancer(1);
    EXPECT_TRUE(recus.empty());
    horloge->avancer(0.125);
    planificateur.avancer(1);
    EXPECT_EQ(recus, std::vector<Evenement>{Evenement::distraction(jeu)});
}

TEST(ObservateurTest, unRedemarrageJugeAFraisLAppDevantEtGardeLesAutresSignaux)
{
    Banc banc(1);
    banc.sources[0]->aPousserAuDemarrage = {Releve::premierPlan(jeu)};
    banc.sources[0]->reponses = {{Releve::camera(true)}};
    auto& observateur = banc.construire();
    observateur.demarrer();
    banc.planificateur.avancer(3);
    observateur.arreter();
    ASSERT_EQ(banc.recus, (std::vector<Evenement>{Evenement::cameraAllumee(), Evenement::distraction(jeu)}));

    // A source that still pushes once stopped is not heard.
    banc.sources[0]->pousser(Releve::verrouillage(true));
    EXPECT_FALSE(observateur.etat().verrouille);

    // Changed while stopped: nothing is told, and the next start runs with it.
    observateur.modifierReglages([](Reglages& r) { r.tolerance = 30; });
    EXPECT_EQ(observateur.reglages().tolerance, 30);
    // Longer than the new 30 s tolerance, so time counted from the first start would bring a
    // distraction at the first poll.
    banc.planificateur.avancer(60);
    banc.recus.clear();
    observateur.demarrer();
    // The same application in front, a distraction left running by the stop: a new distraction all the same,
    // counted from this start. The camera, still on, is not told again.
    EXPECT_EQ(observateur.etat().appAuPremierPlan, jeu);
    EXPECT_EQ(observateur.etat().distraction, std::nullopt);
    EXPECT_TRUE(observateur.etat().camera);
    banc.planificateur.avancer(29);
    EXPECT_TRUE(banc.recus.empty());
    banc.planificateur.avancer(1);
    EXPECT_EQ(banc.recus, std::vector<Evenement>{Evenement::distraction(jeu)});
}

TEST(ObservateurTest, uneListeChangeeEnMarcheJugeAussitotLAppDevant)
{
    Banc banc(1);
    auto& observateur = banc.construire();
    observateur.demarrer();
    Flux flux = observateur.evenements();
    banc.sources[0]->pousser(Releve::premierPlan(editeur));
    // Ten seconds in front while unlisted must not count: the 3 s start when the identifier is
    // added.
    banc.planificateur.avancer(10);

    // Listed while in front: a candidate from the change.
    observateur.modifierReglages([](Reglages& r) { r.appsDistrayantes.insert("org.exemple.Editeur"); });
    banc.planificateur.avancer(2);
    EXPECT_TRUE(banc.recus.empty());
    banc.planificateur.avancer(1);
    EXPECT_EQ(banc.recus, std::vector<Evenement>{Evenement::distraction(editeur)});

    // Taken off the list while in front: the distraction is left, and the return told after its tolerance.
    banc.recus.clear();
    observateur.changerReglages(reglagesUsuels());
    banc.planificateur.avancer(2);
    // 3 s from the change that listed the editor to the one that unlisted it; the 2 s wait is left
    // out.
    EXPECT_EQ(banc.recus, std::vector<Evenement>{Evenement::retourAuTravail(3)});

    // What arises at once from the change is broadcast at once, to the receivers and the streams alike.
    banc.sources[0]->pousser(Releve::premierPlan(jeu));
    banc.planificateur.avancer(3);
    banc.sources[0]->pousser(Releve::premierPlan(editeur));
    banc.recus.clear();
    // The capitals still match editeur's identifier. The game was already a distraction and its 2
    // s return delay has not run out, so the newly listed application takes over in this very
    // call, without another 3 s or a poll.
    observateur.modifierReglages([](Reglages& r) { r.appsDistrayantes.insert("ORG.EXEMPLE.EDITEUR"); });
    EXPECT_EQ(banc.recus, std::vector<Evenement>{Evenement::distraction(editeur)});
    EXPECT_EQ(banc.vider(flux).back(), Evenement::distraction(editeur));

    // Stopped, a change tells nothing.
    observateur.arreter();
    banc.recus.clear();
    observateur.changerReglages(reglagesUsuels());
    EXPECT_TRUE(banc.recus.empty());
}

TEST(ObservateurTest, unePeriodeQuiNEstPasPositiveRetombeSurUneSeconde)
{
    // NaN is in the list because it fails every ordered comparison: a check such as intervalle <=
    // 0 would let it through.
    for (double intervalle : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(intervalle);
        Fondation::PlanificateurManuel planificateur;
        auto source = std::make_shared<SourceFactice>();
        Observateur observateur(reglagesUsuels(), {source}, planificateur,
                                std::make_shared<Fondation::HorlogeReglable>(Essai::TempsManuel::dateParDefaut),
                                intervalle);
        EXPECT_EQ(observateur.intervalle(), 1.0);
        observateur.demarrer();
        planificateur.avancer(3);
        EXPECT_EQ(source->releves_, 4);
    }
}

TEST(ObservateurTest, unFluxSurvitASonObservateur)
{
    Essai::TempsManuel temps;
    Fondation::PlanificateurManuel& planificateur = temps.planificateur;
    auto source = std::make_shared<SourceFactice>();
    source->reponses = {{Releve::camera(true)}};
    std::optional<Flux> jamaisDemarre, flux;
    {
        Observateur arrete(reglagesUsuels(), {source}, planificateur, temps.horloge);
        jamaisDemarre = arrete.evenements();
    }
    EXPECT_TRUE(jamaisDemarre->estTermine());
    {
        Observateur observateur(reglagesUsuels(), {source}, planificateur, temps.horloge);
        flux = observateur.evenements();
        observateur.demarrer();
    }
    // Both observers used this source, and the count is 1 because the first was never started and
    // so had nothing to stop.
    EXPECT_EQ(source->arrets, 1) << "a running observer stops its sources when it goes";
    // The event queued before the observer went is still delivered; only then is the stream over.
    EXPECT_EQ(flux->suivant(), Evenement::cameraAllumee());
    EXPECT_TRUE(flux->estTermine());

    // No timer is left behind, and dropping the streams now posts nothing for the dead observer.
    planificateur.avancer(5);
    EXPECT_EQ(source->releves_, 1);
    jamaisDemarre.reset();
    flux.reset();
    planificateur.executerTours();
    EXPECT_EQ(planificateur.nombreEnAttente(), 0u);
}

} // namespace
} // namespace Signaux
