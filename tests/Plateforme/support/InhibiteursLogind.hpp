#pragma once

#include <QDBusConnection>
#include <ostream>
#include <string>
#include <vector>

namespace Essai {

/// One of logind's inhibitors, as `ListInhibitors` tells it.
struct InhibiteurLogind
{
    std::string quoi;
    std::string qui;
    std::string pourquoi;
    std::string mode;
    friend bool operator==(const InhibiteurLogind&, const InhibiteurLogind&) = default;
    friend std::ostream& operator<<(std::ostream& o, const InhibiteurLogind& i)
    {
        return o << i.quoi << " " << i.qui << " « " << i.pourquoi << " » " << i.mode;
    }
};

/// The inhibitors logind holds now, asked on `bus` (a test's bus playing the system bus); none when it cannot be
/// asked.
std::vector<InhibiteurLogind> inhibiteursLogind(QDBusConnection& bus);

} // namespace Essai
