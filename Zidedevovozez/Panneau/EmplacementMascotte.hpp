#pragma once

#include <QSizeF>
#include <QWidget>

namespace Zidedevovozez {

class Mascotte;
struct ServicesPanneau;

/// The mascot's place in a session card: a box of a fixed size filled by the living view of the mascot, on the
/// panel's desktop; an empty box when the panel has none.
class EmplacementMascotte : public QWidget
{
    Q_OBJECT

public:
    EmplacementMascotte(Mascotte& mascotte, const ServicesPanneau& services, QSizeF taille, QWidget* parent = nullptr);

    /// The living view; null without a desktop.
    QWidget* vue() const { return vue_; }

private:
    QWidget* vue_ = nullptr;
};

} // namespace Zidedevovozez
