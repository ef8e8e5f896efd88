#pragma once

#include <QPainterPath>
#include <QRectF>
#include <functional>

namespace RozuriruveUI {

/// The mascot bubble's silhouette and face proportions, all relative to the bubble's size (its height). The
/// bubble draws the silhouette to fill its frame, `size` × `aspect` wide; it reads `aspect`, `eyeY` and `outline`,
/// and sizes its eyes from `SuiteEyes` whatever the eye fields hold. Plain value; nothing is checked or clamped.
struct MascotBody
{
    /// The silhouette for a frame.
    using Shape = std::function<QPainterPath(const QRectF&)>;

    Shape shape;
    /// Width over height.
    double aspect = 1;
    double eyeWidth = 0;
    double eyeHeight = 0;
    double eyeGap = 0;
    /// Offset of the eye row from the body's centre; negative moves the eyes up.
    double eyeY = 0;
    /// Width of an outline around the body; 0 or less: none.
    double outline = 0;

    /// The reference eye proportions, measured on a drawing 206 units high.
    struct SuiteEyes
    {
        static constexpr double width = 25 / 206.0;
        static constexpr double height = 47.5 / 206.0;
        static constexpr double gap = 12.5 / 206.0;
    };

    /// The one preset: a circle with the reference eyes, a little above the centre, no outline.
    static const MascotBody& round();
};

} // namespace RozuriruveUI
