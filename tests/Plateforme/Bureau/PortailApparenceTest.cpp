// The desktop's appearance read from a portal played by the test on a private bus: the reader never waits for
// it, applies its answers whenever they come, stands in what it said last time meanwhile, and remembers it.

#include "Plateforme/PortailApparence.hpp"

#include "Plateforme/Apparence.hpp"
#include "Plateforme/Bureau/support/ServiceFactice.hpp"
#include "Plateforme/SouvenirApparence.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <utility>

using Plateforme::Apparence;
using Plateforme::PortailApparence;
using Plateforme::SouvenirApparence;

namespace {

const QString servicePortail = QStringLiteral("org.freedesktop.portal.Desktop");
const QString cheminPortail = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfaceReglages = QStringLiteral("org.freedesktop.portal.Settings");
const QString espaceApparence = QStringLiteral("org.freedesktop.appearance");
const QString espaceGnome = QStringLiteral("org.gnome.desktop.interface");

/// What the desktop's portal answers to `Read`: the setting from its table, in one variant as the portal's
/// documentation says or wrapped in a second one as older portals do; a setting it does not have, the portal's
/// NotFound error; with `erreur`, that error instead of any answer. Read on the portal's thread.
class Reglages
{
public:
    void regler(const QString& espace, const QString& cle, const QVariant& valeur)
    {
        QMutexLocker verrou(&verrou_);
        valeurs_[{espace, cle}] = valeur;
    }
    void emballer(bool emballe)
    {
        QMutexLocker verrou(&verrou_);
        emballe_ = emballe;
    }
    void echouer(const QString& erreur)
    {
        QMutexLocker verrou(&verrou_);
        erreur_ = erreur;
    }

    QDBusMessage repondre(const QDBusMessage& lecture) const
    {
        QMutexLocker verrou(&verrou_);
        if (!erreur_.isEmpty()) return lecture.createErrorReply(erreur_, QStringLiteral("refusé"));
        const auto arguments = lecture.arguments();
        const auto trouve = valeurs_.find({arguments.value(0).toString(), arguments.value(1).toString()});
        if (trouve == valeurs_.end())
            return lecture.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                            QStringLiteral("Requested setting not found"));
        const QVariant valeur = QVariant::fromValue(QDBusVariant(trouve->second));
        return lecture.createReply(emballe_ ? QVariant::fromValue(QDBusVariant(valeur)) : valeur);
    }

private:
    mutable QMutex verrou_;
    std::map<std::pair<QString, QString>, QVariant> valeurs_;
    bool emballe_ = false;
    QString erreur_;
};

class PortailApparenceTest : public Essai::AvecBusPrive
{
protected:
    void SetUp() override
    {
        AvecBusPrive::SetUp();
        if (IsSkipped()) return;
        portail_ = std::make_unique<Essai::ServiceFactice>(
            adresse_, "portail", cheminPortail, interfaceReglages,
            [this](const QDBusMessage& lecture) { return reglages_.repondre(lecture); });
    }

    void publier() { ASSERT_TRUE(portail_->publier(servicePortail)); }

    void annoncer(const QString& espace, const QString& cle, const QVariant& valeur)
    {
        reglages_.regler(espace, cle, valeur);
        QDBusMessage signal = QDBusMessage::createSignal(cheminPortail, interfaceReglages, "SettingChanged");
        signal << espace << cle << QVariant::fromValue(QDBusVariant(valeur));
        portail_->emettre(signal);
    }

    /// The desktop's two settings: 1 dark / 2 light / 0 no preference, and the animations.
    void reglerBureau(uint schema, bool animations)
    {
        reglages_.regler(espaceApparence, "color-scheme", QVariant::fromValue(schema));
        reglages_.regler(espaceGnome, "enable-animations", animations);
    }

    QDBusConnection lecteur() { return connexion("lecteur"); }

    std::filesystem::path souvenir() const { return dossier_ / "cache" / "apparence.json"; }

    Reglages reglages_;
    std::unique_ptr<Essai::ServiceFactice> portail_;
    Essai::DossierTemporaire dossier_;
};

TEST_F(PortailApparenceTest, LaConstructionNAttendPasLePortailEtSaReponseSAppliqueQuandElleVient)
{
    reglerBureau(1, false);
    portail_->retenir(true);
    publier();

    Apparence apparence;
    PortailApparence lecture(lecteur(), apparence, souvenir());
    // Both questions are on their way and none is answered: the construction has returned all the same.
    ASSERT_TRUE(Essai::attendreQue([&] { return portail_->appels() == 2; }));
    EXPECT_TRUE(lecture.lectureEnCours());
    EXPECT_FALSE(apparence.sombre());
    EXPECT_FALSE(apparence.reduireMouvements());
    EXPECT_FALSE(SouvenirApparence::lire(souvenir())) << "nothing is remembered before the portal has spoken";

    portail_->liberer();
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre() && apparence.reduireMouvements(); }));
    EXPECT_FALSE(lecture.lectureEnCours());
    EXPECT_EQ(SouvenirApparence::lire(souvenir()), (SouvenirApparence{true, true}));
}

