#pragma once

#include "RozuriruveReverie/Ciel.hpp"
#include "RozuriruveReverie/ImageCiel.hpp"

#include <QWidget>

namespace RozuriruveReverie {

/// Content laid on a sky (with its clouds) inside a rounded frame of radius `rayon`: the frame takes the whole
/// width offered and at least `hauteurMin` in height; the content keeps its own size, at the leading edge and
/// vertically centred. The sky is cut by the rounded outline, smoothly.
class EncadreReverie : public QWidget
{
    Q_OBJECT

public:
    /// `contenu` is made once by the caller; the frame becomes its parent.
    EncadreReverie(Ciel ciel, QWidget* contenu, double hauteurMin = 0, double rayon = 28, QWidget* parent = nullptr);

    QWidget& contenu() const { return *contenu_; }
    double hauteurMin() const { return hauteurMin_; }
    double rayon() const { return rayon_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    Ciel ciel_;
    QWidget* contenu_;
    double hauteurMin_;
    double rayon_;
    ImageCiel image_;
};

} // namespace RozuriruveReverie
