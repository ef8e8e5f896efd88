#pragma once

#include <QColor>
#include <QRectF>
#include <string>

class QPainter;

namespace Zidedevovozez {

/// Draws the kit's icon `nom` (as `Theme::icon` finds it) fitted into `cadre` and centred, in `couleur`. The icon's
/// file is looked for once per name and its picture made once per size, colour and pixel ratio, then kept for the
/// process: the panel repaints its icons at every refresh, and the kit reads and renders the drawing's file each
/// time it draws one. Main thread only.
void dessinerIcone(QPainter& peintre, const std::string& nom, const QRectF& cadre, const QColor& couleur);

} // namespace Zidedevovozez
