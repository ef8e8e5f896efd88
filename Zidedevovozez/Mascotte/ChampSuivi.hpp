#pragma once

#include "Fondation/Signal.hpp"

#include <optional>
#include <utility>

namespace Zidedevovozez {

template <class T> inline constexpr bool estOptionnel = false;
template <class T> inline constexpr bool estOptionnel<std::optional<T>> = true;

/// A field that the rest of the application writes directly, as it would a plain one, and whose every real
/// change is told through a signal given at creation: the mascot's fields set by its callers, so that a view that
/// stopped its frames because nothing moved learns that something will.
///
/// It reads as a `const T&`; an optional one also tests as a boolean and dereferences like the optional. It cannot
/// be copied (it belongs to its owner's signal): copy its value.
template <class T> class ChampSuivi
{
public:
    ChampSuivi(const Fondation::Signal<>& changement, T initial) : changement_(changement), valeur_(std::move(initial))
    {}
    ChampSuivi(const ChampSuivi&) = delete;
    ChampSuivi& operator=(const ChampSuivi&) = delete;

    /// Stores `valeur`; emits the signal only when it differs from the stored one.
    ChampSuivi& operator=(T valeur)
    {
        if (valeur == valeur_) return *this;
        valeur_ = std::move(valeur);
        changement_.emettre();
        return *this;
    }

    /// Stores `valeur` without telling anyone: for the owner's own writes, which it has no need to hear of.
    void stocker(T valeur) { valeur_ = std::move(valeur); }

    const T& valeur() const { return valeur_; }
    operator const T&() const { return valeur_; }
    /// Compares the value as the value itself compares (an optional with a date, say).
    template <class U> bool operator==(const U& autre) const requires requires(const T& t) { t == autre; }
    {
        return valeur_ == autre;
    }

    // -- For an optional value ----------------------------------------------------------------------------------

    explicit operator bool() const requires estOptionnel<T> { return valeur_.has_value(); }
    const auto& operator*() const requires estOptionnel<T> { return *valeur_; }
    const auto* operator->() const requires estOptionnel<T> { return &*valeur_; }
    /// Clears the value (told like any change).
    void reset() requires estOptionnel<T> { *this = T{}; }

private:
    const Fondation::Signal<>& changement_;
    T valeur_;
};

} // namespace Zidedevovozez
