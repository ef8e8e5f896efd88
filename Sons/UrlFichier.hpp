#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// File locations written as text in the form of a file URL ("file:///chemin/vers/orage-a.flac"), the form the
/// ambience descriptions use in JSON.
namespace Sons::UrlFichier {

/// "file://" followed by the absolute form of `chemin`, percent-encoding every byte outside the unreserved
/// characters and "/".
std::string ecrire(const std::filesystem::path& chemin);

/// The path of a "file://" URL with an empty or "localhost" host, percent-escapes decoded. Throws
/// `Fondation::Json::ErreurJson` (naming `quoi`) for anything else, and for a NUL byte, escaped or not.
std::filesystem::path lire(std::string_view texte, std::string_view quoi);

} // namespace Sons::UrlFichier
