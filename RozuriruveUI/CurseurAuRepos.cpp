/*
 * Watches the whole application's events and a single-shot timer. When the timer runs out the
 * global cursor flash time is set to 0; the next input restores the saved one and starts the wait
 * again. The application object must exist before this is built.
 */
#include "RozuriruveUI/CurseurAuRepos.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace RozuriruveUI {

CurseurAuRepos::CurseurAuRepos(std::chrono::milliseconds delai)
    : clignotement_(QGuiApplication::styleHints()->cursorFlashTime())
{
    repos_.setSingleShot(true);
    repos_.setInterval(delai);
    connect(&repos_, &QTimer::timeout, this, [this] {
        // A desktop that does not blink has nothing to stop.
        if (clignotement_ <= 0) return;
        auRepos_ = true;
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    });
    QCoreApplication::instance()->installEventFilter(this);
    repos_.start();
}

CurseurAuRepos::~CurseurAuRepos()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // Without this the application would keep a still caret after the object is gone.
    if (auRepos_) QGuiApplication::styleHints()->setCursorFlashTime(clignotement_);
}

bool CurseurAuRepos::eventFilter(QObject* objet, QEvent* evenement)
{
    switch (evenement->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
        reveiller();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objet, evenement);
}

void CurseurAuRepos::reveiller()
{
    if (auRepos_) {
        auRepos_ = false;
        QGuiApplication::styleHints()->setCursorFlashTime(clignotement_);
    }
    // Restarts the full delay: with 10 s, a key at 9 s moves the rest to 19 s.
    repos_.start();
}

} // namespace RozuriruveUI
