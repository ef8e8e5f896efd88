#include "Signaux/Sources/SourceMicro.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/support/EnregistreurPulse.hpp"
#include "Signaux/Sources/support/Impression.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Signaux;
namespace fs = std::filesystem;

namespace {

using V = std::vector<Releve>;

/// The status file of one substream, as the kernel writes it.
std::string statut(const char* etat)
{
    if (!etat) return "closed\n";
    return std::string("state: ") + etat + "\nowner_pid   : 1234\ntrigger_time: 1.0\n";
}

TEST(SourceMicroAsound, LesFichiersDEtatDesCapturesDisentSiUnMicroEnregistre)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::pair<std::string, const char*>> flux; // path under the root, state (null: closed)
        std::optional<bool> attendu;
    };
    const Cas cas[] = {
        {"aucune carte", {}, std::nullopt},
        {"seulement de la lecture", {{"card0/pcm0p/sub0", "RUNNING"}}, std::nullopt},
        {"capture fermée", {{"card0/pcm0c/sub0", nullptr}, {"card0/pcm0p/sub0", "RUNNING"}}, false},
        {"capture préparée mais arrêtée", {{"card0/pcm0c/sub0", "PREPARED"}}, false},
        {"capture en cours", {{"card0/pcm0c/sub0", "RUNNING"}}, true},
        {"capture débordée", {{"card0/pcm0c/sub0", "XRUN"}}, true},
        {"deuxième carte, deuxième sous-flux",
         {{"card0/pcm0c/sub0", nullptr}, {"card1/pcm2c/sub0", nullptr}, {"card1/pcm2c/sub1", "RUNNING"}},
         true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Essai::DossierTemporaire asound;
        fs::create_directories(asound / "card0");
        Essai::ecrire(asound / "cards", " 0 [PCH ]: HDA-Intel\n");
        for (const auto& [chemin, etat] : c.flux)
            Essai::ecrire(asound / chemin / "status", statut(etat));
        EXPECT_EQ(SourceMicro::captureEnCours(asound.chemin()), c.attendu);
    }
}

TEST(SourceMicroAsound, SansServeurDeSonLesPeripheriquesDuNoyauRepondentSansIdentite)
{
    Essai::DossierTemporaire asound;
    Essai::DossierTemporaire vide;
    Essai::ecrire(asound / "card0/pcm0c/sub0/status", statut("RUNNING"));
    Fondation::PlanificateurManuel planificateur;
    SourceMicro source("unix:" + (vide / "pas-de-serveur").string(), asound.chemin(),
                       std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{}), planificateur);
    std::vector<Releve> releves;
    Essai::attendreQue([&] {
        releves = source.releves();
        return !releves.empty();
    });
    EXPECT_EQ(releves, V{Releve::micro(true, {})});

    Essai::ecrire(asound / "card0/pcm0c/sub0/status", statut(nullptr));
    EXPECT_EQ(source.releves(), V{Releve::micro(false, {})});
}

TEST(SourceMicroAsound, NiServeurNiCarteNeDonnentRien)
{
    Essai::DossierTemporaire vide;
    Fondation::PlanificateurManuel planificateur;
    SourceMicro source("unix:" + (vide / "pas-de-serveur").string(), vide / "asound",
                       std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{}), planificateur);
    source.demarrer(nullptr);
    // Past the wait for the connection, still nothing.
    Essai::tourner(2.2);
    EXPECT_TRUE(source.releves().empty());
    source.arreter();
}

