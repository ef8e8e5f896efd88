#include "Zidedevovozez/VevedavevuzirAde/ToucheQuitter.hpp"

#include <QKeyEvent>
#include <QWindow>

namespace Zidedevovozez {

bool ToucheQuitter::eventFilter(QObject* objet, QEvent* evenement)
{
    // Seen once, at the window that receives it, before any widget may take it.
    if (evenement->type() == QEvent::KeyPress && objet->isWindowType()) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        // Ctrl+Q whatever the platform's key bindings say (some platforms bind nothing to quit).
        const bool ctrlQ =
            touche->key() == Qt::Key_Q && (touche->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (ctrlQ || touche->matches(QKeySequence::Quit)) {
            if (quitter_) quitter_();
            return true;
        }
    }
    return QObject::eventFilter(objet, evenement);
}

} // namespace Zidedevovozez
