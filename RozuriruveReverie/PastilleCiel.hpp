#pragma once

#include <QWidget>

namespace RozuriruveReverie {

/// A small translucent chip around its content: 11 points each side and 5 above and below, on a white capsule,
/// 80 % opaque in the light appearance and 10 % in the dark one.
class PastilleCiel : public QWidget
{
    Q_OBJECT

public:
    /// The chip becomes the content's parent.
    explicit PastilleCiel(QWidget* contenu, QWidget* parent = nullptr);

    /// The capsule's white opacity for an appearance.
    static double opacite(bool sombre) { return sombre ? 0.1 : 0.8; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

} // namespace RozuriruveReverie