/// A sound server's socket that takes each connection and closes it at once, as a server that refuses us does;
/// it counts them.
class ServeurQuiRefuse
{
public:
    explicit ServeurQuiRefuse(const fs::path& chemin)
    {
        ecoute_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", chemin.c_str());
        if (ecoute_ < 0 || ::bind(ecoute_, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
            ::listen(ecoute_, 16) != 0)
            ADD_FAILURE() << "socket de l'essai impossible";
    }
    ~ServeurQuiRefuse() { ::close(ecoute_); }

    /// The connections taken so far.
    int connexions()
    {
        for (int client; (client = ::accept(ecoute_, nullptr, nullptr)) >= 0;) {
            ::close(client);
            ++connexions_;
        }
        return connexions_;
    }

private:
    int ecoute_ = -1;
    int connexions_ = 0;
};

TEST(SourceMicroRelance, UnServeurQuiRefuseNEstRedemandeQuApresLAttente)
{
    Essai::DossierTemporaire dossier;
    ServeurQuiRefuse serveur(dossier / "native");
    Fondation::PlanificateurManuel planificateur;
    SourceMicro source("unix:" + (dossier / "native").string(), dossier / "asound",
                       std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{}), planificateur);
    // Polled on every turn of the loop, far more often than the observer's once a second.
    const auto sonder = [&](double secondes) {
        Essai::tourner(secondes, [&] {
            source.releves();
            serveur.connexions();
        });
    };
    sonder(0.5);
    EXPECT_EQ(serveur.connexions(), 1);
    planificateur.avancer(4.9);
    sonder(0.3);
    EXPECT_EQ(serveur.connexions(), 1) << "not before 5 s";
    planificateur.avancer(0.1);
    sonder(0.3);
    EXPECT_EQ(serveur.connexions(), 2);
    planificateur.avancer(9.9);
    sonder(0.3);
    EXPECT_EQ(serveur.connexions(), 2) << "then not before 10 s";
    planificateur.avancer(0.1);
    sonder(0.3);
    EXPECT_EQ(serveur.connexions(), 3);

    // Started again (a new session): looked for at once.
    source.arreter();
    source.demarrer(nullptr);
    sonder(0.3);
    EXPECT_EQ(serveur.connexions(), 4);
}

/// A private PulseAudio with a null source "micro" and a null sink whose monitor can be recorded as well.
class SourceMicroPulse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string erreur;
        pulse_ = Essai::PulseDeTest::demarrer(erreur);
        if (!pulse_) GTEST_SKIP() << erreur;
        // The device files say "recording": they must not be read while the server answers.
        Essai::ecrire(asound_ / "card0/pcm0c/sub0/status", statut("RUNNING"));
        Essai::ecrire(entrees_ / "org.exemple.Enregistreur.desktop",
                      "[Desktop Entry]\nName=Recorder\nName[fr]=Enregistreur\nStartupWMClass=pacat\n");
        resolveur_ = std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{entrees_.chemin()});
        source_ = std::make_unique<SourceMicro>(pulse_->serveur(), asound_.chemin(), resolveur_, planificateur_);
        source_->demarrer(nullptr);
    }

    /// Polls until the reading is `attendu`; returns the last reading.
    std::vector<Releve> attendre(const Releve& attendu)
    {
        std::vector<Releve> releves;
        Essai::attendreQue([&] {
            releves = source_->releves();
            return releves == V{attendu};
        });
        return releves;
    }

    Fondation::PlanificateurManuel planificateur_;
    std::unique_ptr<Essai::PulseDeTest> pulse_;
    Essai::DossierTemporaire asound_;
    Essai::DossierTemporaire entrees_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur_;
    std::unique_ptr<SourceMicro> source_;
};

TEST_F(SourceMicroPulse, UnEnregistrementDuMicroEstVuAvecLIdentiteDeSonApplication)
{
    EXPECT_EQ(attendre(Releve::micro(false, {})), V{Releve::micro(false, {})});

    // parec says application.id through PULSE_PROP: that is its identifier.
    auto dictaphone = pulse_->enregistrer("micro", {{"PULSE_PROP", "application.id=org.exemple.Dictaphone"}});
    EXPECT_EQ(attendre(Releve::micro(true, {"org.exemple.Dictaphone"})),
              V{Releve::micro(true, {"org.exemple.Dictaphone"})});

    // Without one, its binary (pacat) leads to the desktop entry that claims it.
    auto enregistreur = pulse_->enregistrer("micro");
    EXPECT_EQ(attendre(Releve::micro(true, {"org.exemple.Dictaphone", "org.exemple.Enregistreur"})),
              V{Releve::micro(true, {"org.exemple.Dictaphone", "org.exemple.Enregistreur"})});

    dictaphone->arreter();
    enregistreur->arreter();
    EXPECT_EQ(attendre(Releve::micro(false, {})), V{Releve::micro(false, {})});
}

