#pragma once

#include "Signaux/Sources/support/Processus.hpp"

#include <QDBusConnection>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Essai {

/// The method calls made on a test bus, as `dbus-monitor` sees them, counted by method name: how often the code
/// under test calls a service, also one that is not there (the bus itself answers those calls).
class EspionDBus
{
public:
    /// `regles`: match rules of the calls to count ("interface='…',member='…'"). Null, with the reason in `erreur`,
    /// when no monitor can be started on the bus at `adresse`.
    static std::unique_ptr<EspionDBus> demarrer(const std::string& adresse, const std::vector<std::string>& regles,
                                                std::string& erreur);
    ~EspionDBus();
    EspionDBus(const EspionDBus&) = delete;
    EspionDBus& operator=(const EspionDBus&) = delete;

    /// The calls of method `membre` seen so far, once every message `bus` sent before this call has been seen (the
    /// bus keeps each connection's messages in order). -1 when the monitor stopped answering.
    int appels(QDBusConnection& bus, const std::string& membre);

private:
    EspionDBus() = default;
    /// Sends a mark from `bus` and reads the monitor's lines up to it, counting the calls on the way.
    bool lireJusquAuRepere(QDBusConnection& bus, double secondes);

    std::unique_ptr<Processus> moniteur_;
    std::map<std::string, int> appels_;
    int reperes_ = 0;
};

} // namespace Essai
