#pragma once

#include <QRectF>
#include <functional>

class QPainter;

namespace RozuriruveUI {

/// Paints what `peindre` draws over `zone` at `opacite` as one picture, so that overlapping parts (a knob on its
/// rail) fade together instead of showing through each other; at opacity 1, straight into `peintre`.
void peindreAttenue(QPainter& peintre, const QRectF& zone, double opacite,
                    const std::function<void(QPainter&)>& peindre);

} // namespace RozuriruveUI
