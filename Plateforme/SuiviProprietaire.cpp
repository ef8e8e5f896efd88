#include "Plateforme/SuiviProprietaire.hpp"

#include <QDBusServiceWatcher>

namespace Plateforme {

SuiviProprietaire::SuiviProprietaire(QDBusConnection bus, const QString& nom)
{
    if (!bus.isConnected()) return;
    // The watcher hears the bus daemon's NameOwnerChanged for this name alone, a subscription made without waiting
    // for any answer (unlike a signal subscribed under a service's name, which first asks for its owner).
    observateur_ = std::make_unique<QDBusServiceWatcher>(nom, bus, QDBusServiceWatcher::WatchForOwnerChange);
    connexion_ = QObject::connect(observateur_.get(), &QDBusServiceWatcher::serviceOwnerChanged, observateur_.get(),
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
    // Possibly from inside one of its own announcements: unhooked from us now, let go at the next turn. Only our
    // own connection goes: the bus hears of the watcher's end through its other ones.
    QObject::disconnect(connexion_);
    observateur_.release()->deleteLater();
}

} // namespace Plateforme
