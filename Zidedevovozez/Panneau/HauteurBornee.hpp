#pragma once

#include <QWidget>

class QScrollArea;

namespace Zidedevovozez {

/// A tab's content in a vertical scrolling area whose height is the content's own height for the width, capped at
/// `maximum`: a shorter content shows whole, a taller one scrolls inside exactly `maximum`. The scroll indicator,
/// a slim thumb, shows only when there is something to scroll; it lies in a gutter of `goutiere` points at the
/// area's right, beside the content (which is that much narrower than the area), or over the content's right edge
/// without a gutter.
class HauteurBornee : public QWidget
{
    Q_OBJECT

public:
    /// The area becomes the parent of `contenu`.
    HauteurBornee(double maximum, QWidget* contenu, int goutiere = 0, QWidget* parent = nullptr);

    double maximum() const { return maximum_; }
    int goutiere() const { return goutiere_; }
    QWidget& contenu() const { return *contenu_; }
    QScrollArea& defilement() const { return *defilement_; }

    /// The height for a width: the smaller of `maximum` and the content's own height at that width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    int hauteurContenu(int largeur) const;

    double maximum_;
    int goutiere_;
    QWidget* contenu_;
    QScrollArea* defilement_;
};

} // namespace Zidedevovozez
