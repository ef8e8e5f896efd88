#include "Plateforme/GestionnaireFichiersFreedesktop.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>

using Plateforme::GestionnaireFichiersFreedesktop;
namespace fs = std::filesystem;

namespace {

/// A file manager on a test bus: notes each call it gets; told to fail, answers each with an error.
class GestionnaireFactice : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    struct Appel
    {
        std::string methode;
        QStringList adresses;
        QString demarrage;
    };
    std::vector<Appel> appels;
    bool echouer = false;

public slots:
    void ShowFolders(const QStringList& adresses, const QString& demarrage)
    {
        noter("ShowFolders", adresses, demarrage);
    }
    void ShowItems(const QStringList& adresses, const QString& demarrage) { noter("ShowItems", adresses, demarrage); }

private:
    void noter(const char* methode, const QStringList& adresses, const QString& demarrage)
    {
        appels.push_back({methode, adresses, demarrage});
        if (echouer) sendErrorReply(QDBusError::Failed, QStringLiteral("échec voulu par l'essai"));
    }
};

enum class Bureau
{
    /// A file manager answers on the bus.
    gestionnaire,
    /// A file manager is there but fails every request.
    gestionnaireEnEchec,
    /// A bus, but no file manager on it.
    busSansGestionnaire,
    /// No session bus at all.
    sansBus,
};

/// A private session bus, a file manager played on it when the case wants one, and an opener of last resort
/// that writes each argument it gets, one per line, into a journal.
class GestionnaireFichiersFreedesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Essai::assurerApplicationQt();
        std::string erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        if (!bus_) GTEST_SKIP() << erreur;
        ouvreur_ = dossier_ / "ouvreur";
        Essai::ecrire(ouvreur_, "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done >> '" +
                                    journal_.string() + "'\n");
        fs::permissions(ouvreur_, fs::perms::owner_all);
        // A name a shell would act on, were one ever involved.
        dossierVise_ = dossier_ / "Mes raccourcis à moi; $(touch piege) `touch piege`";
        fs::create_directory(dossierVise_);
        fichierVise_ = dossierVise_ / "note d'été.txt";
        Essai::ecrire(fichierVise_, "x");
    }

    void TearDown() override
    {
        if (serveur_.isConnected()) QDBusConnection::disconnectFromBus(nomServeur_);
        if (client_.isConnected()) QDBusConnection::disconnectFromBus(nomClient_);
    }

    /// The adapter for the case, with the file manager of the case on the bus.
    std::unique_ptr<GestionnaireFichiersFreedesktop> preparer(Bureau bureau)
    {
        if (bureau == Bureau::sansBus)
            return std::make_unique<GestionnaireFichiersFreedesktop>(QDBusConnection(QString()), planificateur_,
                                                                     QString::fromStdString(ouvreur_.string()));
        const auto adresse = QString::fromStdString(bus_->adresse());
        if (bureau != Bureau::busSansGestionnaire) {
            serveur_ = QDBusConnection::connectToBus(adresse, nomServeur_);
            factice_.echouer = bureau == Bureau::gestionnaireEnEchec;
            EXPECT_TRUE(serveur_.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &factice_,
                                                QDBusConnection::ExportAllSlots));
            EXPECT_TRUE(serveur_.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        }
        client_ = QDBusConnection::connectToBus(adresse, nomClient_);
        return std::make_unique<GestionnaireFichiersFreedesktop>(client_, planificateur_,
                                                                 QString::fromStdString(ouvreur_.string()));
    }

    /// The arguments the opener of last resort got, in order.
    std::vector<std::string> ouvertures() const
    {
        std::vector<std::string> lignes;
        std::ifstream flux(journal_);
        for (std::string ligne; std::getline(flux, ligne);)
            lignes.push_back(ligne);
        return lignes;
    }

    Fondation::PlanificateurManuel planificateur_;
    Essai::DossierTemporaire dossier_;
    const fs::path journal_ = dossier_ / "ouvertures.txt";
    fs::path ouvreur_, dossierVise_, fichierVise_;
    std::unique_ptr<Essai::BusDeTest> bus_;
    const QString nomServeur_ = QStringLiteral("gestionnaire-factice");
    const QString nomClient_ = QStringLiteral("gestionnaire-client");
    QDBusConnection serveur_{QString()};
    QDBusConnection client_{QString()};
    GestionnaireFactice factice_;
};

/// The path a file address names, and whether the address is written as one (no raw space or accent).
std::pair<std::string, bool> lireAdresse(const QString& adresse)
{
    const QUrl url(adresse, QUrl::StrictMode);
    const bool encodee = adresse.startsWith(QStringLiteral("file:///")) && !adresse.contains(QLatin1Char(' ')) &&
                         !adresse.contains(QStringLiteral("à"));
    return {url.toLocalFile().toStdString(), encodee};
}

