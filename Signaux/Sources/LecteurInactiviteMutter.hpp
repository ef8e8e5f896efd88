#pragma once

#include "Signaux/Sources/LecteurInactivite.hpp"

#include <QDBusConnection>
#include <QObject>
#include <memory>

namespace Signaux {

/// GNOME's idle monitor (`org.gnome.Mutter.IdleMonitor`) on the session bus, asked without waiting: each call
/// gives the answer to the one before. While the monitor is missing, it is looked for again every thirtieth
/// call (half a minute at one poll a second).
class LecteurInactiviteMutter final : public LecteurInactivite
{
public:
    explicit LecteurInactiviteMutter(QDBusConnection busSession);
    ~LecteurInactiviteMutter() override;

    std::optional<double> inactivite() override;

private:
    QDBusConnection bus_;
    /// The parent of the pending call's watcher: a call still pending when the reader goes (its bus gone, a
    /// service that never answers) goes with it.
    std::unique_ptr<QObject> appels_ = std::make_unique<QObject>();

    // The idle monitor's answers, shared with the pending call's handler.
    struct Reponses
    {
        bool enAttente = false;
        int appelsSansDemander = 0;
        std::optional<double> derniere;
    };
    std::shared_ptr<Reponses> reponses_ = std::make_shared<Reponses>();
};

} // namespace Signaux
