#pragma once

#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QString>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace Essai {

/// A desktop service played by a test on a bus of its own: the object at `chemin` of the connection `nom`, on a
/// thread of its own like a real service, answers each call of `interface` with what `reponse` makes of it (on that
/// thread). While held, calls are kept unanswered until `liberer()` answers them, with what `reponse` makes of
/// them then. The bus name is owned from `publier()` to `retirer()`.
class ServiceFactice
{
public:
    using Reponse = std::function<QDBusMessage(const QDBusMessage& appel)>;

    ServiceFactice(const QString& adresse, QString nom, QString chemin, QString interface, Reponse reponse);
    ~ServiceFactice();
    ServiceFactice(const ServiceFactice&) = delete;
    ServiceFactice& operator=(const ServiceFactice&) = delete;

    /// Takes the name `service` with the object; false when the bus refuses either.
    bool publier(const QString& service);
    /// Gives both up.
    void retirer();
    void retenir(bool retenir);
    void liberer();
    /// The calls received so far.
    int appels() const;
    /// Sends a signal from the service's connection.
    void emettre(const QDBusMessage& signal);

private:
    class Objet;
    QString nom_;
    QString chemin_;
    QString service_;
    QDBusConnection connexion_;
    std::unique_ptr<Objet> objet_;
    QThread fil_;
};

/// A test on a private bus, skipped when none can be started; the named connections it opens (`connexion`) are
/// closed at its end.
class AvecBusPrive : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A connection of the test's own to the bus, under `nom`.
    QDBusConnection connexion(const QString& nom);

    std::unique_ptr<BusDeTest> bus_;
    QString adresse_;

private:
    std::vector<QString> connexions_;
};

} // namespace Essai
