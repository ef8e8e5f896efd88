#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Tokens {

/// A colour as four doubles in 0…1: red, green and blue in the sRGB space, and alpha. Compared and hashed
/// channel by channel, exactly.
struct RGB
{
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    constexpr RGB() = default;
    constexpr RGB(double r, double g, double b, double a) : r(r), g(g), b(b), a(a) {}
    /// From 0xRRGGBB (bits above the low 24 are ignored): each byte divided by 255, with the given alpha.
    constexpr explicit RGB(std::uint32_t hex, double alpha = 1)
        : r(static_cast<double>((hex >> 16) & 0xFF) / 255), g(static_cast<double>((hex >> 8) & 0xFF) / 255),
          b(static_cast<double>(hex & 0xFF) / 255), a(alpha)
    {}

    /// The same colour through an 8-bit step with a new alpha: each channel clamped to 0…1 (a channel that is not
    /// a finite number counts as 0), scaled by 255 and truncated, then read back as 0xRRGGBB. Channels that are
    /// multiples of 1/255 come back unchanged.
    RGB with(double alpha) const;

    friend bool operator==(const RGB&, const RGB&) = default;
};

namespace detail {
/// Folds one more hash into a running one.
inline void combiner(std::size_t& graine, std::size_t valeur)
{
    graine ^= valeur + 0x9e3779b97f4a7c15ULL + (graine << 6) + (graine >> 2);
}
} // namespace detail

} // namespace Tokens

template <> struct std::hash<Tokens::RGB>
{
    std::size_t operator()(const Tokens::RGB& c) const noexcept
    {
        std::size_t h = 0;
        for (double canal : {c.r, c.g, c.b, c.a})
            Tokens::detail::combiner(h, std::hash<double>{}(canal));
        return h;
    }
};
