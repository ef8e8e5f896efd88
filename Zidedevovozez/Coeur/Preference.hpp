#pragma once

#include "Fondation/Signal.hpp"

#include <functional>
#include <utility>

namespace Zidedevovozez {

/// One user setting of `Preferences`: its value, observable, and the write to the settings store that every
/// assignment makes.
///
/// Observers hear only of real changes; the store is written on every assignment all the same, so that a value
/// the user sets again explicitly is the one kept even if the file changed meanwhile.
template <class T> class Preference
{
public:
    /// `ecrire` stores a value in the settings store under the setting's key.
    Preference(T valeur, std::function<void(const T&)> ecrire) : valeur_(std::move(valeur)), ecrire_(std::move(ecrire))
    {}
    Preference(const Preference&) = delete;
    Preference& operator=(const Preference&) = delete;

    const T& valeur() const { return valeur_.valeur(); }
    const T& operator()() const { return valeur_.valeur(); }

    /// Stores `v` (observers told only when it differs from the current value) and writes it to the store.
    void affecter(const T& v)
    {
        valeur_.modifier(v);
        ecrire_(valeur_.valeur());
    }

    /// Changes the value in place (observers always told), then writes the whole value to the store.
    template <class Fonction> void modifierEnPlace(Fonction&& f)
    {
        valeur_.modifierEnPlace(std::forward<Fonction>(f));
        ecrire_(valeur_.valeur());
    }

    /// Receives the new value after each change.
    Fondation::Signal<const T&>& changement() { return valeur_.changement; }

private:
    Fondation::Observable<T> valeur_;
    std::function<void(const T&)> ecrire_;
};

} // namespace Zidedevovozez
