#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

namespace Plateforme {

/// Whether a top-level window holds the keyboard, as the X server tells it, event by event: the focus given to the
/// window, then taken away. Qt tells the loss only a tenth of a second after it has read it, later still on a busy
/// machine (it waits, on a timer, for the focus to come back to one of its windows): events read in the same turn
/// as the loss, a click elsewhere on the application, found the window still active. Here the loss counts from the
/// moment it is read, so such a click finds what the user did just before it. Away from X11 (the offscreen
/// platform), it is Qt's active window. Main thread only.
class ClavierDeFenetre final : private QAbstractNativeEventFilter
{
public:
    /// Follows `fenetre`, which must outlive this object, from now on.
    explicit ClavierDeFenetre(QWidget& fenetre);
    ~ClavierDeFenetre() override;
    ClavierDeFenetre(const ClavierDeFenetre&) = delete;
    ClavierDeFenetre& operator=(const ClavierDeFenetre&) = delete;

    /// Whether the window is shown and holds the keyboard now.
    bool tenu() const;

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* resultat) override;

    QWidget& fenetre_;
    bool x11_ = false;
    bool tenu_ = false;
};

} // namespace Plateforme
