/*
 * Sends real SIGTERM and SIGINT to the test process, then to a child process, and checks when, on
 * which thread and in what order SignauxUnix tells them. The fixture's receiver appends to recus_
 * while the Qt event loop turns inside attendreQue, so a check made before that wait expects
 * nothing told. A second SignauxUnix is refused while one lives, hence the scopes and resets that
 * end one.
 */
#include "Plateforme/SignauxUnix.hpp"

#include "Signaux/Sources/support/Serveurs.hpp"

#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using Plateforme::SignauxUnix;

namespace {

class SignauxUnixTest : public ::testing::Test
{
protected:
    void SetUp() override { Essai::assurerApplicationQt(); }

    /// Listens to `signaux`, noting each signal told and the thread it was told on.
    void ecouter(SignauxUnix& signaux)
    {
        // ecoute_ keeps the subscription after this call returns; a second call replaces it, but
        // recus_ keeps what it had.
        ecoute_ = signaux.recu.connecter([this](int numero) {
            recus_.push_back(numero);
            fils_ = std::this_thread::get_id();
        });
    }

    std::vector<int> recus_;
    std::thread::id fils_;
    Fondation::Connexion ecoute_;
};

TEST_F(SignauxUnixTest, ChaqueSignalEstDitSurLeFilPrincipalEtPasDansLeGestionnaire)
{
    SignauxUnix signaux;
    ecouter(signaux);
    for (const int numero : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(numero);
        recus_.clear();
        ASSERT_EQ(::kill(::getpid(), numero), 0);
        // The loop has not turned since kill, so a receiver run straight from the handler would
        // show here.
        EXPECT_TRUE(recus_.empty()) << "rien n'est dit depuis le gestionnaire lui-même";
        ASSERT_TRUE(Essai::attendreQue([&] { return !recus_.empty(); }));
        EXPECT_EQ(recus_, std::vector<int>{numero});
        EXPECT_EQ(fils_, std::this_thread::get_id());
    }
}

TEST_F(SignauxUnixTest, DeuxSignauxDifferentsSontDitsDansLOrdre)
{
    SignauxUnix signaux;
    ecouter(signaux);
    ::raise(SIGINT);
    ::raise(SIGTERM);
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 2; }));
    EXPECT_EQ(recus_, (std::vector<int>{SIGINT, SIGTERM}));
}

// At namespace scope because a handler is a plain function pointer, so its lambda can capture
// nothing.
std::atomic<int> appelsDuGestionnairePrecedent{0};

TEST_F(SignauxUnixTest, LaDestructionRemetLesGestionnairesTrouvesEtLibereLaPlace)
{
    struct sigaction compteur = {};
    compteur.sa_handler = [](int) { ++appelsDuGestionnairePrecedent; };
    sigemptyset(&compteur.sa_mask);
    struct sigaction origine = {};
    ASSERT_EQ(::sigaction(SIGINT, &compteur, &origine), 0);
    {
        SignauxUnix signaux({SIGINT});
        ecouter(signaux);
        EXPECT_THROW(SignauxUnix{}, std::logic_error) << "un seul objet à la fois";
        ::raise(SIGINT);
        ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 1; }));
        EXPECT_EQ(appelsDuGestionnairePrecedent, 0);
    }
    ::raise(SIGINT);
    // raise returns once the handler has run on this thread, so the count goes from 0 to 1 without
    // a wait.
    EXPECT_EQ(appelsDuGestionnairePrecedent, 1);
    ::sigaction(SIGINT, &origine, nullptr);

    // The place is free again.
    SignauxUnix suivant;
    ecouter(suivant);
    ::raise(SIGTERM);
    // recus_ still holds the SIGINT told in the block above, so this SIGTERM makes two.
    EXPECT_TRUE(Essai::attendreQue([&] { return recus_.size() == 2 && recus_.back() == SIGTERM; }));
}

TEST_F(SignauxUnixTest, UnRecepteurPeutDetruireLObjetEnEntendantLePremierSignal)
{
    auto signaux = std::make_unique<SignauxUnix>();
    int entendus = 0;
    auto ecoute = signaux->recu.connecter([&](int) {
        ++entendus;
        signaux.reset();
    });
    // Both bytes are in the pipe before the main thread reads it.
    ::raise(SIGTERM);
    ::raise(SIGINT);
    ASSERT_TRUE(Essai::attendreQue([&] { return !signaux; }));
    // Leaves time for the second signal: were it still told, entendus would reach 2.
    Essai::tourner(0.05);
    EXPECT_EQ(entendus, 1);
}

} // namespace

namespace {

TEST(SignauxUnixDansUnProcessus, UnSignalDArretEstEntenduParLaBouclePrincipaleQuiFinitProprement)
{
    for (const int numero : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(numero);
        Essai::DossierTemporaire dossier;
        Essai::Processus processus({ZDZ_PROGRAMME_INSTANCE, (dossier / "instance.socket").string(), "rouvrir", "2"});
        // The child prints this after building its SignauxUnix; a signal sent sooner could meet
        // the default action and end it without a word.
        ASSERT_EQ(processus.lireLigne(10), "principale");
        ASSERT_EQ(::kill(processus.pid(), numero), 0);
        EXPECT_EQ(processus.lireLigne(5), "signal " + std::to_string(numero));
        EXPECT_EQ(processus.lireLigne(5), std::nullopt) << "la sortie se ferme : le processus a fini";
        EXPECT_TRUE(Essai::attendreQue([&] { return !processus.enVie(); }));
        EXPECT_FALSE(std::filesystem::exists(dossier / "instance.socket")) << "fini proprement, socket retirée";
    }
}

} // namespace
