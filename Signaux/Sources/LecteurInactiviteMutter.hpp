#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Plateforme/SuiviProprietaire.hpp"
#include "Signaux/Sources/LecteurInactivite.hpp"

#include <QDBusConnection>
#include <QObject>
#include <memory>

namespace Signaux {

/// GNOME's idle monitor (`org.gnome.Mutter.IdleMonitor`) on the session bus, asked without waiting: each call
/// gives the answer to the one before. A monitor that is missing, fails or does not answer in time is not asked
/// again before a wait that grows with each failure (`Fondation::Relance`), or before its name gets a new owner
/// (the shell started or restarted); the reader gives nothing meanwhile.
class LecteurInactiviteMutter final : public LecteurInactivite
{
public:
    /// `planificateur` times the waits after a failure; it must outlive the reader.
    LecteurInactiviteMutter(QDBusConnection busSession, Fondation::Planificateur& planificateur);
    ~LecteurInactiviteMutter() override;

    std::optional<double> inactivite() override;

private:
    QDBusConnection bus_;
    Fondation::Relance relance_;
    Plateforme::SuiviProprietaire moniteur_;
    Fondation::Connexion arrivee_;
    bool enAttente_ = false;
    std::optional<double> derniere_;
    /// The parent of the pending call's watcher: a call still pending when the reader goes (its bus gone, a
    /// service that never answers) goes with it. Last: it goes first.
    std::unique_ptr<QObject> appels_ = std::make_unique<QObject>();
};

} // namespace Signaux
