/*
 * Builds the round preset on first use and returns a reference to that same constant object
 * afterwards.
 */
#include "RozuriruveUI/MascotBody.hpp"

namespace RozuriruveUI {

const MascotBody& MascotBody::round()
{
    static const MascotBody rond{[](const QRectF& cadre) {
                                     // The ellipse fills whatever frame it gets; the aspect of 1.0
                                     // is what makes it a circle.
                                     QPainterPath cercle;
                                     cercle.addEllipse(cadre);
                                     return cercle;
                                 },
                                 1.0,
                                 SuiteEyes::width,
                                 SuiteEyes::height,
                                 SuiteEyes::gap,
                                 -0.05,
                                 0};
    return rond;
}

} // namespace RozuriruveUI
