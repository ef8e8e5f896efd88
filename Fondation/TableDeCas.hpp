#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>

/// The one way an enumeration is written and read as text: a table of its cases' text values.
///
/// An enumeration takes part by declaring, in its own namespace, a function `nomsDesCas(E)` that returns its
/// `TableDeCas` (found by argument-dependent lookup), and by bringing `Fondation::texte` and
/// `Fondation::operator<<` into that namespace with using-declarations. `Fondation::Json::cas<E>` reads one from
/// JSON and `Fondation::Json::valeur(cas)` writes it.
namespace Fondation {

template <class E, std::size_t N> struct TableDeCas
{
    /// What a case is, for error messages about a text that names none ("un genre de pause connu").
    std::string_view nature;
    /// Every case with its text value.
    std::array<std::pair<E, std::string_view>, N> noms;

    /// The case's text value; "?" for a value that is no case.
    constexpr std::string_view texte(E cas) const
    {
        for (const auto& [c, t] : noms)
            if (c == cas) return t;
        return "?";
    }
    /// The case whose text value is exactly `t`; nothing for any other text.
    constexpr std::optional<E> lire(std::string_view t) const
    {
        for (const auto& [c, n] : noms)
            if (n == t) return c;
        return std::nullopt;
    }
};

/// An enumeration with a table of text values.
template <class E>
concept AvecNomsDeCas = std::is_enum_v<E> && requires(E e)
{
    nomsDesCas(e).texte(e);
    nomsDesCas(e).nature;
};

/// The case's text value.
template <AvecNomsDeCas E> constexpr std::string_view texte(E cas)
{
    return nomsDesCas(cas).texte(cas);
}

/// The case whose text value is `t`; nothing for any other text (letter case and spaces count).
template <AvecNomsDeCas E> constexpr std::optional<E> lireCas(std::string_view t)
{
    return nomsDesCas(E{}).lire(t);
}

/// Writes the case's text value.
template <AvecNomsDeCas E> std::ostream& operator<<(std::ostream& os, E cas)
{
    return os << texte(cas);
}

} // namespace Fondation
