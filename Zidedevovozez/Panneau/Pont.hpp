#pragma once

#include "Fondation/Signal.hpp"

#include <QObject>
#include <functional>
#include <utility>

namespace Zidedevovozez {

/// Holds one connection to a Qt-free signal for as long as its parent object lives.
class LienSignal : public QObject
{
public:
    LienSignal(QObject& proprietaire, Fondation::Connexion connexion)
        : QObject(&proprietaire), connexion_(std::move(connexion))
    {}
    /// Stops the delivery at once.
    void couper() { connexion_.deconnecter(); }

private:
    Fondation::Connexion connexion_;
};

/// The one bridge between a model's signal (`Fondation::Signal`, the change signal of an `Observable` or of a
/// setting) and a widget: `recepteur` hears every emission until `proprietaire` is destroyed. The connection is a
/// child of the owner, so it is cut with the owner's children, after the owner's own destructor has run: an owner
/// whose destructor could make the model emit cuts the link first (`LienSignal::couper`). Main thread only.
template <class... Args, class Recepteur>
LienSignal* suivre(QObject& proprietaire, const Fondation::Signal<Args...>& signal, Recepteur&& recepteur)
{
    return new LienSignal(proprietaire,
                          signal.connecter(std::function<void(Args...)>(std::forward<Recepteur>(recepteur))));
}

} // namespace Zidedevovozez
