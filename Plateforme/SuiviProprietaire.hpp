#pragma once

#include "Fondation/Signal.hpp"

#include <QDBusConnection>
#include <QMetaObject>
#include <QString>
#include <memory>

class QDBusServiceWatcher;

namespace Plateforme {

/// Who owns a well-known name on a bus, followed for as long as this object lives: `arrivee` is told each time the
/// name gets a new owner (the service started, or restarted), `depart` each time it loses its owner (the service
/// quit or died). Nothing is asked of the bus: only its announcements of that name's changes are heard, so the
/// owner at the start is not told. Told on the main thread.
///
/// What a service that failed waits for before it is called again at once (see `Fondation::Relance`).
class SuiviProprietaire final
{
public:
    SuiviProprietaire(QDBusConnection bus, const QString& nom);
    ~SuiviProprietaire();
    SuiviProprietaire(const SuiviProprietaire&) = delete;
    SuiviProprietaire& operator=(const SuiviProprietaire&) = delete;

    /// Whether the announcements are heard (false without a bus).
    bool estBranche() const { return observateur_ != nullptr; }

    Fondation::Signal<> arrivee;
    Fondation::Signal<> depart;

private:
    std::unique_ptr<QDBusServiceWatcher> observateur_;
    QMetaObject::Connection connexion_;
};

} // namespace Plateforme
