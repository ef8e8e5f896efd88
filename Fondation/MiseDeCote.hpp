#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace Fondation {

/// Moves an unreadable file aside as "<name><extension>" (".illisible" for instance), or "<name><extension>.2",
/// ".3"... when that name is taken, so that no earlier copy is replaced. When the file cannot be moved it is
/// copied there instead. Returns the error of the move when neither worked (the file is then where it was);
/// nothing when the file was set aside.
std::error_code mettreDeCote(const std::filesystem::path& chemin, std::string_view extension);

} // namespace Fondation
