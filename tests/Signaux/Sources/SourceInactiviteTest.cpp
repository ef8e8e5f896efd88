#include "Signaux/Sources/SourceInactivite.hpp"

#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/Impression.hpp"

#include <chrono>
#include <gtest/gtest.h>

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

TEST_F(SourceInactiviteX11, LeCompteurDuServeurMonteSansSaisieEtRetombeALaSaisie)
{
    demarrerX();
    if (IsSkipped()) return;
    if (!Essai::programmeDisponible("xdotool")) GTEST_SKIP() << "xdotool est introuvable : pas de saisie simulée";
    const auto& xvfb = xvfb_;
    SourceInactivite source(Plateforme::ConnexionX11::ouvrir(xvfb->affichage()), pasDeBus, false);

    const double avant = secondes(source.releves());
    Essai::tourner(0.3);
    const double apres = secondes(source.releves());
    EXPECT_GE(apres, avant + 0.25);

    const auto debut = std::chrono::steady_clock::now();
    ASSERT_TRUE(Essai::executer({"xdotool", "mousemove", "--sync", "10", "20"}, {{"DISPLAY", xvfb->affichage()}}));
    ASSERT_TRUE(Essai::executer({"xdotool", "mousemove", "--sync", "30", "40"}, {{"DISPLAY", xvfb->affichage()}}));
    const double inactivite = secondes(source.releves());
    const std::chrono::duration<double> ecoule = std::chrono::steady_clock::now() - debut;
    // The input came during the calls: without a reset the counter would read at least `apres` more than their
    // length, however long a loaded machine took to run them.
    EXPECT_LE(inactivite, ecoule.count() + 0.01) << "une saisie remet le compteur à zéro";
}

TEST_F(SourceInactiviteX11, SansServeurXElleNeDonneRien)
{
    SourceInactivite source(nullptr, pasDeBus, false);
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
};

TEST_F(SourceInactiviteWayland, LeMoniteurDeGnomeDonneLInactiviteEnSecondes)
{
    ASSERT_TRUE(bureau_->offrirMoniteurInactivite());
    bureau_->inactiviteMs = 123456;
    SourceInactivite source(nullptr, connexion_, true);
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
    SourceInactivite source(Plateforme::ConnexionX11::ouvrir(xvfb_->affichage()), connexion_, true);
    EXPECT_TRUE(premiereLecture(source, 0.3).empty());

    // The monitor shows up later (the desktop was still starting): it is found again in time.
    ASSERT_TRUE(bureau_->offrirMoniteurInactivite());
    bureau_->inactiviteMs = 5000;
    EXPECT_DOUBLE_EQ(secondes(premiereLecture(source)), 5.0);
}

} // namespace
