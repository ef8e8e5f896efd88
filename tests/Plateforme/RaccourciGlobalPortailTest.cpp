// Control-Alt-P through the Global Shortcuts portal played on a private bus, and the desktop's choice between the
// portal and the X server's grab.

#include "Plateforme/RaccourciGlobalPortail.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Plateforme/RaccourciGlobalDuBureau.hpp"
#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

using Plateforme::RaccourciGlobal;
using Plateforme::RaccourciGlobalDuBureau;
using Plateforme::RaccourciGlobalPortail;
using Etat = RaccourciGlobal::Inscription::Etat;
using Voie = RaccourciGlobal::Inscription::Voie;
using Cause = RaccourciGlobal::Inscription::Cause;
using Comportement = Essai::BureauFactice::PortailRaccourcis;

namespace {

// The bus starts in SetUp(), but the shortcut is made only by inscrire(), so a test can first
// decide which portal, if any, the desktop offers.
class RaccourciGlobalPortailTest : public Essai::BureauDeTest
{
protected:
    void SetUp() override { demarrerBus(QStringLiteral("raccourci-portail")); }

    void TearDown() override
    {
        // The shortcut was built on connexion_, so it is destroyed before the base class takes
        // down what it set up.
        raccourci_.reset();
        Essai::BureauDeTest::TearDown();
    }

    /// Asks for the shortcut and waits for the desktop's answer.
    RaccourciGlobal::Inscription inscrire()
    {
        // Each call starts from a new shortcut and an empty list of changes, while presses_ keeps
        // counting across calls.
        raccourci_ = std::make_unique<RaccourciGlobalPortail>(connexion_, planificateur_);
        raccourci_->definirAction([this] { ++presses_; });
        changements_.clear();
        // Connected before the request so that no answer can be missed.
        ecoute_ = raccourci_->inscriptionChangee.connecter(
            [this](const RaccourciGlobal::Inscription& inscription) { changements_.push_back(inscription); });
        const auto enCours = raccourci_->inscrire();
        // The first result is only a waiting state; the desktop's real answer arrives through
        // inscriptionChangee once the loop turns.
        EXPECT_EQ(enCours.etat, Etat::enAttente);
        EXPECT_EQ(raccourci_->inscrire(), enCours) << "une seconde demande n'en fait pas une autre";
        EXPECT_TRUE(Essai::attendreQue([&] { return !changements_.empty(); }));
        // An ASSERT cannot be used in a function that returns a value, so a missing answer gives
        // back the waiting state rather than reading the back of an empty vector. The callers'
        // checks on the state then fail.
        return changements_.empty() ? enCours : changements_.back();
    }

