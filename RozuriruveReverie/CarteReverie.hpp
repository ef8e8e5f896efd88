#pragma once

class QWidget;

namespace RozuriruveReverie {

/// Gives a widget the look of a card, painted before the widget paints itself: the paper colour in a rounded
/// rectangle of `rayon`, outlined inside its edge with 1 point of ink at 6 % (replacing a background set before).
void carteReverie(QWidget& widget, double rayon = 18);

} // namespace RozuriruveReverie
