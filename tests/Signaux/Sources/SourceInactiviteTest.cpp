#include "Signaux/Sources/SourceInactivite.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/LecteurInactiviteWayland.hpp"
#include "Signaux/Sources/LecteurInactiviteX11.hpp"
#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/CompositeurFactice.hpp"
#include "Signaux/Sources/support/EspionDBus.hpp"
#include "Signaux/Sources/support/Impression.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

using namespace Signaux;

namespace {

const QDBusConnection pasDeBus{QString()};

double secondes(const std::vector<Releve>& releves)
{
    EXPECT_EQ(releves.size(), 1u);
    if (releves.size() != 1 || !std::holds_alternative<Releve::Inactivite>(releves.front().cas)) {
        ADD_FAILURE() << "une lecture d'inactivité était attendue";
        return -1;
    }
    return std::get<Releve::Inactivite>(releves.front().cas).secondes;
}

using SourceInactiviteX11 = Essai::BureauDeTest;

/// The pointer moved to (x, 20) through XTest, as by a hand: input, for the server's idle counter.
bool bougerLaSouris(const std::string& affichage, int x)
{
    return Essai::executer({"xdotool", "mousemove", "--sync", std::to_string(x), "20"}, {{"DISPLAY", affichage}});
}

TEST_F(SourceInactiviteX11, SansAlarmeLeCompteurDuServeurMonteSansSaisieEtRetombeALaSaisie)
{
    demarrerX();
    if (IsSkipped()) return;
    if (!Essai::programmeDisponible("xdotool")) GTEST_SKIP() << "xdotool est introuvable : pas de saisie simulée";
    const auto& xvfb = xvfb_;
    LecteurInactiviteX11 lecteur(Plateforme::ConnexionX11::ouvrir(xvfb->affichage()), 5, false);

    const auto avant = lecteur.inactivite();
    ASSERT_TRUE(avant);
    EXPECT_FALSE(lecteur.parAlarme());
    Essai::tourner(0.3);
    const auto apres = lecteur.inactivite();
    ASSERT_TRUE(apres);
    EXPECT_GE(*apres, *avant + 0.25);

    const auto debut = std::chrono::steady_clock::now();
    ASSERT_TRUE(Essai::executer({"xdotool", "mousemove", "--sync", "10", "20"}, {{"DISPLAY", xvfb->affichage()}}));
    ASSERT_TRUE(Essai::executer({"xdotool", "mousemove", "--sync", "30", "40"}, {{"DISPLAY", xvfb->affichage()}}));
    const auto inactivite = lecteur.inactivite();
    const std::chrono::duration<double> ecoule = std::chrono::steady_clock::now() - debut;
    // The input came during the calls: without a reset the counter would read at least `apres` more than their
    // length, however long a loaded machine took to run them.
    ASSERT_TRUE(inactivite);
    EXPECT_LE(*inactivite, ecoule.count() + 0.01) << "une saisie remet le compteur à zéro";
}

// The server's idle alarm: nothing is asked at the readings; the idle time reads 0 until the input has been left
// alone for the threshold, then grows from it, and falls back to 0 once the server says input came again.
TEST_F(SourceInactiviteX11, LAlarmeDuServeurDitQuandLaSaisieCesseEtQuandElleRevient)
{
    demarrerX();
    if (IsSkipped()) return;
    if (!Essai::programmeDisponible("xdotool")) GTEST_SKIP() << "xdotool est introuvable : pas de saisie simulée";
    const auto& xvfb = xvfb_;
    const auto bouger = [&](int x) { return bougerLaSouris(xvfb->affichage(), x); };
    ASSERT_TRUE(bouger(10));
    constexpr double seuil = 0.4;
    LecteurInactiviteX11 lecteur(Plateforme::ConnexionX11::ouvrir(xvfb->affichage()), seuil);
    const auto premiere = lecteur.inactivite();
    ASSERT_TRUE(premiere);
    ASSERT_TRUE(lecteur.parAlarme()) << "Xvfb offre le compteur IDLETIME de SYNC";

    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE(tour);
        const auto debut = std::chrono::steady_clock::now();
        ASSERT_TRUE(bouger(30 + tour));
        std::optional<double> lue;
        ASSERT_TRUE(Essai::attendreQue([&] {
            lue = lecteur.inactivite();
            return lue && *lue > 0;
        })) << "l'alarme n'a rien dit";
        const std::chrono::duration<double> ecoule = std::chrono::steady_clock::now() - debut;
        // Told once the threshold passed, dated from the last input (which came during the wait).
        EXPECT_GE(*lue, seuil - 0.05);
        EXPECT_LE(*lue, ecoule.count() + 0.05);
        // It grows with the clock, without the server being asked.
        Essai::tourner(0.2);
        const auto plusTard = lecteur.inactivite();
        ASSERT_TRUE(plusTard);
        EXPECT_GE(*plusTard, *lue + 0.15);

        ASSERT_TRUE(bouger(60 + tour));
        ASSERT_TRUE(Essai::attendreQue([&] {
            lue = lecteur.inactivite();
            return lue && *lue == 0;
        })) << "la saisie revenue n'a pas été dite";
    }
}

