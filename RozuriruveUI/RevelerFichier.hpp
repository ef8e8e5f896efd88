#pragma once

#include <QDBusConnection>
#include <QUrl>
#include <filesystem>
#include <functional>

namespace RozuriruveUI {

/// How a view reveals a file to the user.
using Reveler = std::function<void(const std::filesystem::path&)>;

/// Shows `fichier` selected in the desktop's file manager (`org.freedesktop.FileManager1.ShowItems` on the
/// session bus); when no file manager answers, opens the folder that holds it. Never waits: the call is answered
/// on the event loop, and its outcome is not reported.
void revelerFichier(const std::filesystem::path& fichier);

/// The same over `bus`, opening folders with `ouvrir`.
void revelerFichier(const std::filesystem::path& fichier, QDBusConnection bus, std::function<void(const QUrl&)> ouvrir);

} // namespace RozuriruveUI
