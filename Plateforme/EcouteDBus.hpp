#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QDBusMessage;

namespace Plateforme {

/// One D-Bus signal followed for as long as this object lives: each one that comes from `service` (the name's
/// owner of the moment) on `chemin` is handed to `recevoir`, on the main thread. Destroyed, it stops following.
class EcouteDBus final : public QObject
{
    Q_OBJECT

public:
    using Reception = std::function<void(const QDBusMessage&)>;

    EcouteDBus(QDBusConnection bus, QString service, QString chemin, QString interface, QString nom,
               Reception recevoir);
    ~EcouteDBus() override;
    EcouteDBus(const EcouteDBus&) = delete;
    EcouteDBus& operator=(const EcouteDBus&) = delete;

    /// Whether the bus took the subscription.
    bool estBranchee() const { return branchee_; }

    /// Stops following at once and lets the object go at the next turn of the loop: for a reception that ends its
    /// own subscription, which must not destroy the object it runs in.
    static void finir(std::unique_ptr<EcouteDBus>& ecoute);

private slots:
    void recevoirSignal(const QDBusMessage& message);

private:
    QDBusConnection bus_;
    QString service_;
    QString chemin_;
    QString interface_;
    QString nom_;
    Reception recevoir_;
    bool branchee_ = false;
};

} // namespace Plateforme
