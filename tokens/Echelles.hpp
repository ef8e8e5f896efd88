#pragma once

#include <string_view>

/// The spacing, corner-radius and type scales, in points unless said otherwise.
namespace Tokens {

namespace Spacing {
inline constexpr double s4 = 4;
inline constexpr double s8 = 8;
inline constexpr double s12 = 12;
inline constexpr double s16 = 16;
inline constexpr double s20 = 20;
inline constexpr double s24 = 24;
inline constexpr double s32 = 32;
inline constexpr double s48 = 48;
inline constexpr double s64 = 64;
} // namespace Spacing

namespace Radius {
inline constexpr double body = 4;
inline constexpr double smallElements = 16;
inline constexpr double cards = 24;
inline constexpr double largeButtons = 32;
inline constexpr double pill = 100;
} // namespace Radius

namespace Typography {
inline constexpr std::string_view family = "Inter";
/// Letter spacing per point of font size.
inline constexpr double tracking = -0.025;
inline constexpr double display = 80;
inline constexpr double headingLarge = 64;
inline constexpr double heading = 30;
inline constexpr double headingSmall = 24;
inline constexpr double subheading = 20;
inline constexpr double body = 15;
inline constexpr double caption = 13;
inline constexpr double small = 11;
/// Values of the weight axis.
inline constexpr double weightLight = 350;
inline constexpr double weightRegular = 400;
} // namespace Typography

} // namespace Tokens
