#include "Signaux/Sources/SourceVerrouillage.hpp"

#include "Plateforme/SuiviProprietaire.hpp"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QVariantMap>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>
#include <xcb/dpms.h>

namespace Signaux {

namespace {

const QString serviceLogind = QStringLiteral("org.freedesktop.login1");
const QString cheminGestionnaire = QStringLiteral("/org/freedesktop/login1");
const QString interfaceGestionnaire = QStringLiteral("org.freedesktop.login1.Manager");
const QString interfaceSession = QStringLiteral("org.freedesktop.login1.Session");
const QString interfaceProprietes = QStringLiteral("org.freedesktop.DBus.Properties");

/// A screen saver's service, the paths it signals on, and the path to ask for its state.
struct Economiseur
{
    QString service;
    QStringList chemins;
    QString interface;
};

const std::vector<Economiseur>& economiseurs()
{
    static const std::vector<Economiseur> liste{
        {QStringLiteral("org.freedesktop.ScreenSaver"),
         {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")},
         QStringLiteral("org.freedesktop.ScreenSaver")},
        {QStringLiteral("org.gnome.ScreenSaver"),
         {QStringLiteral("/org/gnome/ScreenSaver")},
         QStringLiteral("org.gnome.ScreenSaver")},
    };
    return liste;
}

} // namespace

/// Lives while the source is started: the D-Bus signal hooks and the pending calls die with it.
class RecepteurVerrouillage : public QObject
{
    Q_OBJECT

public:
    RecepteurVerrouillage(QDBusConnection busSysteme, QDBusConnection busSession, std::string idSession,
                          SourceDeSignaux::Rappel rappel)
        : busSysteme_(std::move(busSysteme)), busSession_(std::move(busSession)), idSession_(std::move(idSession)),
          rappel_(std::move(rappel))
    {
        if (busSysteme_.isConnected()) {
            accrocher(busSysteme_, serviceLogind, cheminGestionnaire, interfaceGestionnaire,
                      QStringLiteral("PrepareForSleep"), SLOT(surPrepareForSleep(bool)));
            demanderVeille();
            chercherSession();
            // A logind that starts or restarts is asked at once what it knows; the signals follow its new owner.
            suivre(busSysteme_, serviceLogind, [this] {
                demanderVeille();
                if (cheminSession_.isEmpty())
                    chercherSession();
                else
                    demanderProprietesSession();
            });
        }
        if (busSession_.isConnected()) {
            for (const auto& economiseur : economiseurs()) {
                const int indice = indiceDe(economiseur);
                const char* slot =
                    indice == 1 ? SLOT(surEconomiseurGnome(bool)) : SLOT(surEconomiseurFreedesktop(bool));
                for (const auto& chemin : economiseur.chemins)
                    accrocher(busSession_, economiseur.service, chemin, economiseur.interface,
                              QStringLiteral("ActiveChanged"), slot);
                demanderEconomiseur(economiseur);
                // A screen saver that quits or dies takes its lock screen with it; one that comes is asked.
                suivre(
                    busSession_, economiseur.service,
                    [this, indice] {
                        economiseursActifs_.erase(indice);
                        for (const auto& e : economiseurs())
                            if (indiceDe(e) == indice) demanderEconomiseur(e);
                    },
                    [this, indice] {
                        if (economiseursActifs_.erase(indice)) evaluer();
                    });
            }
        }
    }

    ~RecepteurVerrouillage() override { eteindre(); }

    /// Unhooks every signal and forgets the callback: nothing is pushed any more, even by a reply on its way.
    void eteindre()
    {
        for (auto& [bus, service, chemin, interface, nom, slot] : accroches_)
            bus.disconnect(service, chemin, interface, nom, this, slot);
        accroches_.clear();
        // Only unhooked: this may run inside one of their announcements.
        for (auto& suivi : suivis_) {
            suivi->arrivee.deconnecter();
            suivi->depart.deconnecter();
        }
        rappel_ = nullptr;
    }

private slots:
    void surPrepareForSleep(bool enVeille) { pousser(Releve::macEnVeille(enVeille)); }

    void surLock()
    {
        verrouLogind_ = true;
        evaluer();
    }

    void surUnlock()
    {
        verrouLogind_ = false;
        evaluer();
    }

    void surProprietesSession(const QString& interface, const QVariantMap& changees, const QStringList& invalidees)
    {
        if (interface != interfaceSession) return;
        appliquerProprietes(changees);
        if (invalidees.contains(QStringLiteral("LockedHint")) || invalidees.contains(QStringLiteral("Active")))
            demanderProprietesSession();
        evaluer();
    }

