#pragma once

#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "e2e/support/SessionDeBureau.hpp"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

/// What the tests on the headless desktops share: another application's window, and GNOME's keyboard.
namespace Essai {

/// Whether GTK 4 can be used from the system's Python: the other application's window needs it.
inline bool gtk4PourPython()
{
    return executer({"/usr/bin/python3", "-c", "import gi; gi.require_version('Gtk', '4.0')"}, {}, 10);
}

/// A window of the application `appId` (GTK 4, native Wayland or, with `backend` "x11", through XWayland), brought
/// to the front as it opens; it writes `montree` once it shows, and ends with the returned process. Drawn by the
/// processor rather than through OpenGL, which a session without a graphics card emulates: on a loaded machine a GL
/// window takes seconds to show.
inline std::unique_ptr<Processus> lancerFenetre(const SessionDeBureau& session, const std::string& appId,
                                                const std::filesystem::path& montree,
                                                const std::string& backend = "wayland")
{
    return session.lancer(
        {"/usr/bin/python3", (std::filesystem::path(ZDZ_SOURCE_DIR) / "tests/e2e/bureaux/fenetre-wayland.py").string(),
         appId, montree.string()},
        {{"GDK_BACKEND", backend}, {"GSK_RENDERER", "cairo"}}, (session.dossier() / "fenetre.log").string());
}

/// Presses and releases the key `keysym` on GNOME, as a person would: through Mutter's remote desktop, to the window
/// with the keyboard.
inline void taperSurGnome(SessionDeBureau& session, std::uint32_t keysym)
{
    const QString service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
    const auto creation = session.appeler(service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service,
                                          QStringLiteral("CreateSession"));
    if (creation.type() != QDBusMessage::ReplyMessage) return;
    const QString bureau = creation.arguments().value(0).value<QDBusObjectPath>().path();
    const QString interface = service + QStringLiteral(".Session");
    session.appeler(service, bureau, interface, QStringLiteral("Start"));
    for (const bool enfoncee : {true, false})
        session.appeler(service, bureau, interface, QStringLiteral("NotifyKeyboardKeysym"),
                        {QVariant::fromValue(keysym), enfoncee});
    tourner(0.5);
}

/// Closes the overview GNOME Shell starts in (Escape): there no window has the keyboard, and none can be given it;
/// once it is closed, a window shown gets it.
inline void quitterLaVueDEnsemble(SessionDeBureau& session)
{
    taperSurGnome(session, 0xff1bu);
}

} // namespace Essai
