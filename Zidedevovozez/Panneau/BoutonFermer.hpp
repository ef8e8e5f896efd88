#pragma once

#include <QAbstractButton>

namespace Zidedevovozez {

/// The close label as a plain button, without chrome: the icon "close-circle" fitted in 20 × 20 points, in soft
/// ink, centred in a 30 × 30 button that takes clicks inside its circle only. Shared by the panel's "Quitter" and
/// the notebook's close button.
class BoutonFermer : public QAbstractButton
{
    Q_OBJECT

public:
    /// `nom` names the button for accessibility.
    explicit BoutonFermer(QString nom, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {static_cast<int>(cote), static_cast<int>(cote)}; }

    static constexpr double cote = 30;
    static constexpr double icone = 20;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace Zidedevovozez
