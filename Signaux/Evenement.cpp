/*
 * Produces the French text of an event by visiting its variant, passing each duration through a
 * clamp before it is written as an integer. The branch is chosen at compile time from the type of
 * the case, so the text does not depend on its position in `Cas`.
 */
#include "Signaux/Evenement.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Signaux {

namespace {

// Durations come from clock differences and may be anything a double holds; converting NaN, an infinity or a
// value past the integer range is undefined behaviour, so those are mapped by hand: NaN reads 0, the rest is
// held to the range of a 64-bit integer.
std::string secondesEntieres(double secondes)
{
    using Entier = std::int64_t;
    // 2^63 is exact as a double, whereas the largest 64-bit integer, 2^63 - 1, is not and would
    // round up to it. Hence `>=` at the top, and a strict `<` at the bottom, where -2^63 itself
    // still fits.
    constexpr double deuxPuissance63 = 9223372036854775808.0;
    if (std::isnan(secondes)) return "0";
    if (secondes >= deuxPuissance63) return std::to_string(std::numeric_limits<Entier>::max());
    if (secondes < -deuxPuissance63) return std::to_string(std::numeric_limits<Entier>::min());
    // 40.9 gives "40" and -0.5 gives "0".
    return std::to_string(static_cast<Entier>(secondes)); // toward zero
}

// Depends on `T` so that the assertion using it is evaluated only when a branch is instantiated
// for a type without text.
template <class T> constexpr bool toujoursFaux = false;

} // namespace

std::string Evenement::description() const
{
    // The explicit return type is needed: some branches yield a string literal and others a
    // `std::string`, and `std::visit` requires one type for all cases.
    return std::visit(
        [](const auto& c) -> std::string {
            using C = std::decay_t<decltype(c)>;
            // `C` has lost the const and the reference of the parameter; with them, no comparison
            // here would match.
            if constexpr (std::is_same_v<C, Distraction>) {
                return "distraction : " + c.app.description();
            } else if constexpr (std::is_same_v<C, DistractionProlongee>) {
                return "distraction prolongée : " + c.app.description() + ", depuis " + secondesEntieres(c.depuis) +
                       " s";
            } else if constexpr (std::is_same_v<C, RetourAuTravail>) {
                return "retour au travail, après " + secondesEntieres(c.apres) + " s de distraction";
            } else if constexpr (std::is_same_v<C, Revenu>) {
                return "revenu, après " + secondesEntieres(c.apres) + " s sans clavier ni souris";
            } else if constexpr (std::is_same_v<C, Assoupi>) {
                return "assoupi";
            } else if constexpr (std::is_same_v<C, Absent>) {
                return "absent";
            } else if constexpr (std::is_same_v<C, Verrouille>) {
                return "verrouillé";
            } else if constexpr (std::is_same_v<C, Deverrouille>) {
                return "déverrouillé";
            } else if constexpr (std::is_same_v<C, EcranEteint>) {
                return "écran éteint";
            } else if constexpr (std::is_same_v<C, EcranRallume>) {
                return "écran rallumé";
            } else if constexpr (std::is_same_v<C, MacEnVeille>) {
                return "Mac en veille";
            } else if constexpr (std::is_same_v<C, MacReveille>) {
                return "Mac réveillé";
            } else if constexpr (std::is_same_v<C, CameraAllumee>) {
                return "caméra allumée";
            } else if constexpr (std::is_same_v<C, CameraEteinte>) {
                return "caméra éteinte";
            } else if constexpr (std::is_same_v<C, MicroAllume>) {
                return "micro allumé";
            } else if constexpr (std::is_same_v<C, MicroEteint>) {
                return "micro éteint";
            } else {
                // A case added to `Cas` without a branch above stops the build here, instead of
                // giving an empty text at run time.
                static_assert(toujoursFaux<C>, "every case needs its text");
            }
        },
        cas);
}

} // namespace Signaux
