#pragma once

#include <QObject>

class QWidget;

namespace RozuriruveReverie {

/// Gives a widget the look of a card, painted before the widget paints itself: the paper colour in a rounded
/// rectangle of `rayon`, outlined inside its edge with 1 point of ink at 6 %. Owned by the widget.
class CarteReverie : public QObject
{
    Q_OBJECT

public:
    /// Gives `widget` this look (replacing one set before).
    static CarteReverie* poser(QWidget& widget, double rayon);

    double rayon() const { return rayon_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    CarteReverie(QWidget& widget, double rayon);
    double rayon_;
};

/// The same, as views write it.
inline CarteReverie* carteReverie(QWidget& widget, double rayon = 18)
{
    return CarteReverie::poser(widget, rayon);
}

} // namespace RozuriruveReverie