// Input that comes back before the alarm that said the input had stopped is read (a busy application reads it
// late): the return is still told.
TEST_F(SourceInactiviteX11, UneSaisieRevenueAvantQueLAlarmeSoitLueEstDite)
{
    demarrerX();
    if (IsSkipped()) return;
    if (!Essai::programmeDisponible("xdotool")) GTEST_SKIP() << "xdotool est introuvable : pas de saisie simulée";
    const auto bouger = [&](int x) { return bougerLaSouris(xvfb_->affichage(), x); };
    ASSERT_TRUE(bouger(10));
    constexpr double seuil = 0.3;
    LecteurInactiviteX11 lecteur(Plateforme::ConnexionX11::ouvrir(xvfb_->affichage()), seuil);
    ASSERT_EQ(lecteur.inactivite(), 0.0);
    ASSERT_TRUE(lecteur.parAlarme());
    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE(tour);
        ASSERT_TRUE(bouger(30 + tour));
        // Nothing read meanwhile: the server's notice that the input stopped waits, and the input comes back.
        std::this_thread::sleep_for(std::chrono::duration<double>(seuil + 0.4));
        ASSERT_TRUE(bouger(60 + tour));
        std::optional<double> lue;
        EXPECT_TRUE(Essai::attendreQue([&] {
            lue = lecteur.inactivite();
            return lue && *lue == 0;
        })) << "la saisie revenue n'a pas été dite : " << lue.value_or(-1) << " s d'inactivité";
        // And the next stop is told as ever.
        ASSERT_TRUE(Essai::attendreQue([&] {
            lue = lecteur.inactivite();
            return lue && *lue > 0;
        })) << "l'alarme n'a plus rien dit";
    }
}

TEST_F(SourceInactiviteX11, UneInactiviteDejaLongueEstLueDesLaPremiereFois)
{
    demarrerX();
    if (IsSkipped()) return;
    if (!Essai::programmeDisponible("xdotool")) GTEST_SKIP() << "xdotool est introuvable : pas de saisie simulée";
    ASSERT_TRUE(Essai::executer({"xdotool", "mousemove", "--sync", "10", "20"}, {{"DISPLAY", xvfb_->affichage()}}));
    const auto depuis = std::chrono::steady_clock::now();
    Essai::tourner(0.5);
    LecteurInactiviteX11 lecteur(Plateforme::ConnexionX11::ouvrir(xvfb_->affichage()), 0.3);
    const auto lue = lecteur.inactivite();
    const std::chrono::duration<double> ecoule = std::chrono::steady_clock::now() - depuis;
    ASSERT_TRUE(lue);
    ASSERT_TRUE(lecteur.parAlarme());
    EXPECT_GE(*lue, 0.5);
    EXPECT_LE(*lue, ecoule.count() + 0.05);
}

TEST_F(SourceInactiviteX11, SansServeurXElleNeDonneRien)
{
    Fondation::PlanificateurManuel planificateur;
    SourceInactivite source(nullptr, pasDeBus, planificateur, false);
    EXPECT_TRUE(source.releves().empty());
}

/// A Wayland session: the X server only sees X clients, so the idle time comes from GNOME's idle monitor.
class SourceInactiviteWayland : public Essai::BureauDeTest
{
protected:
    void SetUp() override { demarrerBus(QStringLiteral("source-inactivite")); }

    /// Polls once a turn until a reading comes.
    std::vector<Releve> premiereLecture(SourceInactivite& source, double delai = 3)
    {
        std::vector<Releve> releves;
        Essai::attendreQue(
            [&] {
                releves = source.releves();
                return !releves.empty();
            },
            delai);
        return releves;
    }

    Fondation::PlanificateurManuel planificateur_;
};

