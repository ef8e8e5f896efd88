#include "RozuriruveUI/NoticeToastModel.hpp"

#include "Fondation/PlanificateurManuel.hpp"

#include <gtest/gtest.h>
#include <memory>

using namespace RozuriruveUI;

namespace {

/// The toast's rules on a manual scheduler, advanced step by step to the instants that matter.
class NoticeToastModelTest : public ::testing::Test
{
protected:
    /// Moves the clock to the absolute time `t`.
    void aller(double t) { planificateur_.avancer(t - planificateur_.maintenant()); }
    std::string affiche() const
    {
        return modele_.shown() && modele_.current() ? modele_.current()->title() : std::string("—");
    }

    Notices notices_;
    Fondation::PlanificateurManuel planificateur_;
    NoticeToastModel modele_{notices_, planificateur_};
};

struct Etape
{
    double t;
    const char* montre;
};

TEST_F(NoticeToastModelTest, UneALaFoisLaSuivante035sApresQueLaPremiereSeCache)
{
    modele_.appear(true);
    notices_.info("A");
    notices_.error("B");
    notices_.success("C");
    // A 5 s, a gap of 0.35 s, B (an error) 9 s, a gap, C 5 s.
    const Etape etapes[] = {{0, "A"},     {4.99, "A"}, {5.0, "—"},   {5.34, "—"}, {5.35, "B"}, {14.34, "B"},
                            {14.35, "—"}, {14.7, "C"}, {19.69, "C"}, {19.7, "—"}, {30, "—"}};
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.t);
        aller(e.t);
        EXPECT_EQ(affiche(), e.montre);
    }
    // The last one is kept, hidden, until another replaces it.
    ASSERT_TRUE(modele_.current());
    EXPECT_EQ(modele_.current()->title(), "C");
}

TEST_F(NoticeToastModelTest, UneNoticeTenaceResteJusquAuRetraitEtRevientSiSonToastPart)
{
    Notice tenace(Notice::Kind::error, "Le son n'a pas pu démarrer.");
    tenace.sticky = true;
    const Notice attente(Notice::Kind::info, "Après");
    modele_.appear(true);
    notices_.post(tenace);
    notices_.post(attente);
    // On display past an error's time; the next waits behind it.
    aller(NoticeToastModel::dureeErreur + 60);
    EXPECT_EQ(affiche(), "Le son n'a pas pu démarrer.");
    EXPECT_EQ(notices_.pending().size(), 1u);

    // Its toast goes (a panel made afresh at each opening): the next toast on the queue shows it again.
    {
        auto autre = std::make_unique<Notices>();
        autre->post(tenace);
        {
            NoticeToastModel part(*autre, planificateur_);
            part.appear(true);
            ASSERT_TRUE(part.shown());
        }
        ASSERT_EQ(autre->pending().size(), 1u);
        EXPECT_EQ(autre->pending().front(), tenace);
    }

    // Withdrawn: off the toast at once, and the next one comes.
    notices_.withdraw(tenace);
    EXPECT_EQ(affiche(), "—");
    aller(planificateur_.maintenant() + NoticeToastModel::delaiSuivant);
    EXPECT_EQ(affiche(), "Après");
    // A notice withdrawn while it waits leaves the queue; withdrawing one that is gone changes nothing.
    const Notice retiree(Notice::Kind::info, "Retirée");
    notices_.post(retiree);
    notices_.withdraw(retiree);
    notices_.withdraw(retiree);
    EXPECT_TRUE(notices_.pending().empty());
    EXPECT_EQ(affiche(), "Après");
}

TEST_F(NoticeToastModelTest, LesNoticesAttendentQueLaFenetreSoitActive)
{
    modele_.appear(false);
    notices_.info("A");
    notices_.info("B");
    aller(10);
    EXPECT_EQ(affiche(), "—");
    EXPECT_EQ(notices_.pending().size(), 2u);
    modele_.setActive(true);
    EXPECT_EQ(affiche(), "A");
    // Going inactive does not interrupt the one on display, but the next waits again.
    modele_.setActive(false);
    aller(15);
    EXPECT_EQ(affiche(), "—");
    aller(20);
    EXPECT_EQ(affiche(), "—");
    modele_.setActive(true);
    EXPECT_EQ(affiche(), "B");
}

TEST_F(NoticeToastModelTest, FermerAnnuleLaFermetureAutomatiqueSansCacherLaSuivante)
{
    modele_.appear(true);
    notices_.info("A");
    notices_.info("B");
    aller(1);
    modele_.hide();
    EXPECT_FALSE(modele_.hidePending());
    const Etape etapes[] = {{1.0, "—"}, {1.35, "B"}, {5.0, "B"}, {6.34, "B"}, {6.35, "—"}};
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.t);
        aller(e.t);
        EXPECT_EQ(affiche(), e.montre);
    }
}

TEST_F(NoticeToastModelTest, UneNoticePosteeDansLIntervalleSeMontreAussitot)
{
    modele_.appear(true);
    notices_.info("A");
    aller(5.1);
    EXPECT_EQ(affiche(), "—");
    notices_.info("B");
    EXPECT_EQ(affiche(), "B");
    notices_.info("C");
    // The delayed look for the next at 5.35 finds B on display and leaves C waiting.
    aller(5.4);
    EXPECT_EQ(affiche(), "B");
    EXPECT_EQ(notices_.pending().size(), 1u);
    aller(10.1);
    EXPECT_EQ(affiche(), "—");
    aller(10.45);
    EXPECT_EQ(affiche(), "C");
}

TEST_F(NoticeToastModelTest, UnSuccesAugmenteLAmour025sApresEtLaBulleNeLeVoitQuePendantUnSucces)
{
    modele_.appear(true);
    notices_.success("A");
    EXPECT_EQ(modele_.love(), 0);
    aller(0.24);
    EXPECT_EQ(modele_.love(), 0);
    aller(0.25);
    EXPECT_EQ(modele_.love(), 1);
    EXPECT_EQ(modele_.loveForBubble(), 1);
    notices_.error("B");
    aller(5.35);
    EXPECT_EQ(affiche(), "B");
    EXPECT_EQ(modele_.love(), 1);
    EXPECT_EQ(modele_.loveForBubble(), 0);
    notices_.success("C");
    // B stays 9 s, then C comes 0.35 s later.
    aller(14.7);
    EXPECT_EQ(affiche(), "C");
    // The count goes on across notices.
    EXPECT_EQ(modele_.loveForBubble(), 1);
    aller(14.95);
    EXPECT_EQ(modele_.loveForBubble(), 2);
}

TEST(NoticeToastModelVieTest, LesDelaisNeFontRienUneFoisLeModeleParti)
{
    Notices notices;
    Fondation::PlanificateurManuel planificateur;
    auto modele = std::make_unique<NoticeToastModel>(notices, planificateur);
    modele->appear(true);
    notices.success("A");
    notices.info("B");
    modele->hide();
    modele.reset();
    planificateur.avancer(20);
    // Nobody took B: the late look for the next did nothing.
    EXPECT_EQ(notices.pending().size(), 1u);
}

} // namespace
