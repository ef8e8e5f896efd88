#include "Zidedevovozez/VevedavevuzirAde/ToucheQuitter.hpp"

#include <QKeyEvent>
#include <QWindow>

namespace Zidedevovozez {

bool ToucheQuitter::eventFilter(QObject* objet, QEvent* evenement)
{
    // Seen once, at the window that receives it, before any widget may take it.
    if (evenement->type() == QEvent::KeyPress && objet->isWindowType()) {
        if (static_cast<QKeyEvent*>(evenement)->matches(QKeySequence::Quit)) {
            if (quitter_) quitter_();
            return true;
        }
    }
    return QObject::eventFilter(objet, evenement);
}

} // namespace Zidedevovozez
