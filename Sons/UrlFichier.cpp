/*
 * Converts between filesystem paths and percent-encoded file URLs. Writing escapes the path byte
 * by byte; reading checks the prefix, then decodes the rest, and throws `ErreurJson` with the
 * value's name at the first thing it cannot accept.
 */
#include "Sons/UrlFichier.hpp"

#include "Fondation/Json.hpp"

#include <array>

namespace Sons::UrlFichier {

namespace {

bool estNonReserve(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

int valeurHexa(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void refuser(std::string_view quoi)
{
    throw Fondation::Json::ErreurJson("La valeur « " + std::string(quoi) + " » n'est pas une URL de fichier.");
}

} // namespace

std::string ecrire(const std::filesystem::path& chemin)
{
    static constexpr std::array<char, 16> hexa = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    // A relative path is resolved against the current directory; `.` and `..` are then folded
    // textually, without following symbolic links.
    const std::string brut = std::filesystem::absolute(chemin).lexically_normal().string();
    std::string texte = "file://";
    texte.reserve(texte.size() + brut.size());
    for (const char c : brut) {
        // Unsigned, so that bytes above 127 do not turn into negative indexes below: the UTF-8
        // bytes C3 A9 become `%C3%A9`.
        const auto octet = static_cast<unsigned char>(c);
        if (estNonReserve(octet)) {
            texte += c;
        } else {
            texte += '%';
            texte += hexa[octet >> 4];
            texte += hexa[octet & 0xF];
        }
    }
    return texte;
}

std::filesystem::path lire(std::string_view texte, std::string_view quoi)
{
    constexpr std::string_view schema = "file://";
    if (texte.size() < schema.size()) refuser(quoi);
    for (std::size_t i = 0; i < schema.size(); ++i) {
        char c = texte[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != schema[i]) refuser(quoi);
    }
    std::string_view reste = texte.substr(schema.size());
    // The slash is kept because it begins the path: `localhost/tmp` leaves `/tmp`. Another host
    // fails the next test.
    if (reste.starts_with("localhost/")) reste.remove_prefix(std::string_view("localhost").size());
    if (!reste.starts_with('/')) refuser(quoi);

    std::string chemin;
    chemin.reserve(reste.size());
    for (std::size_t i = 0; i < reste.size(); ++i) {
        if (reste[i] == '\0') refuser(quoi);
        if (reste[i] != '%') {
            chemin += reste[i];
            continue;
        }
        // Both digits must be there: in `/%4`, i + 2 is 3, the size, and the text is refused.
        if (i + 2 >= reste.size()) refuser(quoi);
        const int haut = valeurHexa(reste[i + 1]);
        const int bas = valeurHexa(reste[i + 2]);
        // A NUL would silently cut the path short when it reaches the system: some other file would be opened.
        if (haut < 0 || bas < 0 || haut * 16 + bas == 0) refuser(quoi);
        chemin += static_cast<char>(haut * 16 + bas);
        // The loop's own increment passes the third character: `%20` gives 2 * 16 + 0 = 32, one
        // space.
        i += 2;
    }
    return std::filesystem::path(chemin);
}

} // namespace Sons::UrlFichier
