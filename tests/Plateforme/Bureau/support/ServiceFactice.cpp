/*
 * Plays a D-Bus service inside the test process: calls are handled on one thread while the test
 * steers and counts them from another. A call reaches `handleMessage`, which answers it through
 * the `Reponse` function or queues it for `liberer()`; one mutex guards the hold flag, the counter
 * and the queue. The object moves to its thread before `publier()` makes it reachable, and is
 * withdrawn before that thread stops. The fixture keeps the name of each connection it opens, so
 * that it can close them by name.
 */
#include "Plateforme/Bureau/support/ServiceFactice.hpp"

#include <QMutexLocker>

namespace Essai {

class ServiceFactice::Objet : public QDBusVirtualObject
{
public:
    Objet(QString interface, Reponse reponse) : interface_(std::move(interface)), reponse_(std::move(reponse)) {}

    void retenir(bool retenir)
    {
        QMutexLocker verrou(&verrou_);
        retenir_ = retenir;
    }

    void liberer()
    {
        // The held answers are made on the caller's thread with the lock taken. The mutex is not
        // recursive, so `reponse_` must not call back into this object.
        QMutexLocker verrou(&verrou_);
        for (const auto& [appel, connexion] : retenus_)
            connexion.send(reponse_(appel));
        retenus_.clear();
    }

    int appels() const
    {
        QMutexLocker verrou(&verrou_);
        return appels_;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& appel, const QDBusConnection& connexion) override
    {
        // A call for another interface is left unhandled and does not count in `appels_`.
        if (appel.interface() != interface_) return false;
        QMutexLocker verrou(&verrou_);
        ++appels_;
        if (retenir_)
            retenus_.emplace_back(appel, connexion);
        else
            connexion.send(reponse_(appel));
        return true;
    }

private:
    const QString interface_;
    const Reponse reponse_;
    mutable QMutex verrou_;
    bool retenir_ = false;
    int appels_ = 0;
    std::vector<std::pair<QDBusMessage, QDBusConnection>> retenus_;
};

ServiceFactice::ServiceFactice(const QString& adresse, QString nom, QString chemin, QString interface, Reponse reponse)
    : nom_(std::move(nom)), chemin_(std::move(chemin)), connexion_(QDBusConnection::connectToBus(adresse, nom_)),
      objet_(std::make_unique<Objet>(std::move(interface), std::move(reponse)))
{
    fil_.start();
    objet_->moveToThread(&fil_);
}

ServiceFactice::~ServiceFactice()
{
    retirer();
    fil_.quit();
    // The thread must have ended before the object is deleted, so that no call is still running in
    // it.
    fil_.wait();
    objet_.reset();
    QDBusConnection::disconnectFromBus(nom_);
}

bool ServiceFactice::publier(const QString& service)
{
    service_ = service;
    // The object comes first, so that a client that sees the name appear finds it already there;
    // if it is refused, the name is not asked for.
    return connexion_.registerVirtualObject(chemin_, objet_.get()) && connexion_.registerService(service);
}

void ServiceFactice::retirer()
{
    if (!service_.isEmpty()) connexion_.unregisterService(service_);
    connexion_.unregisterObject(chemin_);
    service_.clear();
}

void ServiceFactice::retenir(bool retenir)
{
    objet_->retenir(retenir);
}

void ServiceFactice::liberer()
{
    objet_->liberer();
}

int ServiceFactice::appels() const
{
    return objet_->appels();
}

void ServiceFactice::emettre(const QDBusMessage& signal)
{
    connexion_.send(signal);
}

void AvecBusPrive::SetUp()
{
    std::string erreur;
    bus_ = BusDeTest::demarrer(erreur);
    if (!bus_) GTEST_SKIP() << erreur;
    adresse_ = QString::fromStdString(bus_->adresse());
}

void AvecBusPrive::TearDown()
{
    for (const QString& nom : connexions_)
        QDBusConnection::disconnectFromBus(nom);
}

QDBusConnection AvecBusPrive::connexion(const QString& nom)
{
    connexions_.push_back(nom);
    return QDBusConnection::connectToBus(adresse_, nom);
}

} // namespace Essai
