#pragma once

#include <QWidget>

namespace Zidedevovozez {

/// The one frame of the panel's cards: `contenu` inset by `padding` on all four edges, as wide as the column that
/// holds the card (the content starts at the leading edge), on the kit's card surface of radius `rayon` (paper,
/// outlined inside its edge with ink at 6 %).
class Carte : public QWidget
{
    Q_OBJECT

public:
    /// The card becomes the parent of `contenu`.
    Carte(QWidget* contenu, double rayon, double padding, QWidget* parent = nullptr);

    QWidget& contenu() const { return *contenu_; }
    double rayon() const { return rayon_; }
    double padding() const { return padding_; }

    /// The values of the session tab's cards.
    static constexpr double rayonParDefaut = 18;
    static constexpr double paddingParDefaut = 14;

private:
    QWidget* contenu_;
    double rayon_;
    double padding_;
};

} // namespace Zidedevovozez
