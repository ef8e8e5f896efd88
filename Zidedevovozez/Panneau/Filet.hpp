#pragma once

#include "RozuriruveUI/Color.hpp"

#include <QWidget>

namespace Zidedevovozez {

/// A rule one point high across the whole width, in a colour resolved at each paint: the line between two
/// sounds of a list, or under a session card's text.
class Filet : public QWidget
{
    Q_OBJECT

public:
    explicit Filet(RozuriruveUI::Color couleur, QWidget* parent = nullptr);

    static constexpr int epaisseur = 1;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    RozuriruveUI::Color couleur_;
};

} // namespace Zidedevovozez