    void surEconomiseurFreedesktop(bool actif) { surEconomiseur(0, actif); }
    void surEconomiseurGnome(bool actif) { surEconomiseur(1, actif); }

private:
    void accrocher(QDBusConnection& bus, const QString& service, const QString& chemin, const QString& interface,
                   const QString& nom, const char* slot)
    {
        if (bus.connect(service, chemin, interface, nom, this, slot))
            accroches_.push_back({bus, service, chemin, interface, nom, slot});
    }

    /// Runs `arrivee` each time `service` gets a new owner on `bus`, and `depart` each time it loses it.
    void suivre(QDBusConnection& bus, const QString& service, std::function<void()> arrivee,
                std::function<void()> depart = {})
    {
        auto suivi = std::make_unique<Suivi>(bus, service);
        suivi->arrivee = suivi->proprietaire.arrivee.connecter(std::move(arrivee));
        if (depart) suivi->depart = suivi->proprietaire.depart.connecter(std::move(depart));
        suivis_.push_back(std::move(suivi));
    }

    static int indiceDe(const Economiseur& economiseur)
    {
        return economiseur.service.startsWith(QStringLiteral("org.gnome")) ? 1 : 0;
    }

    /// Runs `suite` with the reply of `message` when it comes, unless this receiver is gone by then.
    void appeler(QDBusConnection& bus, const QDBusMessage& message,
                 std::function<void(const QDBusMessage& reponse)> suite)
    {
        auto* veilleur = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
        connect(veilleur, &QDBusPendingCallWatcher::finished, this,
                [suite = std::move(suite)](QDBusPendingCallWatcher* appel) {
                    appel->deleteLater();
                    suite(appel->reply());
                });
    }

    /// Whether the system is on its way to sleep now. The observer keeps its picture of the system between a
    /// stop and a start: a wake it did not hear would leave it asleep for good, so the current state is
    /// always told once at start.
    void demanderVeille()
    {
        auto message = QDBusMessage::createMethodCall(serviceLogind, cheminGestionnaire, interfaceProprietes,
                                                      QStringLiteral("Get"));
        message << interfaceGestionnaire << QStringLiteral("PreparingForSleep");
        appeler(busSysteme_, message, [this](const QDBusMessage& reponse) {
            if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty()) return;
            const QVariant valeur = qvariant_cast<QDBusVariant>(reponse.arguments().constFirst()).variant();
            if (valeur.isValid()) pousser(Releve::macEnVeille(valeur.toBool()));
        });
    }

    /// The session of this process; failing that, the one the environment names.
    void chercherSession()
    {
        auto parPid = QDBusMessage::createMethodCall(serviceLogind, cheminGestionnaire, interfaceGestionnaire,
                                                     QStringLiteral("GetSessionByPID"));
        parPid << static_cast<quint32>(::getpid());
        appeler(busSysteme_, parPid, [this](const QDBusMessage& reponse) {
            if (suivreSession(reponse) || idSession_.empty()) return;
            auto parId = QDBusMessage::createMethodCall(serviceLogind, cheminGestionnaire, interfaceGestionnaire,
                                                        QStringLiteral("GetSession"));
            parId << QString::fromStdString(idSession_);
            appeler(busSysteme_, parId, [this](const QDBusMessage& reponse) { suivreSession(reponse); });
        });
    }

    bool suivreSession(const QDBusMessage& reponse)
    {
        if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty()) return false;
        const auto chemin = qvariant_cast<QDBusObjectPath>(reponse.arguments().constFirst()).path();
        if (chemin.isEmpty() || !cheminSession_.isEmpty()) return !chemin.isEmpty();
        cheminSession_ = chemin;
        accrocher(busSysteme_, serviceLogind, chemin, interfaceSession, QStringLiteral("Lock"), SLOT(surLock()));
        accrocher(busSysteme_, serviceLogind, chemin, interfaceSession, QStringLiteral("Unlock"), SLOT(surUnlock()));
        accrocher(busSysteme_, serviceLogind, chemin, interfaceProprietes, QStringLiteral("PropertiesChanged"),
                  SLOT(surProprietesSession(QString, QVariantMap, QStringList)));
        demanderProprietesSession();
        return true;
    }

