#pragma once

#include "Fondation/Geometrie.hpp"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace RozuriruveUI {

/// Where a widget is on the screen, for placing floating panels next to it. Holds its widget weakly: the anchor
/// never keeps it alive and reads it as absent once it is destroyed. Compared by identity (it is the owner of the
/// hints shown for its widget). Main thread only.
class ScreenAnchor
{
public:
    ScreenAnchor() = default;
    explicit ScreenAnchor(QWidget* vue) : view_(vue) {}
    ScreenAnchor(const ScreenAnchor&) = delete;
    ScreenAnchor& operator=(const ScreenAnchor&) = delete;

    QWidget* view() const { return view_.data(); }
    void setView(QWidget* vue) { view_ = vue; }

    /// The widget's rectangle in the application's screen points; absent when the widget is gone or not shown in
    /// a window.
    std::optional<Fondation::Rectangle> screenFrame() const;
    /// The middle of that rectangle.
    std::optional<Fondation::Point> center() const;

private:
    QPointer<QWidget> view_;
};

} // namespace RozuriruveUI
