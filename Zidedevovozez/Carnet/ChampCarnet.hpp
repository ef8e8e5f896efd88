#pragma once

#include "RozuriruveReverie/ImageCiel.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"

#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <string>

class QAbstractButton;
class QLineEdit;

namespace RozuriruveUI {
class HintPanel;
class Texte;
} // namespace RozuriruveUI

namespace Zidedevovozez {

/// The notebook's field: in one row, a round light-bulb chip, the one-line field in the serif face at 22 points
/// ("Une pensée à mettre de côté…"), the hint "Entrée pour ranger" and a close button with its hover hint; in a
/// 560 x 56 capsule on the cards' sky, always dark, with a clear margin of 8 points around (576 x 72 in all).
///
/// Return hands the text as typed to `valider`; Escape and the close button call `annuler`.
class ChampCarnet : public QWidget
{
public:
    ChampCarnet(const Bureau& bureau, RozuriruveUI::HintPanel& bulles, std::function<void(const std::string&)> valider,
                std::function<void()> annuler, QWidget* parent = nullptr);

    QLineEdit& champ() { return *champ_; }
    RozuriruveUI::Texte& indication() { return *indication_; }
    QAbstractButton& boutonFermer() { return *fermer_; }
    /// The capsule, in the widget's coordinates.
    QPainterPath capsule() const;

    static constexpr double largeur = 560;
    static constexpr double hauteur = 56;
    static constexpr double marge = 8;
    static constexpr double retrait = 12;
    static constexpr double espacement = 12;
    static constexpr double tailleChampTexte = 22;
    static constexpr double taillePastille = 32;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    Bureau bureau_;
    std::function<void()> annuler_;
    QLineEdit* champ_;
    RozuriruveUI::Texte* indication_;
    QAbstractButton* fermer_;
    RozuriruveReverie::ImageCiel ciel_;
};

} // namespace Zidedevovozez
