#pragma once

#include "RozuriruveReverie/Ciel.hpp"
#include "RozuriruveReverie/ImageCiel.hpp"

#include <QWidget>

namespace RozuriruveReverie {

/// A sky behind content: a soft diagonal gradient by day, a navy sky with two coloured glows in the dark
/// appearance, with (by default) two blurred clouds; it fills its whole rectangle and is cut at its edges. It
/// follows the appearance each time it paints, from a picture kept until the size, the appearance or the sky
/// change. An empty view paints nothing.
class FondCiel : public QWidget
{
    Q_OBJECT

public:
    explicit FondCiel(Ciel ciel, bool nuages = true, QWidget* parent = nullptr);

    const Ciel& ciel() const { return ciel_; }
    void setCiel(Ciel ciel);
    bool nuages() const { return nuages_; }
    /// How many times its picture was made.
    int rendus() const { return image_.rendus(); }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    Ciel ciel_;
    bool nuages_;
    ImageCiel image_;
};

} // namespace RozuriruveReverie
