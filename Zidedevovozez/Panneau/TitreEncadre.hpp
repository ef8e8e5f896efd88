#pragma once

#include "RozuriruveUI/Texte.hpp"

namespace Zidedevovozez {

/// The serif title of a card: the text as given (already looked up, or data), in "InstrumentSerif-Regular" at
/// `taille`, in ink, its lines pulled together by 0.06 of the size. Read by accessibility as a heading. Callers
/// set a line limit themselves.
class TitreEncadre : public RozuriruveUI::Texte
{
    Q_OBJECT

public:
    TitreEncadre(QString texte, double taille, QWidget* parent = nullptr);

    double taille() const { return taille_; }
    /// The space between lines at a size: −0.06 × `taille`.
    static double interlignePour(double taille) { return -0.06 * taille; }

private:
    double taille_;
};

} // namespace Zidedevovozez
