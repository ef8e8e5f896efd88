#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

/// The kits' resource bundles: folders named "<nom>.bundle" inside the shipped resources.
namespace RozuriruveUI {

/// Where bundles are looked for, in order: the application's resources folder, then the executable's own folder.
/// Folders that cannot be found are left out.
std::vector<std::filesystem::path> dossiersDeBundles();

/// The first "<candidat>/<nom>.bundle" that is a folder.
std::optional<std::filesystem::path> chercherBundle(std::string_view nom,
                                                    const std::vector<std::filesystem::path>& candidats);

/// The bundle named `nom` among `dossiersDeBundles()`; when there is none the process stops with the message
/// "unable to find bundle named <nom>" on standard error.
std::filesystem::path bundleOuArret(std::string_view nom);

namespace Bundle {
/// This kit's bundle, "Rozuriruve_RozuriruveUI.bundle", located once on first use (fatal when missing).
const std::filesystem::path& module();
} // namespace Bundle

} // namespace RozuriruveUI
