#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;

namespace Zidedevovozez {

/// The main window "panneau", titled "Zidedevovozez": the main panel's content on the kit's canvas, its size
/// following the content's (the user does not resize it), centred on the screen the first time it shows, no
/// geometry kept between runs. Closing it only hides it. Its context menu holds the application's commands (the
/// update check and the quit). While it is minimised its content is hidden, so that the content's living views
/// (the mascot, its bubble) stop their frames as when the window is closed. Main thread only.
class FenetrePrincipale : public QWidget
{
public:
    /// `contenu` is owned by the window from now on; `commandes`, the application's, make its context menu and
    /// must outlive it.
    FenetrePrincipale(std::unique_ptr<QWidget> contenu, QList<QAction*> commandes);

    /// Shows the window (centred the first time), brings it to the front and gives it the keyboard.
    void presenter();
    /// Hides it when it shows (a minimised window does not), else presents it.
    void basculer();
    /// Hides it when it is in front (shown and active), else presents it: a window that covers it, or the
    /// keyboard elsewhere, brings it forward rather than away.
    void basculerDevant();
    /// Whether it shows: visible and not minimised.
    bool estMontree() const;

    QWidget* contenu() const { return contenu_.data(); }

    /// Run once, right after the window's first paint (the start-up's timing line).
    std::function<void()> quandPremiereImage;

protected:
    bool event(QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    QPointer<QWidget> contenu_;
    bool dejaMontree_ = false;
};

} // namespace Zidedevovozez
