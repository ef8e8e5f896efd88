#pragma once

#include <QSizeF>
#include <QWidget>

namespace Zidedevovozez {

class Mascotte;
struct ServicesPanneau;

/// The mascot's place in a session card: a box of a fixed size filled by the living view of the mascot that the
/// panel's services make; an empty box when they make none.
class EmplacementMascotte : public QWidget
{
    Q_OBJECT

public:
    EmplacementMascotte(Mascotte& mascotte, const ServicesPanneau& services, QSizeF taille, QWidget* parent = nullptr);

    /// The living view; null when the services make none.
    QWidget* vue() const { return vue_; }

private:
    QWidget* vue_ = nullptr;
};

} // namespace Zidedevovozez
