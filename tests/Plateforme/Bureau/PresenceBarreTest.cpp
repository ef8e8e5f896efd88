// Whether the desktop shows a tray, learnt from a StatusNotifierWatcher played by the test on a private bus: never
// waiting for it, believing only a watcher that answers promptly, and asking again when the desktop changes.

#include "Plateforme/PresenceBarre.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Plateforme/Bureau/support/ServiceFactice.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using Plateforme::PresenceBarre;
using namespace std::chrono_literals;

namespace {

const QString serviceVeilleur = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString cheminVeilleur = QStringLiteral("/StatusNotifierWatcher");

/// What the tray watcher answers to "IsStatusNotifierHostRegistered": whether a tray has joined it, or an error.
/// Read on the watcher's thread.
class Hote
{
public:
    void definir(bool present, bool refus = false)
    {
        QMutexLocker verrou(&verrou_);
        present_ = present;
        refus_ = refus;
    }
    QDBusMessage repondre(const QDBusMessage& question) const
    {
        QMutexLocker verrou(&verrou_);
        if (refus_)
            return question.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                             QStringLiteral("non"));
        return question.createReply(QVariant::fromValue(QDBusVariant(present_)));
    }

private:
    mutable QMutex verrou_;
    bool present_ = true;
    bool refus_ = false;
};

class PresenceBarreTest : public Essai::AvecBusPrive
{
protected:
    void SetUp() override
    {
        AvecBusPrive::SetUp();
        if (IsSkipped()) return;
        veilleur_ = std::make_unique<Essai::ServiceFactice>(
            adresse_, "veilleur", cheminVeilleur, QStringLiteral("org.freedesktop.DBus.Properties"),
            [this](const QDBusMessage& question) { return hote_.repondre(question); });
    }

    void publier() { ASSERT_TRUE(veilleur_->publier(serviceVeilleur)); }

    void annoncerHote(bool present)
    {
        hote_.definir(present);
        veilleur_->emettre(QDBusMessage::createSignal(cheminVeilleur, serviceVeilleur,
                                                      present ? QStringLiteral("StatusNotifierHostRegistered")
                                                              : QStringLiteral("StatusNotifierHostUnregistered")));
    }

    /// `reponseRapide`: 1 h, every answer is prompt; 0, none is.
    std::unique_ptr<PresenceBarre> presence(std::chrono::milliseconds reponseRapide = 1h)
    {
        auto p = std::make_unique<PresenceBarre>(
            connexion("application"), planificateur_, [this] { return barreX11_; },
            PresenceBarre::Reglages{reponseRapide});
        connexions_.push_back(p->changement.connecter([this](bool presente) { annonces_.push_back(presente); }));
        p->demarrer();
        return p;
    }

    /// Times the pauses after a late answer.
    Fondation::PlanificateurManuel planificateur_;
    Hote hote_;
    std::unique_ptr<Essai::ServiceFactice> veilleur_;
    bool barreX11_ = false;
    std::vector<bool> annonces_;
    std::vector<Fondation::Connexion> connexions_;
};

TEST_F(PresenceBarreTest, UnVeilleurQuiRepondSansTarderMontreLaBarreQuandIlRepond)
{
    veilleur_->retenir(true);
    publier();
    auto p = presence();
    // Made at once, before any answer.
    ASSERT_TRUE(Essai::attendreQue([&] { return veilleur_->appels() == 1; }));
    EXPECT_FALSE(p->presente());
    veilleur_->liberer();
    ASSERT_TRUE(Essai::attendreQue([&] { return p->presente(); }));
    EXPECT_EQ(annonces_, std::vector<bool>{true});

    // The tray leaves, then comes back: asked again each time.
    veilleur_->retenir(false);
    annoncerHote(false);
    ASSERT_TRUE(Essai::attendreQue([&] { return !p->presente(); }));
    annoncerHote(true);
    ASSERT_TRUE(Essai::attendreQue([&] { return p->presente(); }));
    EXPECT_EQ(annonces_, (std::vector<bool>{true, false, true}));
}

