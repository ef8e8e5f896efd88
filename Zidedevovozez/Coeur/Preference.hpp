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

    const T& valeur() const { return valeur_; }
    const T& operator()() const { return valeur_; }

    /// Stores `v`, writes it to the store, then tells the observers if it differs from the former value.
    void affecter(const T& v)
    {
        const bool change = !(v == valeur_);
        valeur_ = v;
        ecrire_(valeur_);
        if (change) changement_.emettre(valeur_);
    }

    /// Changes the value in place, writes the whole value to the store, then always tells the observers.
    template <class Fonction> void modifierEnPlace(Fonction&& f)
    {
        std::forward<Fonction>(f)(valeur_);
        ecrire_(valeur_);
        changement_.emettre(valeur_);
    }

    /// Receives the new value after each change, once the store holds it.
    Fondation::Signal<const T&>& changement() { return changement_; }

private:
    T valeur_;
    std::function<void(const T&)> ecrire_;
    Fondation::Signal<const T&> changement_;
};

} // namespace Zidedevovozez
