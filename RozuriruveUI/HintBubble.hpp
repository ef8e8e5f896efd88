#pragma once

#include "RozuriruveUI/Silhouette.hpp"

#include <QString>
#include <QWidget>
#include <optional>

namespace RozuriruveUI {

class Texte;

/// The bubble of a hint: a title with an optional key cap, and a line of explanation below that wraps to any
/// number of lines, on the surface colour in a rounded rectangle outlined with the accent. Fixed width; the height
/// follows the content.
class HintBubble : public QWidget, public Silhouette
{
    Q_OBJECT

public:
    HintBubble(QString title, QString detail, std::optional<QString> shortcut = std::nullopt, double width = 240,
               QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    /// The rounded rectangle of its whole size.
    QPainterPath silhouette() const override;

    static constexpr double rayon = 16;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    double largeur_;
};

/// A key cap: a short text on a capsule of the accent's wash.
class KeyCap : public QWidget
{
    Q_OBJECT

public:
    explicit KeyCap(QString texte, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

} // namespace RozuriruveUI
