#include "RozuriruveUI/Bulle.hpp"

#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace RozuriruveUI;

namespace {

void proche(QPointF obtenu, QPointF voulu, double tolerance = 1e-3)
{
    EXPECT_NEAR(obtenu.x(), voulu.x(), tolerance);
    EXPECT_NEAR(obtenu.y(), voulu.y(), tolerance);
}

TEST(BulleRegardTest, LeRegardVersLePointeur)
{
    const Fondation::Point centre{500, 400};
    struct Cas
    {
        const char* nom;
        Fondation::Point pointeur;
        QPointF regard;
    };
    const Cas cas[] = {
        {"70 à droite", {570, 400}, {0.5, 0}},  {"300 au-dessus", {500, 700}, {0, -1}},
        {"140 en dessous", {500, 260}, {0, 1}}, {"loin en diagonale", {1500, 1400}, {std::sqrt(0.5), -std::sqrt(0.5)}},
        {"sur le centre", {500, 400}, {0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        proche(Bulle::gazeToward(c.pointeur, centre), c.regard);
    }
}

/// A bubble shown in a window, on manual clocks, a pointer the test moves and a seeded random source.
class BulleTest : public Essai::TestKit
{
protected:
    void creer(Bulle::Entrees entrees = {})
    {
        bulle_ = new Bulle(std::move(entrees), {environnement(), pointeur_, Essai::aleatoireGraine(42)}, &fenetre_);
        bulle_->move(100, 100);
        fenetre_.resize(300, 300);
        fenetre_.move(200, 200);
        fenetre_.show();
        Essai::traiterEvenements();
        ASSERT_TRUE(bulle_->anchor().center());
        centre_ = *bulle_->anchor().center();
    }
    /// Moves the clocks frame by frame, calling `chaqueImage` after each.
    void parcourir(double secondes, const std::function<void()>& chaqueImage)
    {
        for (double fait = 0; fait < secondes - 1e-9; fait += 1.0 / 60) {
            avancer(1.0 / 60);
            chaqueImage();
        }
    }
    double maintenant() { return horloges_.planificateur.maintenant(); }

    QWidget fenetre_;
    Bulle* bulle_ = nullptr;
    Essai::PointeurFixe pointeur_;
    Fondation::Point centre_;
};

TEST_F(BulleTest, LesValeursDeDepartNeDeclenchentRienEtToutChangementSi)
{
    Bulle::Entrees entrees;
    entrees.joy = 3;
    entrees.love = 2;
    creer(entrees);
    avancer(1);
    EXPECT_FALSE(bulle_->jumpStart());
    EXPECT_EQ(bulle_->mood(), Bulle::Mood::normal);
    // Back to 0 is a change too.
    bulle_->setJoy(0);
    ASSERT_TRUE(bulle_->jumpStart());
    EXPECT_EQ(bulle_->jumpKind(), JumpKind::hop);
    EXPECT_EQ(bulle_->mood(), Bulle::Mood::normal);
    bulle_->setJoy(0);
    avancer(2);
    EXPECT_FALSE(bulle_->jumpStart());
    bulle_->setLove(2);
    EXPECT_FALSE(bulle_->jumpStart());
    bulle_->setLove(1);
    EXPECT_EQ(bulle_->mood(), Bulle::Mood::love);
    ASSERT_TRUE(bulle_->jumpStart());
    EXPECT_EQ(bulle_->jumpKind(), JumpKind::drop);
}

TEST_F(BulleTest, LesYeuxSuiventLePointeurQuiBougePuisRegardentAilleurs)
{
    creer();
    pointeur_.position_ = {centre_.x + 70, centre_.y};
    avancer(0.3);
    proche(bulle_->gaze(), {0.5, 0});
    pointeur_.position_ = {centre_.x, centre_.y + 300};
    avancer(0.3);
    proche(bulle_->gaze(), {0, -1});
    // Still for 2.5 s: the eyes stop following and, soon after, glance somewhere of their own.
    avancer(2.3);
    proche(bulle_->gaze(), {0, -1});
    std::set<std::pair<double, double>> regards;
    parcourir(12, [&] {
        if (!bulle_->gazeMoving()) regards.insert({bulle_->gaze().x(), bulle_->gaze().y()});
    });
    EXPECT_GE(regards.size(), 3u);
    for (const auto& [x, y] : regards) {
        if (x == 0 && y == -1) continue;
        EXPECT_TRUE(x == -1 || x == -0.5 || x == 0.3 || x == 0.8 || x == 1) << x;
        EXPECT_TRUE(y == -0.3 || y == 0 || y == 0.3) << y;
    }
}

TEST_F(BulleTest, PremierCoupDOeilVers2sPremierClignementEntre2Et4s)
{
    creer();
    std::optional<double> coupDOeil, clignement;
    parcourir(4.2, [&] {
        if (!coupDOeil && bulle_->gazeMoving()) coupDOeil = maintenant();
        if (!clignement && bulle_->blink() > 0) clignement = maintenant();
    });
    ASSERT_TRUE(coupDOeil);
    EXPECT_NEAR(*coupDOeil, 2.0, 0.06);
    ASSERT_TRUE(clignement);
    EXPECT_GE(*clignement, 2.0);
    EXPECT_LE(*clignement, 4.06);
    // A blink closes and opens again within a quarter of a second.
    avancer(0.3);
    EXPECT_EQ(bulle_->blink(), 0);
}

TEST_F(BulleTest, FenetreCacheeNiClignementNiRegardEtUnCoupDOeilToutesLes05s)
{
    creer();
    // On screen, the loop looks every 0.033 s.
    avancer(0.1);
    EXPECT_LE(*horloges_.planificateur.prochaineEcheance() - maintenant(), 0.034);
    fenetre_.hide();
    avancer(0.1);
    pointeur_.position_ = {centre_.x + 70, centre_.y};
    parcourir(10, [&] {
        EXPECT_EQ(bulle_->blink(), 0);
        EXPECT_EQ(bulle_->gaze(), QPointF(0.3, 0));
        const double attente = *horloges_.planificateur.prochaineEcheance() - maintenant();
        EXPECT_GT(attente, 0);
        EXPECT_LE(attente, 0.5 + 1e-9);
    });
    // Shown again, it wakes up within half a second.
    fenetre_.show();
    Essai::traiterEvenements();
    pointeur_.position_ = {centre_.x + 70, centre_.y + 1};
    avancer(0.8);
    proche(bulle_->gaze(), {0.5, -1.0 / 70}, 0.01);
}

TEST_F(BulleTest, AvecUnRegardFixeLesYeuxNeSuiventPlusMaisClignentEncore)
{
    Bulle::Entrees entrees;
    entrees.lookAt = QPointF(-1, 0.3);
    creer(entrees);
    avancer(1);
    proche(bulle_->gaze(), {-1, 0.3});
    const Fondation::Point depart = pointeur_.position_;
    pointeur_.position_ = {centre_.x + 70, centre_.y};
    bool cligne = false;
    parcourir(6, [&] {
        proche(bulle_->gaze(), {-1, 0.3});
        cligne = cligne || bulle_->blink() > 0;
    });
    EXPECT_TRUE(cligne);
    // Clearing it moves nothing by itself; the pointer moving is followed again.
    pointeur_.position_ = depart;
    bulle_->setLookAt(std::nullopt);
    proche(bulle_->gaze(), {-1, 0.3});
    pointeur_.position_ = {centre_.x + 70, centre_.y};
    avancer(0.3);
    proche(bulle_->gaze(), {0.5, 0});
}

TEST_F(BulleTest, SousMouvementReduitLesYeuxRestentEtRienNeSaute)
{
    apparence_.forcerReduction(true);
    Bulle::Entrees entrees;
    entrees.bouncing = true;
    creer(entrees);
    EXPECT_EQ(bulle_->gaze(), QPointF(0.3, 0));
    pointeur_.position_ = {centre_.x + 70, centre_.y};
    avancer(3);
    EXPECT_EQ(bulle_->gaze(), QPointF(0.3, 0));
    EXPECT_FALSE(bulle_->jumpStart());
    bulle_->setJoy(1);
    EXPECT_FALSE(bulle_->jumpStart());
    // Love still shows the hearts, for 3.4 s, without the drop.
    bulle_->setLove(1);
    EXPECT_EQ(bulle_->mood(), Bulle::Mood::love);
    EXPECT_FALSE(bulle_->jumpStart());
    avancer(3.39);
    EXPECT_EQ(bulle_->mood(), Bulle::Mood::love);
    avancer(0.02);
    EXPECT_EQ(bulle_->mood(), Bulle::Mood::normal);
    // A fixed gaze still moves the eyes, with a 0.15 s ease-out.
    bulle_->setLookAt(QPointF(1, 0));
    avancer(0.1);
    EXPECT_GT(bulle_->gaze().x(), 0.3);
    EXPECT_LT(bulle_->gaze().x(), 1);
    avancer(0.07);
    EXPECT_EQ(bulle_->gaze(), QPointF(1, 0));
    // Motion coming back: the gaze follows the pointer again and the bouncing starts.
    bulle_->setLookAt(std::nullopt);
    apparence_.forcerReduction(false);
    pointeur_.position_ = {centre_.x, centre_.y + 300};
    avancer(0.3);
    proche(bulle_->gaze(), {0, -1});
    EXPECT_TRUE(bulle_->jumpStart());
}

TEST_F(BulleTest, DeuxAmoursA2sDIntervalleRevientALaNormale34sApresLePremier)
{
    creer();
    bulle_->setLove(1);
    const double premierSaut = *bulle_->jumpStart();
    avancer(2);
    bulle_->setLove(2);
    // The second restarts the drop from its crouch.
    ASSERT_TRUE(bulle_->jumpStart());
    EXPECT_NEAR(*bulle_->jumpStart() - premierSaut, 2, 1e-9);
    EXPECT_EQ(bulle_->jumpKind(), JumpKind::drop);
    EXPECT_NEAR(bulle_->pose().stretch, 1, 1e-9);
    avancer(1.39);
    EXPECT_EQ(bulle_->mood(), Bulle::Mood::love);
    avancer(0.02);
    EXPECT_EQ(bulle_->mood(), Bulle::Mood::normal);
    // The eyes looked straight ahead during the mood.
    proche(bulle_->gaze(), {0, 0});
}

TEST_F(BulleTest, LesRebondsSeSuiventA120A380msEtLeDernierFinitQuandOnArrete)
{
    creer();
    bulle_->setBouncing(true);
    std::vector<std::pair<double, JumpKind>> sauts;
    parcourir(30, [&] {
        const auto debut = bulle_->jumpStart();
        if (debut && (sauts.empty() || sauts.back().first != *debut)) sauts.push_back({*debut, bulle_->jumpKind()});
    });
    ASSERT_GE(sauts.size(), 10u);
    std::set<JumpKind> genres;
    for (std::size_t i = 1; i < sauts.size(); ++i) {
        SCOPED_TRACE(i);
        const double pause = sauts[i].first - (sauts[i - 1].first + jumpDuration(sauts[i - 1].second));
        EXPECT_GE(pause, 0.12 - 1.0 / 60);
        EXPECT_LE(pause, 0.38 + 1.0 / 60);
        genres.insert(sauts[i].second);
    }
    EXPECT_EQ(genres.size(), 2u);

    // Switched off mid-jump: that jump runs to its end, and no other follows.
    bulle_->setJoy(1);
    const double debut = *bulle_->jumpStart();
    bulle_->setBouncing(false);
    avancer(0.5);
    ASSERT_TRUE(bulle_->jumpStart());
    EXPECT_EQ(*bulle_->jumpStart(), debut);
    avancer(5);
    EXPECT_FALSE(bulle_->jumpStart());
}

TEST_F(BulleTest, LHorlogeDesImagesNeTourneQuePendantUnSautOuUnMouvement)
{
    Bulle::Entrees entrees;
    entrees.lookAt = QPointF(0, 0);
    creer(entrees);
    avancer(1);
    auto images = [&] { return horloges_.horloge.nombreDImages(); };
    // At rest, with its gaze fixed, only its blinks (a fifth of a second every few seconds) take frames.
    long avant = images();
    avancer(3);
    EXPECT_LT(images() - avant, 40);
    // A jump takes every frame while it runs.
    bulle_->setJoy(1);
    avant = images();
    avancer(1.3);
    EXPECT_GE(images() - avant, 75);
}

} // namespace
