#pragma once

#include "Signaux/Sources/support/Processus.hpp"
#include "commun/DossierTemporaire.hpp"

#include <QDBusConnection>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Essai {

/// The method calls made on a test bus, as `dbus-monitor` sees them (the bus lets the user's own connections watch):
/// how often the code under test calls a service, also one that is not there (the bus itself answers those calls).
/// Written to a file as they come, read when asked: a storm writes thousands of lines that nobody reads meanwhile,
/// and a monitor that cannot write falls behind until the bus drops it.
class EspionDBus
{
public:
    /// One call: when (the system clock, in seconds since the epoch), from whom, to whom.
    struct Appel
    {
        double instant = 0;
        std::string expediteur;
        std::string destination;
        std::string chemin;
        std::string interface;
        std::string membre;
    };

    /// `regles`: match rules of the calls to see ("interface='…',member='…'"); none, every call. Returns once the
    /// monitor watches; null, with the reason in `erreur`, when no monitor can be started on the bus at `adresse`.
    static std::unique_ptr<EspionDBus> demarrer(const std::string& adresse, const std::vector<std::string>& regles,
                                                std::string& erreur);
    ~EspionDBus();
    EspionDBus(const EspionDBus&) = delete;
    EspionDBus& operator=(const EspionDBus&) = delete;

    /// The calls seen so far, as far as the monitor has written them.
    std::vector<Appel> appels() const;
    /// The calls of method `membre` seen so far, once every message `bus` sent before this call has been seen (the
    /// bus keeps each connection's messages in order). -1 when the monitor stopped answering.
    int appels(QDBusConnection& bus, const std::string& membre);

private:
    EspionDBus() = default;
    /// Sends a mark from `bus` and waits until the monitor has written it.
    bool voirRepere(QDBusConnection& bus, double secondes);

    DossierTemporaire dossier_;
    std::filesystem::path fichier_;
    std::unique_ptr<Processus> moniteur_;
    int reperes_ = 0;
};

} // namespace Essai