TEST_F(SourceInactiviteWayland, LeMoniteurDeGnomeDonneLInactiviteEnSecondes)
{
    ASSERT_TRUE(bureau_->offrirMoniteurInactivite());
    bureau_->inactiviteMs = 123456;
    SourceInactivite source(nullptr, connexion_, planificateur_, true);
    EXPECT_DOUBLE_EQ(secondes(premiereLecture(source)), 123.456);

    bureau_->inactiviteMs = 250;
    // Each poll gives the answer to the one before: the new value comes within two polls.
    std::vector<double> vues;
    Essai::attendreQue([&] {
        if (auto releves = source.releves(); !releves.empty()) vues.push_back(secondes(releves));
        return !vues.empty() && vues.back() == 0.25;
    });
    ASSERT_FALSE(vues.empty());
    EXPECT_DOUBLE_EQ(vues.back(), 0.25);
}

TEST_F(SourceInactiviteWayland, SansMoniteurElleNeDonneRienPasMemeLeCompteurDeXWayland)
{
    demarrerX();
    if (IsSkipped()) return;
    SourceInactivite source(Plateforme::ConnexionX11::ouvrir(xvfb_->affichage()), connexion_, planificateur_, true);
    EXPECT_TRUE(premiereLecture(source, 0.3).empty());

    // The monitor shows up later (the desktop was still starting): it is found again in time.
    ASSERT_TRUE(bureau_->offrirMoniteurInactivite());
    bureau_->inactiviteMs = 5000;
    EXPECT_DOUBLE_EQ(secondes(premiereLecture(source)), 5.0);
}

