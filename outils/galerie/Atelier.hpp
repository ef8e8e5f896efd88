#pragma once

// What the gallery's plates share: clocks that move only when the gallery says so, so that every picture shows
// its components at rest (or at a chosen instant), whatever the machine's speed.

#include "Plateforme/Pointeur.hpp"
#include "RozuriruveUI/Bulle.hpp"
#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/Environnement.hpp"
#include "RozuriruveUI/HorlogesManuelles.hpp"

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

class QLayout;
class QWidget;

namespace Galerie {

/// One scheduler and one frame clock moved together, with the application's appearance.
struct Horloges : RozuriruveUI::HorlogesManuelles
{
    RozuriruveUI::Environnement environnement();
};

/// The gallery's clocks, moved before each picture is taken.
Horloges& atelier();

/// A pointer that stays where it is put.
class PointeurFixe : public Plateforme::Pointeur
{
public:
    Fondation::Point position() const override { return position_; }
    Fondation::Point position_{0, 0};
};

/// A bubble's collaborators on `horloges`, with a still pointer and a seeded random source.
RozuriruveUI::Bulle::Services servicesBulle(Horloges& horloges);

/// A text in a font and colour; a small caption.
QWidget* texte(const QString& contenu, QFont police, RozuriruveUI::Color couleur = RozuriruveUI::Color::ink());
QWidget* legende(const QString& contenu);
/// A titled plate on the canvas colour.
QWidget* planche(const QString& titre, QLayout* contenu);

/// The plates of the second half of the kit.
QWidget* boutons();
QWidget* champs();
QWidget* defilement();
QWidget* notices();
QWidget* onglets();
QWidget* bulles();
QWidget* ciels();

} // namespace Galerie