TEST_F(SourceMicroPulse, EnregistrerLaSortieDUnHautParleurNEstPasUtiliserLeMicro)
{
    auto capture = pulse_->enregistrer("haut_parleur.monitor");
    // Proof that the monitor's stream exists: a real recording next to it is seen, alone.
    auto micro = pulse_->enregistrer("micro", {{"PULSE_PROP", "application.id=org.exemple.Dictaphone"}});
    EXPECT_EQ(attendre(Releve::micro(true, {"org.exemple.Dictaphone"})),
              V{Releve::micro(true, {"org.exemple.Dictaphone"})});
    micro->arreter();
    EXPECT_EQ(attendre(Releve::micro(false, {})), V{Releve::micro(false, {})});
    EXPECT_TRUE(capture->enVie());
}

TEST_F(SourceMicroPulse, UnFluxEnPauseNEnregistrePas)
{
    Essai::EnregistreurPulse flux(pulse_->serveur(), "micro", "org.exemple.Appel");
    ASSERT_TRUE(flux.estPret());
    // Proof that the corked stream exists: the parec next to it is seen, alone.
    auto autre = pulse_->enregistrer("micro", {{"PULSE_PROP", "application.id=org.exemple.Dictaphone"}});
    EXPECT_EQ(attendre(Releve::micro(true, {"org.exemple.Dictaphone"})),
              V{Releve::micro(true, {"org.exemple.Dictaphone"})});
    autre->arreter();
    EXPECT_EQ(attendre(Releve::micro(false, {})), V{Releve::micro(false, {})});

    ASSERT_TRUE(flux.corker(false));
    EXPECT_EQ(attendre(Releve::micro(true, {"org.exemple.Appel"})), V{Releve::micro(true, {"org.exemple.Appel"})});
    ASSERT_TRUE(flux.corker(true));
    EXPECT_EQ(attendre(Releve::micro(false, {})), V{Releve::micro(false, {})});
}

TEST_F(SourceMicroPulse, UnEnregistrementSansIdentiteAllumeLeMicroSansApplication)
{
    // A client that says nothing of itself: no id, no name, no binary.
    Essai::EnregistreurPulse anonyme(
        pulse_->serveur(), "micro",
        {{"application.name", ""}, {"application.id", ""}, {"application.process.binary", ""}});
    ASSERT_TRUE(anonyme.estPret());
    ASSERT_TRUE(anonyme.corker(false));
    EXPECT_EQ(attendre(Releve::micro(true, {})), V{Releve::micro(true, {})});

    // Next to a named one, only the named one is listed, and the microphone stays on when the named one goes.
    auto dictaphone = pulse_->enregistrer("micro", {{"PULSE_PROP", "application.id=org.exemple.Dictaphone"}});
    EXPECT_EQ(attendre(Releve::micro(true, {"org.exemple.Dictaphone"})),
              V{Releve::micro(true, {"org.exemple.Dictaphone"})});
    dictaphone->arreter();
    EXPECT_EQ(attendre(Releve::micro(true, {})), V{Releve::micro(true, {})});
}

TEST_F(SourceMicroPulse, LeServeurQuiDisparaitLaisseLaPlaceAuxPeripheriquesDuNoyau)
{
    EXPECT_EQ(attendre(Releve::micro(false, {})), V{Releve::micro(false, {})});
    pulse_.reset();
    // The fake kernel files say a capture runs; they are read once the server is gone.
    EXPECT_EQ(attendre(Releve::micro(true, {})), V{Releve::micro(true, {})});
}

} // namespace
