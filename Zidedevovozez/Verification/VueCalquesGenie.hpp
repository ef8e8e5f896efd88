#pragma once

#include "Zidedevovozez/Fenetres/CalquesGenie.hpp"
#include "Zidedevovozez/Mascotte/VueGenie.hpp"

#include <QImage>
#include <QWidget>

namespace Zidedevovozez::Verification {

/// A genie pour shown through its layers: the layers are posed for a time (`poserCalques`) and the compositor
/// draws them at each paint. The film's second road to the same drop.
class VueCalquesGenie : public QWidget
{
public:
    /// `modele` with its timeline computed; `image` the window's picture.
    VueCalquesGenie(VueGenie modele, QImage image, QWidget* parent = nullptr);

    /// Readies the layer stack (empty until the first pose).
    void preparerCalques();
    /// Poses the layers for `temps` seconds into the pour and asks for a paint.
    void poserCalques(double temps);

    const CalquesGenie& calques() const { return calques_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    VueGenie modele_;
    QImage image_;
    CalquesGenie calques_;
};

} // namespace Zidedevovozez::Verification
