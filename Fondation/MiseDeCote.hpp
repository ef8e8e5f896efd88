#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Fondation {

/// Moves an unreadable file aside as "<name><extension>" (".illisible" for instance), or "<name><extension>.2",
/// ".3"... when that name is taken, so that no earlier copy is replaced. When the file cannot be moved it is
/// copied there instead. Returns where it now lies, or nothing when neither worked (the file is where it was).
std::optional<std::filesystem::path> mettreDeCote(const std::filesystem::path& chemin, std::string_view extension);

} // namespace Fondation
