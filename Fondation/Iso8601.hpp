#pragma once

#include "Fondation/Instant.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace Fondation::Iso8601 {

/// Writes an instant in UTC with milliseconds, as "2026-12-06T21:47:05.120Z".
/// The milliseconds are whole milliseconds taken with floor, never rounded up; the result reads back with
/// `lire` as an instant that writes the same text again.
std::string ecrire(Instant instant);

/// Reads exactly the form `ecrire` writes (three digits of fraction and a final Z required, every field in
/// range); anything else gives nothing.
std::optional<Instant> lire(std::string_view texte);

} // namespace Fondation::Iso8601