TEST_F(GestionnaireFichiersFreedesktopTest, LeGestionnaireDuBureauOuvreLeDossierEtMontreLeFichier)
{
    auto gestionnaire = preparer(Bureau::gestionnaire);
    gestionnaire->ouvrirDossier(dossierVise_);
    gestionnaire->montrerFichier(fichierVise_);
    ASSERT_TRUE(Essai::attendreQue([&] { return factice_.appels.size() == 2; }));

    struct Attendu
    {
        const char* methode;
        fs::path chemin;
    };
    const Attendu attendus[] = {{"ShowFolders", dossierVise_}, {"ShowItems", fichierVise_}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(attendus[i].methode);
        const auto& appel = factice_.appels[i];
        EXPECT_EQ(appel.methode, attendus[i].methode);
        ASSERT_EQ(appel.adresses.size(), 1);
        const auto [chemin, encodee] = lireAdresse(appel.adresses.first());
        EXPECT_EQ(chemin, attendus[i].chemin.string());
        EXPECT_TRUE(encodee) << appel.adresses.first().toStdString();
        EXPECT_EQ(appel.demarrage, QString());
    }
    Essai::tourner(0.2);
    EXPECT_TRUE(ouvertures().empty()) << "rien d'autre n'est ouvert quand le gestionnaire répond";
}

TEST_F(GestionnaireFichiersFreedesktopTest, SansGestionnaireQuiRepondLeDossierEstOuvertSansShell)
{
    struct Cas
    {
        const char* nom;
        Bureau bureau;
        std::size_t appelsAttendus;
    };
    // A manager that failed is not asked again at once: the second folder goes straight to the opener.
    for (const auto& cas :
         {Cas{"gestionnaire en échec", Bureau::gestionnaireEnEchec, 1},
          Cas{"bus sans gestionnaire", Bureau::busSansGestionnaire, 0}, Cas{"sans bus", Bureau::sansBus, 0}}) {
        SCOPED_TRACE(cas.nom);
        fs::remove(journal_);
        factice_.appels.clear();
        auto gestionnaire = preparer(cas.bureau);
        gestionnaire->ouvrirDossier(dossierVise_);
        ASSERT_TRUE(Essai::attendreQue([&] { return ouvertures().size() == 1; }));
        gestionnaire->montrerFichier(fichierVise_);
        ASSERT_TRUE(Essai::attendreQue([&] { return ouvertures().size() == 2; }));
        // The folder itself, then the folder that holds the file: the path as it is, in one argument.
        EXPECT_EQ(ouvertures(), (std::vector<std::string>{dossierVise_.string(), dossierVise_.string()}));
        EXPECT_EQ(factice_.appels.size(), cas.appelsAttendus);
        EXPECT_FALSE(fs::exists(dossier_ / "piege")) << "aucun shell n'a lu le chemin";
        gestionnaire.reset();
        TearDown();
        serveur_ = client_ = QDBusConnection(QString());
    }
}

TEST_F(GestionnaireFichiersFreedesktopTest, LeGestionnaireEstRedemandeApresLAttenteOuDesQuIlArrive)
{
    auto gestionnaire = preparer(Bureau::gestionnaireEnEchec);
    gestionnaire->ouvrirDossier(dossierVise_);
    ASSERT_TRUE(Essai::attendreQue([&] { return ouvertures().size() == 1; }));
    planificateur_.avancer(4.9);
    gestionnaire->ouvrirDossier(dossierVise_);
    ASSERT_TRUE(Essai::attendreQue([&] { return ouvertures().size() == 2; }));
    EXPECT_EQ(factice_.appels.size(), 1u);

    planificateur_.avancer(0.1);
    factice_.echouer = false;
    gestionnaire->ouvrirDossier(dossierVise_);
    ASSERT_TRUE(Essai::attendreQue([&] { return factice_.appels.size() == 2; })) << "asked again after 5 s";
    Essai::tourner(0.1);
    EXPECT_EQ(ouvertures().size(), 2u);

    // A manager that quits fails the next call; one that takes the name is asked at once.
    ASSERT_TRUE(serveur_.unregisterService(QStringLiteral("org.freedesktop.FileManager1")));
    gestionnaire->ouvrirDossier(dossierVise_);
    ASSERT_TRUE(Essai::attendreQue([&] { return ouvertures().size() == 3; }));
    ASSERT_TRUE(serveur_.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    Essai::tourner(0.2);
    gestionnaire->ouvrirDossier(dossierVise_);
    ASSERT_TRUE(Essai::attendreQue([&] { return factice_.appels.size() == 3; })) << "within the wait";
    Essai::tourner(0.1);
    EXPECT_EQ(ouvertures().size(), 3u);
}

TEST_F(GestionnaireFichiersFreedesktopTest, UnCheminRelatifEstDonneEnEntier)
{
    auto gestionnaire = preparer(Bureau::gestionnaire);
    const auto ici = fs::current_path();
    fs::current_path(dossier_.chemin());
    gestionnaire->ouvrirDossier("Mes raccourcis à moi; $(touch piege) `touch piege`/../" +
                                dossierVise_.filename().string());
    fs::current_path(ici);
    ASSERT_TRUE(Essai::attendreQue([&] { return factice_.appels.size() == 1; }));
    EXPECT_EQ(lireAdresse(factice_.appels[0].adresses.first()).first, dossierVise_.string());
}

} // namespace

#include "GestionnaireFichiersFreedesktopTest.moc"
