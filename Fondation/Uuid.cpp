/*
 * Creates, parses and prints 16-byte identifiers. `aleatoire` fills the bytes from the kernel and
 * then fixes the version and variant bits, while `lire` and `texte` convert between the bytes and
 * the dashed hexadecimal form.
 */
#include "Fondation/Uuid.hpp"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace Fondation {

namespace {

int valeurHexa(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Dash positions count characters of the text, whereas `texte()` counts bytes: 4 bytes make 8
// digits, so the first dash is at 8, and 2 more bytes put the next at 13.
bool estPositionDeTiret(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

} // namespace

Uuid Uuid::aleatoire()
{
    std::array<std::uint8_t, 16> octets{};
    std::size_t lus = 0;
    while (lus < octets.size()) {
        // The call may return fewer bytes than asked, so each pass requests only the rest. A
        // signal's interruption is retried; another error throws rather than yield a partly random
        // identifier.
        ssize_t n = getrandom(octets.data() + lus, octets.size() - lus, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("La source d'aléa du système ne répond pas.");
        }
        lus += static_cast<std::size_t>(n);
    }
    // Keeps the low four bits and sets the high ones: 0xAB becomes 0x4B.
    octets[6] = static_cast<std::uint8_t>((octets[6] & 0x0F) | 0x40); // version 4
    octets[8] = static_cast<std::uint8_t>((octets[8] & 0x3F) | 0x80); // variant 10xx
    return Uuid(octets);
}

std::optional<Uuid> Uuid::lire(std::string_view texte)
{
    // This exact length is also what keeps the read of `texte[i + 1]` below within bounds.
    if (texte.size() != 36) return std::nullopt;
    std::array<std::uint8_t, 16> octets{};
    std::size_t octet = 0;
    for (std::size_t i = 0; i < 36;) {
        if (estPositionDeTiret(i)) {
            if (texte[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        int haut = valeurHexa(texte[i]);
        int bas = valeurHexa(texte[i + 1]);
        if (haut < 0 || bas < 0 || estPositionDeTiret(i + 1)) return std::nullopt;
        // Two digits make one byte, the high one first: "3F" gives 3 * 16 + 15 = 63.
        octets[octet++] = static_cast<std::uint8_t>(haut * 16 + bas);
        i += 2;
    }
    return Uuid(octets);
}

std::string Uuid::texte() const
{
    static constexpr char chiffres[] = "0123456789ABCDEF";
    std::string resultat;
    resultat.reserve(36);
    for (std::size_t i = 0; i < octets_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) resultat.push_back('-');
        resultat.push_back(chiffres[octets_[i] >> 4]);
        resultat.push_back(chiffres[octets_[i] & 0x0F]);
    }
    return resultat;
}

} // namespace Fondation
