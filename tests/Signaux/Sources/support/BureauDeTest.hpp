#pragma once

#include "Signaux/Sources/support/BureauFactice.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusConnection>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace Essai {

/// The private desktop of a source test: a test asks, from its `SetUp` or its body, for the servers it needs,
/// and they are stopped with it. A server that cannot be started on this machine skips the test with the reason
/// (the caller then checks `IsSkipped()`).
class BureauDeTest : public ::testing::Test
{
protected:
    /// Starts a private X server (`xvfb_`).
    void demarrerX();
    /// Starts a private bus (`bus_`) with the desktop's services played on it (`bureau_`), and opens the test's
    /// own connection to it (`connexion_`, named `nomConnexion`). `services`: see `BusDeTest::demarrer`.
    void demarrerBus(const QString& nomConnexion, const std::filesystem::path& services = {});
    /// Both: the X server, then the bus and its services.
    void demarrerXEtBus(const QString& nomConnexion);
    /// Closes the test's connection, then lets the services and the servers go.
    void TearDown() override;

    std::unique_ptr<XvfbDeTest> xvfb_;
    std::unique_ptr<BusDeTest> bus_;
    std::unique_ptr<BureauFactice> bureau_;
    QDBusConnection connexion_{QString()};

private:
    QString nomConnexion_;
};

} // namespace Essai
