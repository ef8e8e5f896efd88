#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Numbers in text, never through the user's locale (a full stop as decimal separator, no grouping).
namespace Fondation::Nombres {

/// `valeur` with exactly `decimales` digits after the full stop ("3.14"); no full stop when `decimales` is 0.
std::string formater(double valeur, int decimales);
/// The shortest text that reads back as exactly `valeur` ("0.1", "1500", "-2.5e-07").
std::string formaterExact(double valeur);
/// The shortest text that reads back as exactly `valeur`, a whole number keeping a trailing ".0" ("0.3", "1.0",
/// "-20000.0", "1e+16"); "-0.0" for negative zero.
std::string formaterReel(double valeur);
/// A whole decimal number or a number with a full stop and an optional exponent; the whole text must be used.
std::optional<double> lire(std::string_view texte);

} // namespace Fondation::Nombres
