#include "Plateforme/SuiviProprietaire.hpp"

#include <QDBusServiceWatcher>

namespace Plateforme {

SuiviProprietaire::SuiviProprietaire(QDBusConnection bus, const QString& nom)
{
    if (!bus.isConnected()) return;
    // The watcher hears the bus daemon's NameOwnerChanged for this name alone, a subscription made without waiting
    // for any answer (unlike a signal subscribed under a service's name, which first asks for its owner).
    observateur_ = std::make_unique<QDBusServiceWatcher>(nom, bus, QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(observateur_.get(), &QDBusServiceWatcher::serviceOwnerChanged, observateur_.get(),
                     [this](const QString&, const QString& ancien, const QString& nouveau) {
                         if (!nouveau.isEmpty())
                             arrivee.emettre();
                         else if (!ancien.isEmpty())
                             depart.emettre();
                     });
}

SuiviProprietaire::~SuiviProprietaire()
{
    if (!observateur_) return;
    // Possibly from inside one of its own announcements: unhooked now, let go at the next turn.
    QObject::disconnect(observateur_.get(), nullptr, nullptr, nullptr);
    observateur_.release()->deleteLater();
}

} // namespace Plateforme
