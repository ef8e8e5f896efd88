#pragma once

#include "Fondation/Signal.hpp"

#include <functional>
#include <utility>

namespace Zidedevovozez {

/// One user setting of `Preferences`: its value, observable, and the write to the settings store that every
/// assignment makes.
///
/// Observers hear only of real changes, and only once the store holds the new value; the store is written on
/// every assignment all the same.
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

    /// Stores `v`, writes it to the store, then tells the observers if it differs from the former value.
    void affecter(const T& v)
    {
        const bool change = valeur_.stocker(v);
        ecrire_(valeur_.valeur());
        if (change) valeur_.notifier();
    }

    /// Changes the value in place, writes the whole value to the store, then always tells the observers.
    template <class Fonction> void modifierEnPlace(Fonction&& f)
    {
        valeur_.stockerEnPlace(std::forward<Fonction>(f));
        ecrire_(valeur_.valeur());
        valeur_.notifier();
    }

    /// Receives the new value after each change, once the store holds it.
    const Fondation::Signal<const T&>& changement() const { return valeur_.changement; }

private:
    Fondation::Observable<T> valeur_;
    std::function<void(const T&)> ecrire_;
};

} // namespace Zidedevovozez
