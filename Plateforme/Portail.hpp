#pragma once

#include <QString>

/// The desktop portal's bus name and object, shared by each of its interfaces the application uses.
namespace Plateforme::Portail {

inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString chemin = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace Plateforme::Portail
