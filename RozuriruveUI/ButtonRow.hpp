#pragma once

#include <QWidget>
#include <initializer_list>
#include <vector>

namespace RozuriruveUI {

/// Buttons side by side, 8 points apart and vertically centred, when they fit the width given; otherwise one per
/// line, leading-aligned, 8 points apart. The buttons are made once and only laid out again when the width
/// changes.
class ButtonRow : public QWidget
{
    Q_OBJECT

public:
    explicit ButtonRow(QWidget* parent = nullptr);
    ButtonRow(std::initializer_list<QWidget*> boutons, QWidget* parent = nullptr);

    /// Adds a button at the end (the row becomes its parent).
    void addButton(QWidget* bouton);
    /// Whether the buttons are laid out side by side at the current width.
    bool enLigne() const;

    /// Whether buttons of these widths fit side by side, `espacement` apart, in `largeur`.
    static bool tientEnLigne(const std::vector<double>& largeurs, double largeur, double espacement = 8);

    static constexpr double espacement = 8;
};

} // namespace RozuriruveUI
