#pragma once

#include "Plateforme/VeilleSysteme.hpp"

#include <QDBusConnection>
#include <memory>

namespace Plateforme {

class RecepteurLogind;

/// The machine's power news from logind's manager on the system bus: `PrepareForShutdown(true)` announces a
/// power-off or a restart (a cancelled one, `false`, tells nothing), `PrepareForSleep` the sleep and the wake.
/// Only logind itself is heard: the same signals from another sender are ignored.
///
/// Without a system bus nothing is ever told, and nothing fails.
class VeilleLogind final : public VeilleSysteme
{
public:
    /// `busSysteme`: the system bus (`QDBusConnection::systemBus()`), or a test's bus playing it.
    explicit VeilleLogind(QDBusConnection busSysteme);
    ~VeilleLogind() override;

    /// Whether the signals are listened to (false without a bus).
    bool estBranchee() const { return branchee_; }

private:
    QDBusConnection bus_;
    std::unique_ptr<RecepteurLogind> recepteur_;
    bool branchee_ = false;
};

} // namespace Plateforme