    // Retry delays pass only when a test calls avancer(), so waits of seconds or minutes cost no
    // real time. The limit on a call to the portal is separate and runs in real time.
    Fondation::PlanificateurManuel planificateur_;
    std::unique_ptr<RaccourciGlobalPortail> raccourci_;
    Fondation::Connexion ecoute_;
    std::vector<RaccourciGlobal::Inscription> changements_;
    int presses_ = 0;
};

TEST_F(RaccourciGlobalPortailTest, CeQueRepondLeBureauSelonSaFacon)
{
    struct Cas
    {
        const char* nom;
        // With nullopt nothing is offered. Nothing in the loop withdraws a portal either, so the
        // case without one has to stay first: after another case, the earlier portal would still
        // be on the bus.
        std::optional<Comportement> portail;
        Etat attendu;
        Cause cause;
        // The exact calls expected, in order. A missing BindShortcuts counts as much as a present
        // one: when the session already comes with its keys, a further request would be an error.
        std::vector<std::string> appels;
    };
    const Cas cas[] = {
        {"pas de portail", std::nullopt, Etat::sansService, Cause::bureauSansRaccourcisGlobaux, {}},
        {"Plasma 5.27 : les touches dès l'ouverture, rien d'autre à demander",
         Comportement::touchesALOuverture,
         Etat::inscrite,
         Cause::aucune,
         {"CreateSession"}},
        {"les touches à la liaison",
         Comportement::touchesALaLiaison,
         Etat::inscrite,
         Cause::aucune,
         {"CreateSession", "BindShortcuts"}},
        {"liaison sans touches",
         Comportement::sansTouches,
         Etat::refusee,
         Cause::sansTouches,
         {"CreateSession", "BindShortcuts"}},
        {"l'utilisateur refuse",
         Comportement::refus,
         Etat::refusee,
         Cause::demandeRefusee,
         {"CreateSession", "BindShortcuts"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.portail) {
            ASSERT_TRUE(bureau_->offrirPortailRaccourcis(*c.portail));
        }
        const auto inscription = inscrire();
        EXPECT_EQ(inscription.etat, c.attendu) << inscription.message();
        EXPECT_EQ(inscription.cause, c.cause) << inscription.message();
        // Taking the calls also empties the record, so each case sees only its own.
        EXPECT_EQ(bureau_->prendreAppelsPortail(), c.appels);
        if (c.attendu == Etat::inscrite) {
            EXPECT_EQ(inscription.voie, Voie::portail);
            EXPECT_EQ(inscription.touches, "Ctrl+Alt+P");
            EXPECT_TRUE(inscription.message().empty());
        } else {
            EXPECT_EQ(inscription.voie, Voie::aucune);
            EXPECT_EQ(inscription.message(),
                      "Raccourci Ctrl+Alt+P indisponible : " + RaccourciGlobal::texte(c.cause) + ".");
        }
        // A live shortcut asks a portal as soon as one appears, so one left over from this case
        // would call the next case's portal and add to its calls.
        raccourci_.reset();
    }
}

TEST_F(RaccourciGlobalPortailTest, UneActivationOuvreUneFoisMemeTenueEtSeulementPourNotreSession)
{
    ASSERT_TRUE(bureau_->offrirPortailRaccourcis(Comportement::touchesALOuverture));
    ASSERT_TRUE(inscrire().estInscrite());
    // Activations carry the session they belong to, so the test needs the handle the portal gave
    // out during the registration.
    const QString session = bureau_->sessionPortail();
    ASSERT_FALSE(session.isEmpty());

    bureau_->activerRaccourci(session, QStringLiteral("carnet"));
    // The first press is waited for alone, so that the ones sent next are known to arrive while
    // the key is already held.
    ASSERT_TRUE(Essai::attendreQue([&] { return presses_ == 1; }));
    // Held down: the desktop repeats it until the release.
    bureau_->activerRaccourci(session, QStringLiteral("carnet"));
    bureau_->activerRaccourci(session, QStringLiteral("carnet"));
    // Another session's shortcut, another shortcut of ours.
    bureau_->activerRaccourci(session + QStringLiteral("_autre"), QStringLiteral("carnet"));
    bureau_->activerRaccourci(session, QStringLiteral("autre"));
    // Signals cross the bus asynchronously; the loop has to turn for a while before the absence of
    // a press means anything. Five activations have been sent by now and only the first may count.
    Essai::tourner(0.1);
    EXPECT_EQ(presses_, 1);

    // The false marks a release. It rearms the shortcut, so the same activation that was ignored
    // while held now counts as the second press.
    bureau_->activerRaccourci(session, QStringLiteral("carnet"), false);
    bureau_->activerRaccourci(session, QStringLiteral("carnet"));
    EXPECT_TRUE(Essai::attendreQue([&] { return presses_ == 2; })) << "relâché puis pressé : une autre fois";
}

TEST_F(RaccourciGlobalPortailTest, LesTouchesChoisiesPlusTardDansLesReglagesDuBureauSontSuivies)
{
    // A refusal for lack of keys is not final: the session stays open and listens for keys
    // assigned later.
    ASSERT_TRUE(bureau_->offrirPortailRaccourcis(Comportement::sansTouches));
    ASSERT_EQ(inscrire().etat, Etat::refusee);
    bureau_->changerTouchesPortail(QStringLiteral("Meta+N"));
    // The list has at least one entry here: had no answer come, inscrire() would have returned the
    // waiting state and the ASSERT above would have ended the test.
    ASSERT_TRUE(Essai::attendreQue([&] { return changements_.back().estInscrite(); }));
    // The keys reported are the ones the user chose, not the Ctrl+Alt+P that was suggested.
    EXPECT_EQ(changements_.back().touches, "Meta+N");
    // Taking the keys away brings back the refused state, without the portal having left the bus.
    bureau_->changerTouchesPortail({});
    ASSERT_TRUE(Essai::attendreQue([&] { return changements_.back().etat == Etat::refusee; }));
}

TEST_F(RaccourciGlobalPortailTest, UnPortailQuiArriveSArreteOuRevientEstRedemandeDesQuIlEstLa)
{
    const QString portail = QStringLiteral("org.freedesktop.portal.Desktop");
    ASSERT_EQ(inscrire().etat, Etat::sansService);
    // The missing portal is noticed without calling it, so no call is recorded.
    EXPECT_TRUE(bureau_->prendreAppelsPortail().empty());

    // The portal starts after us: asked at once.
    ASSERT_TRUE(bureau_->offrirPortailRaccourcis(Comportement::touchesALOuverture));
    ASSERT_TRUE(Essai::attendreQue([&] { return changements_.back().estInscrite(); }));
    EXPECT_EQ(bureau_->prendreAppelsPortail(), std::vector<std::string>{"CreateSession"});

    // It quits, its session and our keys with it.
    ASSERT_TRUE(bureau_->retirer(portail));
    // A portal that stops after granting the keys is reported as missing, not as a refusal, which
    // is what lets it be asked again when it returns.
    ASSERT_TRUE(Essai::attendreQue([&] { return changements_.back().etat == Etat::sansService; }));
    EXPECT_EQ(changements_.back().message(),
              "Raccourci Ctrl+Alt+P indisponible : le portail des raccourcis globaux s'est arrêté.");
    Essai::tourner(0.1);
    EXPECT_TRUE(bureau_->prendreAppelsPortail().empty()) << "nothing asked of an empty name";

    // Back: a new session, and the keys work again.
    ASSERT_TRUE(bureau_->rendre(portail));
    ASSERT_TRUE(Essai::attendreQue([&] { return changements_.back().estInscrite(); }));
    EXPECT_EQ(bureau_->prendreAppelsPortail(), std::vector<std::string>{"CreateSession"});
    // The handle is read again because the restarted portal opened a new session; an activation
    // for the old one would be ignored.
    bureau_->activerRaccourci(bureau_->sessionPortail(), QStringLiteral("carnet"));
    EXPECT_TRUE(Essai::attendreQue([&] { return presses_ == 1; }));

    // Declined by the user, it is not asked again when it restarts: the user is not asked twice.
    ASSERT_TRUE(bureau_->offrirPortailRaccourcis(Comportement::refus));
    ASSERT_TRUE(bureau_->retirer(portail));
    ASSERT_TRUE(bureau_->rendre(portail));
    ASSERT_TRUE(Essai::attendreQue([&] { return changements_.back().etat == Etat::refusee; }));
    // Discards the calls of the declined request, so that the check below sees only what follows
    // the second restart.
    bureau_->prendreAppelsPortail();
    ASSERT_TRUE(bureau_->retirer(portail));
    ASSERT_TRUE(bureau_->rendre(portail));
    // Ten minutes on the manual clock, far beyond the 5 s retry wait of a silent portal, so a
    // retry planned after the refusal would have come due.
    planificateur_.avancer(600);
    Essai::tourner(0.2);
    EXPECT_TRUE(bureau_->prendreAppelsPortail().empty());
    EXPECT_EQ(changements_.back().etat, Etat::refusee);
}

TEST_F(RaccourciGlobalPortailTest, UnPortailQuiNeRepondPasEstRedemandeApresLAttente)
{
    ASSERT_TRUE(bureau_->offrirPortailRaccourcis(Comportement::muet));
    // Built here rather than through inscrire() to set a 200 ms limit on calls, so that the
    // portal's silence is noticed quickly.
    RaccourciGlobalPortail raccourci(connexion_, planificateur_, QStringLiteral("zidedevovozez"),
                                     std::chrono::milliseconds(200));
    std::vector<RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci.inscriptionChangee.connecter(
        [&](const RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
    ASSERT_EQ(raccourci.inscrire().etat, Etat::enAttente);
    ASSERT_TRUE(Essai::attendreQue([&] { return !changements.empty(); }));
    EXPECT_EQ(changements.back().message(),
              "Raccourci Ctrl+Alt+P indisponible : le portail des raccourcis globaux ne répond pas.");
    // Real time passes here, more than twice the call limit, while the manual clock stands still;
    // a second call would mean a retry made without waiting.
    Essai::tourner(0.5);
    EXPECT_EQ(bureau_->prendreAppelsPortail(), std::vector<std::string>{"CreateSession"}) << "not asked again at once";

    // It answers again: asked after 5 s, then after 10 s had it stayed silent.
    ASSERT_TRUE(bureau_->offrirPortailRaccourcis(Comportement::touchesALOuverture));
    // Stops just short of the 5 s wait, then turns the loop so that a call sent too early would
    // have reached the portal.
    planificateur_.avancer(4.9);
    Essai::tourner(0.1);
    EXPECT_TRUE(bureau_->prendreAppelsPortail().empty());
    // 4.9 + 0.1 reaches the 5 s, and the single retry finds a portal that now answers.
    planificateur_.avancer(0.1);
    ASSERT_TRUE(Essai::attendreQue([&] { return changements.back().estInscrite(); }));
    EXPECT_EQ(bureau_->prendreAppelsPortail(), std::vector<std::string>{"CreateSession"});
}

/// A desktop whose bus starts the portal on demand, as a desktop still coming up does at login: the bus runs the
/// portal's program (`execution`), and the portal (the test's) is there when the test offers it.
class PortailADemarrer : public RaccourciGlobalPortailTest
{
protected:
    // Left empty because the bus must not start yet: the service file has to be written first, and
    // demarrerBusAvecPortail() then starts the bus with its folder.
    void SetUp() override {}

    /// The bus, knowing the portal's program; false when the test is skipped.
    bool demarrerBusAvecPortail(const std::string& execution)
    {
        // A D-Bus activation file: when a message or a start request targets this name and nobody
        // owns it, the bus runs the Exec line and waits for the name to be taken.
        Essai::ecrire(services_ / "org.freedesktop.portal.Desktop.service",
                      "[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=" + execution + "\n");
        demarrerBus(QStringLiteral("raccourci-portail-a-demarrer"), services_.chemin());
        return !IsSkipped() && !HasFatalFailure();
    }

    // A member, so the folder outlives TearDown() and remains in place while the bus is running.
    // It also holds the mark file of the slow portal.
    Essai::DossierTemporaire services_;
};

TEST_F(PortailADemarrer, LePortailPlusLentADemarrerQuUnAppelEstAttenduPuisDonneLesTouches)
{
    // The bus has started the portal's program when it writes its mark; the program ends when the mark is taken
    // away (in 30 s at most).
    const auto marque = services_ / "lance";
    // The script never takes the portal's name itself; 300 turns of 0.1 s only keep it running.
    // The name is taken by bureau_ in this process, at the moment the test chooses.
    ASSERT_TRUE(demarrerBusAvecPortail("/bin/sh -c 'touch " + marque.string() + "; for i in $(seq 300); do [ -e " +
                                       marque.string() + " ] || exit 0; sleep 0.1; done'"));
    const std::chrono::milliseconds delaiDAppel{500};
    RaccourciGlobalPortail raccourci(connexion_, planificateur_, QStringLiteral("zidedevovozez"), delaiDAppel);
    std::vector<RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci.inscriptionChangee.connecter(
        [&](const RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
    ASSERT_EQ(raccourci.inscrire().etat, Etat::enAttente);
    // The mark shows that registering was enough to make the bus start the program. Without this
    // wait, the slow start measured next might not have begun.
    ASSERT_TRUE(Essai::attendreQue([&] { return std::filesystem::exists(marque); }, 10))
        << "le bus n'a pas lancé le programme du portail";
    // The portal comes well after a call to it would have gone unanswered.
    Essai::tourner(3 * std::chrono::duration<double>(delaiDAppel).count());
    // The message after the check is evaluated only on failure, when the list is not empty, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(changements.empty()) << changements.front().message();
    // The name is taken before the mark is removed, so there is no moment when the program has
    // ended and nobody owns the name.
    ASSERT_TRUE(bureau_->offrirPortailRaccourcis(Comportement::touchesALOuverture));
    std::filesystem::remove(marque);
    ASSERT_TRUE(Essai::attendreQue([&] { return !changements.empty(); })) << "le portail lancé n'a pas été appelé";
    // The whole list is compared: the grant must be the only change, with no passing failure
    // announced during the slow start.
    EXPECT_EQ(changements,
              (std::vector<RaccourciGlobal::Inscription>{{Etat::inscrite, {}, Voie::portail, "Ctrl+Alt+P"}}));
    EXPECT_EQ(bureau_->prendreAppelsPortail(), std::vector<std::string>{"CreateSession"});
}

TEST_F(PortailADemarrer, UnPortailQuiNeDemarrePasEstDitSansAttendre)
{
    // This program ends at once with a failure and never takes the name, so the bus can report the
    // failed start without the shortcut waiting for a time limit.
    ASSERT_TRUE(demarrerBusAvecPortail("/bin/false"));
    RaccourciGlobalPortail raccourci(connexion_, planificateur_);
    std::vector<RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci.inscriptionChangee.connecter(
        [&](const RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
    ASSERT_EQ(raccourci.inscrire().etat, Etat::enAttente);
    ASSERT_TRUE(Essai::attendreQue([&] { return !changements.empty(); }, 10));
    // A failed start counts as a missing service, with its own message, distinct from a portal
    // that stopped or one that does not answer.
    EXPECT_EQ(changements.back().etat, Etat::sansService);
    EXPECT_EQ(changements.back().message(),
              "Raccourci Ctrl+Alt+P indisponible : le portail des raccourcis globaux n'a pas démarré.");
}

/// A stand-in for a way of taking the key.
class RaccourciFactice final : public RaccourciGlobal
{
public:
    // The given answer is returned by inscrire() immediately, and stays the answer until
    // repondre() replaces it.
    explicit RaccourciFactice(Inscription reponse) : reponse_(std::move(reponse)) {}
    void definirAction(std::function<void()> action) override { action_ = std::move(action); }
    Inscription inscrire() override { return reponse_; }
    void repondre(Inscription inscription)
    {
        // Stored before the signal goes out, so a listener that asks again from inside it gets the
        // new answer.
        reponse_ = inscription;
        inscriptionChangee.emettre(inscription);
    }
    // An empty std::function throws when called, so this also requires that definirAction() has
    // reached this object.
    void presser() { action_(); }

private:
    Inscription reponse_;
    std::function<void()> action_;
};

// The grab as a first choice carries no cause; as a fallback it carries the reason the service
// gave no keys, which is how the tests tell the two apart.
const RaccourciGlobal::Inscription parX11{Etat::inscrite, {}, Voie::x11, "Ctrl+Alt+P"};
const RaccourciGlobal::Inscription parPortail{Etat::inscrite, {}, Voie::portail, "Ctrl+Alt+P"};
const RaccourciGlobal::Inscription enAttente{Etat::enAttente, {}, Voie::aucune, {}};
// A missing service and a refusal both lead to the X server's grab; they differ in the cause that
// the fallback then reports.
const RaccourciGlobal::Inscription sansService{Etat::sansService, Cause::bureauSansRaccourcisGlobaux, Voie::aucune, {}};
const RaccourciGlobal::Inscription refus{Etat::refusee, Cause::demandeRefusee, Voie::aucune, {}};

/// The X server's grab standing in for the desktop's service, which gave no keys for `cause`.
RaccourciGlobal::Inscription parX11Faute(Cause cause)
{
    // The state stays registered and the keys stay the same: only the cause changes, and it is
    // what turns the message into a warning that the keys work only in front of X11 windows.
    auto inscription = parX11;
    inscription.cause = cause;
    return inscription;
}

TEST(RaccourciGlobalDuBureau, LeServiceDuBureauDAbordLeServeurXQuandIlManqueOuNeDonneRien)
{
    struct Cas
    {
        const char* nom;
        bool service;
        RaccourciGlobal::Inscription reponseService;
        // When present, the service first says it is waiting and gives this answer later through
        // its signal; otherwise its first answer settles the matter.
        std::optional<RaccourciGlobal::Inscription> reponseTardive;
        RaccourciGlobal::Inscription attendue;
        bool x11Fabrique;
    };
    const Cas cas[] = {
        {"session X11 : le serveur X", false, {}, std::nullopt, parX11, true},
        {"le portail donne les touches aussitôt", true, parPortail, std::nullopt, parPortail, false},
        {"pas de portail : repli sur le serveur X, qui dit pourquoi", true, sansService, std::nullopt,
         parX11Faute(Cause::bureauSansRaccourcisGlobaux), true},
        {"le portail répond plus tard", true, enAttente, parPortail, parPortail, false},
        {"le portail refuse plus tard", true, enAttente, refus, parX11Faute(Cause::demandeRefusee), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        RaccourciFactice* service = nullptr;
        std::unique_ptr<RaccourciGlobal> proprietaire;
        if (c.service) {
            // Without a service the owner stays null, and that is how the tested object is told to
            // go straight to the X server.
            proprietaire = std::make_unique<RaccourciFactice>(c.reponseService);
            service = static_cast<RaccourciFactice*>(proprietaire.get());
        }
        RaccourciFactice* x11 = nullptr;
        // The factory runs only if the grab is needed, so x11 stays null as long as the service
        // suffices; the check on x11Fabrique rests on this.
        RaccourciGlobalDuBureau raccourci(std::move(proprietaire), [&] {
            auto fabrique = std::make_unique<RaccourciFactice>(parX11);
            x11 = fabrique.get();
            return fabrique;
        });
        int presses = 0;
        raccourci.definirAction([&] { ++presses; });
        std::vector<RaccourciGlobal::Inscription> changements;
        auto ecoute = raccourci.inscriptionChangee.connecter(
            [&](const RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
        const auto premiere = raccourci.inscrire();
        if (c.reponseTardive) {
            EXPECT_EQ(premiere, enAttente);
            service->repondre(*c.reponseTardive);
            // One late answer gives exactly one change, already in its final form: after a
            // refusal, the grab with its cause, with no refused state announced in between.
            EXPECT_EQ(changements, std::vector<RaccourciGlobal::Inscription>{c.attendue});
        } else {
            EXPECT_EQ(premiere, c.attendue);
        }
        EXPECT_EQ(raccourci.etat()(), c.attendue);
        EXPECT_EQ(x11 != nullptr, c.x11Fabrique) << "la prise du serveur X seulement en repli";
        // The action reaches whichever way took the key.
        if (x11) x11->presser();
        if (service && !x11) service->presser();
        EXPECT_EQ(presses, 1);
    }
}

TEST(RaccourciGlobalDuBureau, LePortailQuiAccordeRendLaPriseDuServeurXEtQuiSArreteLaFaitReprendre)
{
    auto proprietaire = std::make_unique<RaccourciFactice>(sansService);
    auto* service = proprietaire.get();
    // Declared before the tested object because the witness writes to it in its destructor; locals
    // are destroyed in reverse order, so the flag is still there at that point.
    bool x11Vivant = false;
    struct Temoin final : RaccourciGlobal
    {
        // The flag follows one witness at a time: it turns true when the grab is made and false
        // when it is destroyed, which shows the key being really given up and not just hidden
        // behind the portal's state.
        explicit Temoin(bool& vivant) : vivant_(vivant) { vivant_ = true; }
        ~Temoin() override { vivant_ = false; }
        void definirAction(std::function<void()>) override {}
        Inscription inscrire() override { return parX11; }
        bool& vivant_;
    };
    RaccourciGlobalDuBureau raccourci(std::move(proprietaire), [&] { return std::make_unique<Temoin>(x11Vivant); });
    ASSERT_EQ(raccourci.inscrire(), parX11Faute(Cause::bureauSansRaccourcisGlobaux));
    ASSERT_TRUE(x11Vivant);
    // The user chose keys in the desktop's settings: the portal's keys work everywhere.
    service->repondre(parPortail);
    EXPECT_EQ(raccourci.etat()(), parPortail);
    EXPECT_FALSE(x11Vivant);
    // The portal quits: the X server's grab again until it is back.
    service->repondre(sansService);
    EXPECT_EQ(raccourci.etat()(), parX11Faute(Cause::bureauSansRaccourcisGlobaux));
    // The earlier witness was destroyed, so a true flag here means the factory has been called a
    // second time.
    EXPECT_TRUE(x11Vivant);
    service->repondre(parPortail);
    EXPECT_EQ(raccourci.etat()(), parPortail);
    EXPECT_FALSE(x11Vivant);
}

TEST(RaccourciGlobalDuBureau, CeQuiEstDitDuRepliSuitLaDerniereRaisonDuServiceOuLEchecDuServeurX)
{
    auto proprietaire = std::make_unique<RaccourciFactice>(sansService);
    auto* service = proprietaire.get();
    // Set by the factory during inscrire(), since the missing service leads straight to the grab.
    // It stays usable below because the service never grants keys, so the grab is never given up.
    RaccourciFactice* x11 = nullptr;
    RaccourciGlobalDuBureau raccourci(std::move(proprietaire), [&] {
        auto fabrique = std::make_unique<RaccourciFactice>(parX11);
        x11 = fabrique.get();
        return fabrique;
    });
    std::vector<RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci.inscriptionChangee.connecter(
        [&](const RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
    ASSERT_EQ(raccourci.inscrire(), parX11Faute(Cause::bureauSansRaccourcisGlobaux));
    EXPECT_EQ(raccourci.etat()().message(),
              "Raccourci Ctrl+Alt+P seulement devant les fenêtres X11 : le bureau n'offre pas de raccourcis globaux.");

    // A portal comes and asks the user, who declines: the grab stays, and what is said follows.
    service->repondre(enAttente);
    EXPECT_TRUE(changements.empty()) << "nothing new to say while the portal asks";
    service->repondre(refus);
    // The grab itself has not changed, yet a change is announced: the cause is part of the
    // registration and the user's message depends on it.
    EXPECT_EQ(changements, std::vector{parX11Faute(Cause::demandeRefusee)});
    EXPECT_EQ(raccourci.etat()().message(),
              "Raccourci Ctrl+Alt+P seulement devant les fenêtres X11 : la demande a été refusée.");

    // The grab is lost to another application: that is the cause now, whatever the service says after.
    const RaccourciGlobal::Inscription prise{Etat::priseAilleurs, Cause::priseParUneAutreApplication, Voie::aucune, {}};
    x11->repondre(prise);
    // With the grab lost, no way of taking the key is left, so the X server's own failure is shown
    // as it is, without the service's cause written over it.
    EXPECT_EQ(raccourci.etat()(), prise);
    service->repondre(sansService);
    // A new reason from the service would only explain a fallback that works; here it must not
    // hide that another application holds the key.
    EXPECT_EQ(raccourci.etat()(), prise);
    EXPECT_EQ(changements.back(), prise);
}

} // namespace
