#pragma once

#include "Fondation/Signal.hpp"

#include <QPainterPath>

class QWidget;

namespace RozuriruveUI {

/// A view that draws only part of its rectangle (a rounded bubble, a panel with rounded corners) and says which.
/// A transparent window that holds it is cut to that part where no compositor runs, since its clear parts would
/// show black there.
class Silhouette
{
public:
    /// The outline of what the view draws, in its own coordinates.
    virtual QPainterPath silhouette() const = 0;
    /// After each change of the outline that does not come with a resizing of the view.
    Fondation::Signal<> changementSilhouette;

protected:
    Silhouette() = default;
    ~Silhouette() = default;
};

/// The outline of what `vue` draws: its silhouette when it has one, else its whole rectangle.
QPainterPath silhouetteDe(const QWidget& vue);

} // namespace RozuriruveUI
