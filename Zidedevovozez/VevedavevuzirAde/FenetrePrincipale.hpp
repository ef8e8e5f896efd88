#pragma once

#include "Plateforme/ClavierDeFenetre.hpp"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace Zidedevovozez {

/// The main window "panneau", titled "Zidedevovozez": the main panel's content on the kit's canvas, its size
/// following the content's (the user does not resize it), centred on the screen the first time it shows, then
/// shown again where it was when it was hidden, whoever hid it and whatever the window manager did with it
/// meanwhile (`PlacePanneau`); no geometry kept between runs. Closing it only hides it. Its context menu holds the
/// application's commands (the update check and the quit). While it is minimised its content is hidden, so that the
/// content's living views (the mascot, its bubble) stop their frames as when the window is closed. Main thread
/// only.
class FenetrePrincipale : public QWidget
{
public:
    /// `contenu` is owned by the window from now on; `commandes`, the application's, make its context menu and
    /// must outlive it.
    FenetrePrincipale(std::unique_ptr<QWidget> contenu, QList<QAction*> commandes);

    /// Shows the window (centred the first time, where it was afterwards), brings it to the front and gives it the
    /// keyboard.
    void presenter();
    /// The same at the user's request made outside the window (the tray, the companion, a second launch): the window
    /// manager is asked as the desktop's tray asks it, so that it does not take the request for an application
    /// stealing the focus.
    void ramener();
    /// The tray item's activation and a click on the companion: hides the window when it is in front, else brings it
    /// back (`ramener`), so that a window that covers it, or the keyboard elsewhere, brings it forward rather than
    /// away.
    void basculer();
    /// Whether it shows: visible and not minimised.
    bool estMontree() const;
    /// Whether it is in front: shown and holding the keyboard, as the window system has told it so far.
    bool estDevant() const;

    QWidget* contenu() const { return contenu_.data(); }

    /// Run once, right after the window's first paint (the start-up's timing line).
    std::function<void()> quandPremiereImage;

    /// Every showing and hiding comes here, whoever asks (`hide`, `close`, a pour into the notch): the window's
    /// place is read before it goes, and given back before it shows.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    /// Where the window's content stands now, as the window system has it.
    QPoint placeActuelle() const;

    QPointer<QWidget> contenu_;
    /// The corner of its content when it was last hidden; none before its first showing.
    std::optional<QPoint> place_;
    Plateforme::ClavierDeFenetre clavier_{*this};
};

} // namespace Zidedevovozez
