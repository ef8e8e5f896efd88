#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Fondation {

/// The link between a `Signal` and one of its receivers. Disconnects when destroyed (RAII); movable, not
/// copyable. A default-constructed connection is linked to nothing.
class Connexion
{
public:
    Connexion() = default;
    explicit Connexion(std::function<void()> deconnecter) : deconnecter_(std::move(deconnecter)) {}
    Connexion(Connexion&& autre) noexcept : deconnecter_(std::exchange(autre.deconnecter_, nullptr)) {}
    Connexion& operator=(Connexion&& autre) noexcept
    {
        if (this != &autre) {
            deconnecter();
            deconnecter_ = std::exchange(autre.deconnecter_, nullptr);
        }
        return *this;
    }
    Connexion(const Connexion&) = delete;
    Connexion& operator=(const Connexion&) = delete;
    ~Connexion() { deconnecter(); }

    /// Stops delivery to the receiver at once, even in the middle of an emission; a second call does nothing.
    void deconnecter()
    {
        if (auto d = std::exchange(deconnecter_, nullptr)) d();
    }
    bool estConnectee() const { return static_cast<bool>(deconnecter_); }

private:
    std::function<void()> deconnecter_;
};

/// A list of receivers called synchronously, in connection order, by `emettre`.
///
/// Emission walks a snapshot of the receivers: one connected during an emission hears from the next one; one
/// disconnected during an emission (or whose connection is destroyed) is not called any more, so a receiver may
/// destroy its owner's connection from inside a call. The signal may die before its connections. Connecting
/// changes nothing that the signal's owner shows, so it may be done through a const reference to the owner.
template <class... Args> class Signal
{
public:
    using Recepteur = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connexion connecter(Recepteur recepteur) const
    {
        auto entree = std::make_shared<Entree>(Entree{std::move(recepteur), true});
        const std::uint64_t cle = etat_->prochaineCle++;
        etat_->recepteurs.emplace(cle, entree);
        std::weak_ptr<Etat> etat = etat_;
        return Connexion([etat, cle, entree] {
            entree->actif = false;
            if (auto e = etat.lock()) e->recepteurs.erase(cle);
        });
    }

    void emettre(Args... args) const
    {
        std::vector<std::shared_ptr<Entree>> instantane;
        instantane.reserve(etat_->recepteurs.size());
        for (const auto& [cle, entree] : etat_->recepteurs)
            instantane.push_back(entree);
        for (const auto& entree : instantane)
            if (entree->actif) entree->recepteur(args...);
    }

    std::size_t nombreDeRecepteurs() const { return etat_->recepteurs.size(); }

private:
    struct Entree
    {
        Recepteur recepteur;
        bool actif;
    };
    struct Etat
    {
        std::map<std::uint64_t, std::shared_ptr<Entree>> recepteurs;
        std::uint64_t prochaineCle = 0;
    };
    std::shared_ptr<Etat> etat_ = std::make_shared<Etat>();
};

/// A value that tells its receivers when it changes.
template <class T> class Observable
{
public:
    Observable() = default;
    explicit Observable(T valeur) : valeur_(std::move(valeur)) {}

    const T& valeur() const { return valeur_; }
    const T& operator()() const { return valeur_; }

    /// Stores the new value and notifies, only when it differs from the stored one. True when it changed.
    bool modifier(T nouvelle)
    {
        if (nouvelle == valeur_) return false;
        valeur_ = std::move(nouvelle);
        changement.emettre(valeur_);
        return true;
    }
    /// Changes the value in place and always notifies (an append to a list, an edit of one element).
    template <class Fonction> void modifierEnPlace(Fonction&& f)
    {
        f(valeur_);
        changement.emettre(valeur_);
    }

    // For owners that store a change, write it down, and only then tell the receivers, so that a receiver
    // meets an owner whose state and files agree: `stocker` (or `stockerEnPlace`), the write, `notifier`.

    /// Stores the new value without notifying; true when it differs from the stored one.
    bool stocker(T nouvelle)
    {
        if (nouvelle == valeur_) return false;
        valeur_ = std::move(nouvelle);
        return true;
    }
    /// Changes the value in place without notifying.
    template <class Fonction> void stockerEnPlace(Fonction&& f) { f(valeur_); }
    /// Sends the stored value to the receivers.
    void notifier() const { changement.emettre(valeur_); }

    /// Receives the new value after each change.
    Signal<const T&> changement;

private:
    T valeur_{};
};

} // namespace Fondation