TEST_F(SourceInactiviteWayland, UnMoniteurAbsentOuPartiNEstRedemandeQuApresLAttenteOuASonRetour)
{
    std::string erreur;
    auto espion = Essai::EspionDBus::demarrer(bus_->adresse(),
                                              {"type='method_call',interface='org.gnome.Mutter.IdleMonitor'"}, erreur);
    if (!espion) GTEST_SKIP() << erreur;
    const auto appels = [&] { return espion->appels(connexion_, "GetIdletime"); };
    SourceInactivite source(nullptr, connexion_, planificateur_, true);
    // Polled on every turn of the loop, far more often than the observer's once a second.
    const auto sonder = [&](double secondes) { Essai::tourner(secondes, [&] { source.releves(); }); };
    sonder(0.3);
    EXPECT_EQ(appels(), 1) << "missing: asked once";
    planificateur_.avancer(4.9);
    sonder(0.1);
    EXPECT_EQ(appels(), 1);
    planificateur_.avancer(0.1);
    sonder(0.1);
    EXPECT_EQ(appels(), 2) << "then after 5 s";

    // GNOME's shell starts: asked at once.
    ASSERT_TRUE(bureau_->offrirMoniteurInactivite());
    bureau_->inactiviteMs = 7000;
    EXPECT_DOUBLE_EQ(secondes(premiereLecture(source)), 7.0);

    // It goes away in the middle of a session: the call that fails is the last until it is back.
    ASSERT_TRUE(bureau_->retirer(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
    sonder(0.3);
    const int apresDepart = appels();
    sonder(0.3);
    EXPECT_EQ(appels(), apresDepart);
    ASSERT_TRUE(bureau_->rendre(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
    bureau_->inactiviteMs = 8000;
    std::vector<Releve> releves;
    ASSERT_TRUE(Essai::attendreQue([&] {
        releves = source.releves();
        return !releves.empty() && secondes(releves) == 8.0;
    }));
}

} // namespace

namespace {

/// A reader that knows what the test says.
class LecteurInactiviteFactice final : public LecteurInactivite
{
public:
    explicit LecteurInactiviteFactice(std::optional<double> valeur, int* questions = nullptr)
        : valeur_(valeur), questions_(questions)
    {}
    std::optional<double> inactivite() override
    {
        if (questions_) ++*questions_;
        return valeur_;
    }

private:
    std::optional<double> valeur_;
    int* questions_;
};

TEST(SourceInactiviteChoix, LePremierLecteurQuiSaitRepondEtLesSuivantsNeSontPasDerranges)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::optional<double>> lecteurs;
        std::optional<double> attendue;
        /// How many readers were asked.
        int questions;
    };
    const Cas cas[] = {
        {"KWin : les notifications du compositeur, le moniteur de GNOME pas demandé", {12.0, 99.0}, 12.0, 1},
        {"GNOME : pas de notifications, le moniteur de Mutter", {std::nullopt, 99.0}, 99.0, 2},
        {"rien de tel sur ce bureau", {std::nullopt, std::nullopt}, std::nullopt, 2},
        {"aucun lecteur", {}, std::nullopt, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        int questions = 0;
        std::vector<std::unique_ptr<LecteurInactivite>> lecteurs;
        for (const auto& valeur : c.lecteurs)
            lecteurs.push_back(std::make_unique<LecteurInactiviteFactice>(valeur, &questions));
        SourceInactivite source(std::move(lecteurs));
        const auto releves = source.releves();
        if (c.attendue) {
            EXPECT_DOUBLE_EQ(secondes(releves), *c.attendue);
        } else {
            EXPECT_TRUE(releves.empty());
        }
        EXPECT_EQ(questions, c.questions);
    }
}

/// The compositor's idle notifications, from a compositor of the test's own.
class LecteurInactiviteWaylandTest : public testing::Test
{
protected:
    void SetUp() override { Essai::assurerApplicationQt(); }

    /// Asks until the reader knows something, or `secondes` have passed.
    std::optional<double> premiereReponse(LecteurInactiviteWayland& lecteur, double secondes = 3)
    {
        std::optional<double> reponse;
        Essai::attendreQue(
            [&] {
                reponse = lecteur.inactivite();
                return reponse.has_value() || lecteur.etat() == LecteurInactiviteWayland::Etat::indisponible;
            },
            secondes);
        return reponse;
    }
};

TEST_F(LecteurInactiviteWaylandTest, LInactiviteVientDesNotificationsDuCompositeurSansRienSonder)
{
    Essai::CompositeurFactice compositeur;
    ASSERT_FALSE(compositeur.affichage().empty());
    LecteurInactiviteWayland lecteur(compositeur.affichage(), 5);
    EXPECT_EQ(premiereReponse(lecteur), 0.0) << "tant que le compositeur ne dit rien, aucune inactivité";
    EXPECT_TRUE(Essai::attendreQue([&] { return compositeur.notifications() == std::vector<std::uint32_t>{5000}; }))
        << "une notification à cinq secondes, demandée une fois";

    // Five seconds without input by the compositor's count: idle since then, and growing with the clock.
    compositeur.inactif();
    std::optional<double> inactivite;
    ASSERT_TRUE(Essai::attendreQue([&] {
        inactivite = lecteur.inactivite();
        return inactivite && *inactivite >= 5;
    }));
    EXPECT_LT(*inactivite, 6.5);
    Essai::tourner(0.3);
    EXPECT_GE(*lecteur.inactivite(), *inactivite + 0.25);

    compositeur.retour();
    EXPECT_TRUE(Essai::attendreQue([&] { return lecteur.inactivite() == 0.0; })) << "une saisie : retour à zéro";
}

TEST_F(LecteurInactiviteWaylandTest, SansLeProtocoleOuSansCompositeurIlNeSaitRienEtLaSourcePasseAuSuivant)
{
    Essai::CompositeurFactice sansProtocole(false);
    ASSERT_FALSE(sansProtocole.affichage().empty());
    LecteurInactiviteWayland lecteur(sansProtocole.affichage());
    EXPECT_EQ(premiereReponse(lecteur), std::nullopt);
    EXPECT_EQ(lecteur.etat(), LecteurInactiviteWayland::Etat::indisponible);

    Essai::DossierTemporaire vide;
    LecteurInactiviteWayland sansCompositeur((vide / "wayland-0").string());
    EXPECT_EQ(sansCompositeur.inactivite(), std::nullopt);
    EXPECT_EQ(sansCompositeur.etat(), LecteurInactiviteWayland::Etat::indisponible);
}

TEST_F(LecteurInactiviteWaylandTest, UnCompositeurQuiSEnVaNeLaissePasUneInactiviteFigee)
{
    Essai::CompositeurFactice compositeur;
    LecteurInactiviteWayland lecteur(compositeur.affichage(), 1);
    ASSERT_EQ(premiereReponse(lecteur), 0.0);
    compositeur.inactif();
    ASSERT_TRUE(Essai::attendreQue([&] { return lecteur.inactivite() >= 1.0; }));
    compositeur.deconnecterTout();
    EXPECT_TRUE(Essai::attendreQue([&] { return !lecteur.inactivite().has_value(); }));
    EXPECT_EQ(lecteur.etat(), LecteurInactiviteWayland::Etat::indisponible);
}

TEST_F(LecteurInactiviteWaylandTest, SurUneSessionWaylandLaSourcePrendLeCompositeurAvantLeMoniteurDeGnome)
{
    Essai::CompositeurFactice compositeur;
    // No bus: GNOME's monitor would not answer anyway; the compositor's notifications do.
    Fondation::PlanificateurManuel planificateur;
    SourceInactivite source(nullptr, pasDeBus, planificateur, true, compositeur.affichage());
    std::vector<Releve> releves;
    ASSERT_TRUE(Essai::attendreQue([&] {
        releves = source.releves();
        return !releves.empty();
    }));
    EXPECT_DOUBLE_EQ(secondes(releves), 0.0);
}

} // namespace
