/*
 * Ties a D-Bus subscription to the life of a QObject: the constructor connects, the destructor
 * disconnects with the same values, and in between the slot hands each message to the stored
 * callback.
 */
#include "Plateforme/EcouteDBus.hpp"

#include <QDBusMessage>

namespace Plateforme {

EcouteDBus::EcouteDBus(QDBusConnection bus, QString service, QString chemin, QString interface, QString nom,
                       Reception recevoir)
    : bus_(std::move(bus)), service_(std::move(service)), chemin_(std::move(chemin)), interface_(std::move(interface)),
      nom_(std::move(nom)), recevoir_(std::move(recevoir))
{
    branchee_ = bus_.isConnected() &&
                bus_.connect(service_, chemin_, interface_, nom_, this, SLOT(recevoirSignal(QDBusMessage)));
}

EcouteDBus::~EcouteDBus()
{
    if (branchee_) bus_.disconnect(service_, chemin_, interface_, nom_, this, SLOT(recevoirSignal(QDBusMessage)));
}

void EcouteDBus::finir(std::unique_ptr<EcouteDBus>& ecoute)
{
    if (!ecoute) return;
    // Emptied first, so that a signal arriving before the deferred deletion finds no callback to
    // run.
    ecoute->recevoir_ = nullptr;
    // The caller's pointer is null from here on; the event loop now owns the object.
    ecoute.release()->deleteLater();
}

void EcouteDBus::recevoirSignal(const QDBusMessage& message)
{
    // A copy: the reception may end this subscription.
    if (const Reception recevoir = recevoir_) recevoir(message);
}

} // namespace Plateforme

#include "moc_EcouteDBus.cpp"