TEST_F(PresenceBarreTest, SansVeilleurNiHoteLaBarreX11PrendLeRelais)
{
    const struct
    {
        const char* nom;
        bool veilleur;
        bool hote;
        bool refus;
        bool barreX11;
        bool presente;
    } cas[] = {
        {"ni veilleur ni barre X11", false, false, false, false, false},
        {"une barre X11 seule", false, false, false, true, true},
        {"un veilleur sans hôte, sans barre X11", true, false, false, false, false},
        {"un veilleur sans hôte et une barre X11", true, false, false, true, true},
        {"un veilleur qui refuse et une barre X11", true, true, true, true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.veilleur) publier();
        hote_.definir(c.hote, c.refus);
        barreX11_ = c.barreX11;
        const int questions = veilleur_->appels();
        bool repondu = false;
        auto p = presence();
        auto fin = p->changement.connecter([&](bool) { repondu = true; });
        // Without a watcher, the bus answers for it; with one, it answers: either way the question is over once
        // it has been asked and the answer reached us, which a change, or a quiet while, shows.
        if (c.veilleur) {
            ASSERT_TRUE(Essai::attendreQue([&] { return veilleur_->appels() == questions + 1; }));
        }
        Essai::attendreQue([&] { return repondu; }, 0.5);
        EXPECT_EQ(p->presente(), c.presente);
        p.reset();
        veilleur_->retirer();
        QDBusConnection::disconnectFromBus("application");
    }
}

TEST_F(PresenceBarreTest, UnVeilleurLentNEstPasCruEtEstRedemandeApresUnePauseQuiDouble)
{
    publier();
    barreX11_ = true; // even an X11 tray waits: Qt would ask the slow watcher first
    auto p = presence(0ms);
    // Each answer is late: the next question waits 1 s, then 2, then 4, and never comes sooner.
    for (const auto& [appels, pause] : {std::pair{1, 1.0}, {2, 2.0}, {3, 4.0}}) {
        SCOPED_TRACE(appels);
        ASSERT_TRUE(Essai::attendreQue([&] { return planificateur_.prochaineEcheance().has_value(); }));
        EXPECT_EQ(veilleur_->appels(), appels);
        EXPECT_DOUBLE_EQ(*planificateur_.prochaineEcheance() - planificateur_.maintenant(), pause);
        planificateur_.avancer(pause - 0.01);
        Essai::tourner(0.05);
        EXPECT_EQ(veilleur_->appels(), appels) << "asked again before the pause's end";
        planificateur_.avancer(0.01);
        ASSERT_TRUE(Essai::attendreQue([&] { return veilleur_->appels() == appels + 1; }));
    }
    EXPECT_FALSE(p->presente());
    EXPECT_TRUE(annonces_.empty());

    // A tray that joins the watcher is a reason to ask at once, and the pauses start over.
    ASSERT_TRUE(Essai::attendreQue([&] { return planificateur_.prochaineEcheance().has_value(); }));
    annoncerHote(true);
    ASSERT_TRUE(Essai::attendreQue([&] { return veilleur_->appels() == 5; }));
    ASSERT_TRUE(Essai::attendreQue([&] { return planificateur_.prochaineEcheance().has_value(); }));
    EXPECT_DOUBLE_EQ(*planificateur_.prochaineEcheance() - planificateur_.maintenant(), 1.0);
}

TEST_F(PresenceBarreTest, UnVeilleurVenuApresEstInterroge)
{
    auto p = presence();
    Essai::tourner(0.1);
    EXPECT_FALSE(p->presente());
    publier();
    ASSERT_TRUE(Essai::attendreQue([&] { return p->presente(); }));
    EXPECT_EQ(veilleur_->appels(), 1);
}

TEST(PresenceBarreSansBusTest, RienNEstDemandeAvantLeDemarrageEtSeuleLaBarreX11Compte)
{
    for (const bool x11 : {false, true}) {
        int questions = 0;
        Fondation::PlanificateurManuel planificateur;
        PresenceBarre p(QDBusConnection(QStringLiteral("aucun")), planificateur,
                        [&] {
                            ++questions;
                            return x11;
                        },
                        {});
        EXPECT_EQ(questions, 0);
        EXPECT_FALSE(p.presente());
        p.demarrer();
        p.demarrer();
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(p.presente(), x11);
    }
}

} // namespace
