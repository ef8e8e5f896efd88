#pragma once

#include "RozuriruveReverie/Ciel.hpp"

#include <QWidget>

namespace RozuriruveReverie {
class EncadreReverie;
}

namespace Zidedevovozez {

/// A session card's frame: the kit's rounded sky frame (`EncadreReverie`), with the card's content across the
/// whole width offered rather than at its own width, and a sky that can change (a running card goes from the work
/// sky to the pause sky and back).
class EncadreCiel : public QWidget
{
    Q_OBJECT

public:
    /// The frame becomes the parent of `contenu`.
    EncadreCiel(RozuriruveReverie::Ciel ciel, QWidget* contenu, double hauteurMin = 0, double rayon = 28,
                QWidget* parent = nullptr);

    const RozuriruveReverie::Ciel& ciel() const { return ciel_; }
    /// Lays the same content on another sky.
    void setCiel(const RozuriruveReverie::Ciel& ciel);
    RozuriruveReverie::EncadreReverie& cadre() const { return *cadre_; }
    QWidget& contenu() const { return *contenu_; }

private:
    void construire();

    RozuriruveReverie::Ciel ciel_;
    QWidget* contenu_;
    double hauteurMin_;
    double rayon_;
    RozuriruveReverie::EncadreReverie* cadre_ = nullptr;
};

} // namespace Zidedevovozez
