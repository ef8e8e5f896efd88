/*
 * Trims, lower-cases and converts UTF-8 text one code point at a time. The public functions share
 * `decoder`, which reports how many bytes it used, so that each loop can move on; `encoder` does
 * the reverse. An invalid byte counts as one replacement character of length 1, which keeps every
 * loop advancing and lets `enMinuscules` copy such bytes unchanged.
 */
#include "Fondation/Texte.hpp"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace Fondation::Texte {

namespace {

constexpr char32_t remplacement = 0xFFFD;

// One code point from `texte` at `i`; `longueur` receives the bytes used (1 for an invalid byte).
char32_t decoder(std::string_view texte, std::size_t i, std::size_t& longueur)
{
    // Plain `char` may be signed, and a byte above 0x7F would then spoil the masks and comparisons
    // below.
    auto octet = [&](std::size_t k) { return static_cast<unsigned char>(texte[k]); };
    unsigned char c = octet(i);
    longueur = 1;
    if (c < 0x80) return c;
    std::size_t suite;
    char32_t valeur;
    char32_t minimum;
    // The lead byte gives the number of continuation bytes, the first payload bits, and the
    // smallest value that needs this length. For C3 89, 0xC3 & 0x1F is 3, then (3 << 6) | 9 gives
    // 0xC9, "É".
    if ((c & 0xE0) == 0xC0) {
        suite = 1, valeur = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        suite = 2, valeur = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        suite = 3, valeur = c & 0x07, minimum = 0x10000;
    } else {
        return remplacement;
    }
    // `i + suite` is the index of the sequence's last byte; a sequence cut short by the end of the
    // text is invalid.
    if (i + suite >= texte.size()) return remplacement;
    for (std::size_t k = 1; k <= suite; ++k) {
        unsigned char s = octet(i + k);
        if ((s & 0xC0) != 0x80) return remplacement;
        valeur = (valeur << 6) | (s & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below the minimum 0x80), surrogates and values
    // past the Unicode range. `longueur` is still 1 here, so decoding resumes at the very next
    // byte.
    if (valeur < minimum || valeur > 0x10FFFF || (valeur >= 0xD800 && valeur <= 0xDFFF)) return remplacement;
    longueur = suite + 1;
    return valeur;
}

// Appends `c` without checking it: callers must pass neither a surrogate nor a value above
// 0x10FFFF. For example 0xE9 becomes C3 A9.
void encoder(char32_t c, std::string& sortie)
{
    if (c < 0x80) {
        sortie.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        sortie.push_back(static_cast<char>(0xC0 | (c >> 6)));
        sortie.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        sortie.push_back(static_cast<char>(0xE0 | (c >> 12)));
        sortie.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        sortie.push_back(static_cast<char>(0xF0 | (c >> 18)));
        sortie.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// glibc's C.UTF-8 locale carries the whole Unicode case table and does not depend on the user's settings.
locale_t localeUnicode()
{
    // Created once, on first use, and kept for the life of the process. If creation fails, the
    // null result is kept too, and `minuscule` uses its fallback from then on.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char32_t minuscule(char32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (locale_t l = localeUnicode()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
    // Without the locale: Latin-1 capitals, enough for the common French letters.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    // Reached only without the locale: other letters stay unchanged, as does 0xD7, the
    // multiplication sign amid the capitals.
    return c;
}

} // namespace

bool estBlancOuSaut(char32_t c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::string rogner(std::string_view texte)
{
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t longueur;
        char32_t c = decoder(texte, debut, longueur);
        if (!estBlancOuSaut(c)) break;
        debut += longueur;
    }
    // The end of the text is found by walking forward, since UTF-8 cannot be decoded backwards safely when it is
    // invalid.
    std::size_t fin = debut;
    // `fin` follows the end of the last non-blank character. For " a b " `debut` is 1 and `fin`
    // goes to 2, then 4, giving "a b". A text of blanks alone leaves both equal, hence an empty
    // result.
    std::size_t i = debut;
    while (i < texte.size()) {
        std::size_t longueur;
        char32_t c = decoder(texte, i, longueur);
        i += longueur;
        if (!estBlancOuSaut(c)) fin = i;
    }
    return std::string(texte.substr(debut, fin - debut));
}

std::string enMinuscules(std::string_view texte)
{
    std::string sortie;
    // Only an estimate, since a lower-case letter may take a different number of bytes from its
    // capital.
    sortie.reserve(texte.size());
    std::size_t i = 0;
    while (i < texte.size()) {
        std::size_t longueur;
        char32_t c = decoder(texte, i, longueur);
        // A genuine U+FFFD in the text takes three bytes, so a length of 1 tells an invalid byte
        // apart from it.
        if (c == remplacement && longueur == 1 && static_cast<unsigned char>(texte[i]) >= 0x80) {
            sortie.push_back(texte[i]); // invalid byte: kept as it is
        } else {
            encoder(minuscule(c), sortie);
        }
        i += longueur;
    }
    return sortie;
}

std::u32string versUtf32(std::string_view texte)
{
    std::u32string sortie;
    std::size_t i = 0;
    while (i < texte.size()) {
        std::size_t longueur;
        // A broken sequence gives one U+FFFD per byte: the truncated E2 82 yields two, so
        // converting back does not restore the original bytes.
        sortie.push_back(decoder(texte, i, longueur));
        i += longueur;
    }
    return sortie;
}

std::string versUtf8(std::u32string_view texte)
{
    std::string sortie;
    for (char32_t c : texte)
        encoder(c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? remplacement : c, sortie);
    return sortie;
}

} // namespace Fondation::Texte
