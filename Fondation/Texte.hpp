#pragma once

#include <string>
#include <string_view>

/// Unicode-aware text helpers over UTF-8 strings, independent of the user's locale.
namespace Fondation::Texte {

/// True for white space and line breaks: the Unicode space separators (U+0020, U+00A0, U+1680, U+2000 to
/// U+200A, U+202F, U+205F, U+3000), tab, U+000A to U+000D, U+0085, U+2028 and U+2029.
bool estBlancOuSaut(char32_t c);

/// Removes white space and line breaks at both ends. Invalid UTF-8 is kept as it is.
std::string rogner(std::string_view texte);

/// Lower-cases every letter with Unicode's simple case mapping ("ÉCOLE" → "école", "Ω" → "ω").
std::string enMinuscules(std::string_view texte);

/// Decodes UTF-8 (an invalid byte reads as U+FFFD) and encodes back.
std::u32string versUtf32(std::string_view texte);
std::string versUtf8(std::u32string_view texte);

} // namespace Fondation::Texte