    void demanderProprietesSession()
    {
        auto message = QDBusMessage::createMethodCall(serviceLogind, cheminSession_, interfaceProprietes,
                                                      QStringLiteral("GetAll"));
        message << interfaceSession;
        appeler(busSysteme_, message, [this](const QDBusMessage& reponse) {
            if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty()) return;
            appliquerProprietes(qdbus_cast<QVariantMap>(reponse.arguments().constFirst()));
            evaluer();
        });
    }

    void appliquerProprietes(const QVariantMap& proprietes)
    {
        if (const auto verrou = proprietes.find(QStringLiteral("LockedHint")); verrou != proprietes.end())
            verrouLogind_ = verrou->toBool();
        if (const auto active = proprietes.find(QStringLiteral("Active")); active != proprietes.end())
            sessionInactive_ = !active->toBool();
    }

    void demanderEconomiseur(const Economiseur& economiseur)
    {
        const int indice = indiceDe(economiseur);
        const auto message = QDBusMessage::createMethodCall(economiseur.service, economiseur.chemins.constFirst(),
                                                            economiseur.interface, QStringLiteral("GetActive"));
        appeler(busSession_, message, [this, indice](const QDBusMessage& reponse) {
            if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty()) return;
            // A signal that came first is newer than this answer.
            if (economiseursActifs_.count(indice)) return;
            surEconomiseur(indice, reponse.arguments().constFirst().toBool());
        });
    }

    void surEconomiseur(int indice, bool actif)
    {
        economiseursActifs_[indice] = actif;
        evaluer();
    }

    /// Locked while logind says so, while the session is switched away, or while a screen saver is up. The
    /// first value known after the start is always told, for the same reason as the sleep state.
    void evaluer()
    {
        bool verrouille = verrouLogind_ || sessionInactive_;
        for (const auto& [indice, actif] : economiseursActifs_)
            verrouille = verrouille || actif;
        if (verrouille_ == verrouille) return;
        verrouille_ = verrouille;
        pousser(Releve::verrouillage(verrouille));
    }

    void pousser(const Releve& releve)
    {
        if (!rappel_) return;
        // Keep a copy: the callback may stop the source.
        const SourceDeSignaux::Rappel rappel = rappel_;
        rappel(releve);
    }

    struct Accroche
    {
        QDBusConnection bus;
        QString service, chemin, interface, nom;
        const char* slot;
    };

    struct Suivi
    {
        Suivi(QDBusConnection& bus, const QString& service) : proprietaire(bus, service) {}
        Plateforme::SuiviProprietaire proprietaire;
        Fondation::Connexion arrivee;
        Fondation::Connexion depart;
    };

    QDBusConnection busSysteme_;
    QDBusConnection busSession_;
    std::string idSession_;
    SourceDeSignaux::Rappel rappel_;
    std::vector<Accroche> accroches_;
    std::vector<std::unique_ptr<Suivi>> suivis_;
    QString cheminSession_;
    bool verrouLogind_ = false;
    bool sessionInactive_ = false;
    std::map<int, bool> economiseursActifs_;
    // What was last pushed; nothing yet.
    std::optional<bool> verrouille_;
};

SourceVerrouillage::SourceVerrouillage(QDBusConnection busSysteme, QDBusConnection busSession,
                                       std::shared_ptr<Plateforme::ConnexionX11> x11, std::string idSession)
    : busSysteme_(std::move(busSysteme)), busSession_(std::move(busSession)), x11_(std::move(x11)),
      idSession_(std::move(idSession))
{}

SourceVerrouillage::~SourceVerrouillage() = default;

void SourceVerrouillage::demarrer(Rappel rappel)
{
    if (recepteur_) return;
    recepteur_ = std::make_unique<RecepteurVerrouillage>(busSysteme_, busSession_, idSession_, std::move(rappel));
}

void SourceVerrouillage::arreter()
{
    if (!recepteur_) return;
    recepteur_->eteindre();
    // Deleted later: the receiver may be in the middle of the very call that stops us.
    recepteur_.release()->deleteLater();
}

std::vector<Releve> SourceVerrouillage::releves()
{
    if (!x11_ || !x11_->aExtension(&xcb_dpms_id)) return {};
    auto* connexion = x11_->xcb();
    auto* info = xcb_dpms_info_reply(connexion, xcb_dpms_info(connexion), nullptr);
    x11_->recupererEvenements();
    if (!info) return {};
    // Standby, suspend and off all leave the screen dark; with DPMS disabled the screen never sleeps.
    const bool eteint = info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON;
    std::free(info);
    return {Releve::ecranEteint(eteint)};
}

} // namespace Signaux

#include "SourceVerrouillage.moc"
