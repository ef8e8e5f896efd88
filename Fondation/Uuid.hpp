#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Fondation {

/// A 128-bit universally unique identifier.
/// Written as 36 upper-case characters (8-4-4-4-12 hexadecimal digits), read in either case.
class Uuid
{
public:
    /// The nil identifier (all zeros).
    Uuid() = default;
    explicit Uuid(const std::array<std::uint8_t, 16>& octets) : octets_(octets) {}

    /// A fresh random version 4 identifier, from the kernel's random source.
    static Uuid aleatoire();
    /// Reads the 36-character form, upper or lower case; anything else gives nothing.
    static std::optional<Uuid> lire(std::string_view texte);

    /// The 36-character upper-case form.
    std::string texte() const;
    const std::array<std::uint8_t, 16>& octets() const { return octets_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> octets_{};
};

} // namespace Fondation

template <> struct std::hash<Fondation::Uuid>
{
    std::size_t operator()(const Fondation::Uuid& u) const noexcept
    {
        std::size_t h = 0;
        for (auto o : u.octets())
            h = h * 131 + o;
        return h;
    }
};
