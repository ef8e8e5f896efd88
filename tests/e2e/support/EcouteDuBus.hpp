#pragma once

#include "Signaux/Sources/support/Processus.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Essai {

/// Every method call on a test's bus, as `dbus-monitor` sees it (the bus lets the user's own connections watch):
/// those to a name that has no owner too, which the bus answers itself. Written to a file as they come, read after.
class EcouteDuBus
{
public:
    /// One call: when (system clock, in seconds since the epoch), from whom, to whom.
    struct Appel
    {
        double instant = 0;
        std::string expediteur;
        std::string destination;
        std::string chemin;
        std::string interface;
        std::string membre;
    };

    /// Starts watching the bus at `adresse`, writing to `fichier`; returns once the watch is in place, or after a
    /// few seconds (`estPrete` tells).
    EcouteDuBus(const std::string& adresse, std::filesystem::path fichier);

    bool estPrete() const { return prete_; }
    /// The calls seen so far.
    std::vector<Appel> appels() const;

private:
    std::filesystem::path fichier_;
    std::unique_ptr<Processus> processus_;
    bool prete_ = false;
};

} // namespace Essai