TEST_F(PortailApparenceTest, CeQueLePortailAditLaDerniereFoisTientLieuDeReponseJusquACeQuIlReponde)
{
    /// How the portal answers, if there is one.
    enum class Portail
    {
        absent,
        direct,
        emballe,
        refuse,
        /// Lets the call expire: says nothing of the desktop.
        muet,
    };
    struct Cas
    {
        const char* nom;
        std::optional<SouvenirApparence> souvenir;
        Portail portail;
        /// What the desktop prefers: colour scheme, animations.
        uint schema;
        bool animations;
        /// Dark and reduced motion while the answer is awaited, then once it came; what is remembered then.
        std::pair<bool, bool> avant, apres;
        SouvenirApparence retenu;
    };
    // Dark and still (S), light and moving (C), dark and moving (M); remembered as such, or no opinion.
    using Etat = std::pair<bool, bool>;
    const Etat S{true, true}, C{false, false}, M{true, false};
    const SouvenirApparence sombre{true, true}, clair{false, false}, mouvant{true, false}, sansAvis{};
    const Cas cas[] = {
        {"sans souvenir, un bureau sombre", std::nullopt, Portail::direct, 1, false, C, S, sombre},
        {"un bureau devenu clair", sombre, Portail::direct, 2, true, S, C, clair},
        {"une valeur emballée deux fois", clair, Portail::emballe, 1, false, C, S, sombre},
        {"sans préférence", SouvenirApparence{true, {}}, Portail::direct, 0, true, M, C, {{}, false}},
        {"un portail qui refuse", sombre, Portail::refuse, 1, false, S, C, sansAvis},
        {"pas de portail", sombre, Portail::absent, 1, false, S, C, sansAvis},
        {"un portail muet", mouvant, Portail::muet, 2, false, M, M, mouvant},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(souvenir());
        if (c.souvenir) {
            ASSERT_TRUE(c.souvenir->ecrire(souvenir()));
        }
        reglerBureau(c.schema, c.animations);
        portail_->retenir(true);
        reglages_.emballer(c.portail == Portail::emballe);
        reglages_.echouer(c.portail == Portail::refuse ? QStringLiteral("org.freedesktop.DBus.Error.Failed")
                          : c.portail == Portail::muet ? QStringLiteral("org.freedesktop.DBus.Error.NoReply")
                                                       : QString());
        if (c.portail != Portail::absent) publier();

        {
            const int lectures = portail_->appels();
            Apparence apparence;
            PortailApparence lecture(lecteur(), apparence, souvenir());
            EXPECT_EQ(std::pair(apparence.sombre(), apparence.reduireMouvements()), c.avant);
            if (c.portail != Portail::absent) {
                ASSERT_TRUE(Essai::attendreQue([&] { return portail_->appels() == lectures + 2; }));
                portail_->liberer();
            }
            ASSERT_TRUE(Essai::attendreQue([&] { return !lecture.lectureEnCours(); }));
            EXPECT_EQ(std::pair(apparence.sombre(), apparence.reduireMouvements()), c.apres);
            EXPECT_EQ(SouvenirApparence::lire(souvenir()), c.retenu);
        }
        portail_->retirer();
        portail_->retenir(false);
    }
}

TEST_F(PortailApparenceTest, LesChangementsDuBureauSeSuiventEnDirectEtSeRetiennent)
{
    reglerBureau(1, false);
    publier();

    Apparence apparence;
    PortailApparence lecture(lecteur(), apparence, souvenir());
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre() && apparence.reduireMouvements(); }));

    int changements = 0;
    auto connexion = apparence.changement.connecter([&] { ++changements; });
    annoncer(espaceApparence, "color-scheme", QVariant::fromValue(2u));
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.sombre(); }));
    annoncer(espaceGnome, "enable-animations", true);
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.reduireMouvements(); }));
    EXPECT_EQ(SouvenirApparence::lire(souvenir()), (SouvenirApparence{false, false}));
    // "No preference" leaves the default; a setting of another namespace, or a value of the wrong type, changes
    // nothing.
    annoncer(espaceApparence, "color-scheme", QVariant::fromValue(1u));
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre(); }));
    annoncer(espaceApparence, "color-scheme", QVariant::fromValue(0u));
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.sombre(); }));
    annoncer(espaceApparence, "accent-color", QVariant::fromValue(1u));
    annoncer(espaceGnome, "enable-animations", QStringLiteral("false"));
    Essai::tourner(0.1);
    EXPECT_EQ(changements, 4);
    EXPECT_FALSE(apparence.reduireMouvements());
    EXPECT_EQ(SouvenirApparence::lire(souvenir()), (SouvenirApparence{std::nullopt, std::nullopt}));

    // An override set by a test or a capture hides the desktop's changes.
    apparence.forcerSombre(true);
    annoncer(espaceApparence, "color-scheme", QVariant::fromValue(2u));
    Essai::tourner(0.1);
    EXPECT_TRUE(apparence.sombre());
}

TEST_F(PortailApparenceTest, UnPortailVenuApresCoupEstInterrogeUneFois)
{
    reglerBureau(1, true);
    Apparence apparence;
    PortailApparence lecture(lecteur(), apparence, souvenir());
    ASSERT_TRUE(Essai::attendreQue([&] { return !lecture.lectureEnCours(); }));
    EXPECT_FALSE(apparence.sombre());

    publier();
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre(); }));
    Essai::tourner(0.2);
    EXPECT_EQ(portail_->appels(), 2) << "each setting asked once, when the portal took its name";
}

TEST_F(PortailApparenceTest, SansBusPersonneNeRepondEtLeSouvenirNeSertPas)
{
    ASSERT_TRUE((SouvenirApparence{true, true}).ecrire(souvenir()));
    Apparence apparence;
    PortailApparence lecture(QDBusConnection(QStringLiteral("aucun")), apparence, souvenir());
    EXPECT_FALSE(lecture.lectureEnCours());
    EXPECT_FALSE(apparence.sombre());
    EXPECT_FALSE(apparence.reduireMouvements());
}

} // namespace
