#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace Zidedevovozez {

/// The application's item in the desktop's tray (a StatusNotifierItem). Its activation brings the main panel
/// forward, or hides it when it is already in front: a click where the host sends it (KDE Plasma), a double or a
/// middle click on GNOME's AppIndicator extension, whose single click opens the menu. Its menu therefore starts with
/// "Afficher le panneau", then holds the application's commands. Where the desktop shows no tray, it is never shown and
/// the main window and the companion are the way in.
///
/// The item is made only when it is to be shown and the desktop is known to show a tray (`barreDuBureau`, told by a
/// `Plateforme::PresenceBarre`): making and showing Qt's tray icon has Qt ask the desktop's tray watcher with calls
/// that wait on the main thread. Until then the application goes the way it goes without a tray. Main thread only.
class ElementBarre : public QObject
{
public:
    struct Actions
    {
        /// Brings the main panel forward when it is hidden or covered, hides it when it is in front.
        std::function<void()> basculerPanneau;
        /// Shows the main panel and brings it to the front.
        std::function<void()> montrerPanneau;
    };

    /// `commandes`, the application's, follow "Afficher le panneau" in the menu and must outlive the item.
    ElementBarre(Actions actions, QList<QAction*> commandes, const QIcon& icone);
    ~ElementBarre() override;

    /// Shows or hides the item (nothing shows until the desktop has a tray).
    void montrer(bool montre);
    /// Whether the desktop shows a tray now. The item is made the first time it does while the item is to be
    /// shown, and then stays made: the tray's going and coming are Qt's to follow.
    void barreDuBureau(bool presente);
    /// Gives the item its icon again: the host then loads it anew, in its current colours.
    void definirIcone(const QIcon& icone);
    bool estMontre() const;

    QMenu& menu() { return *menu_; }
    /// The item; null until it has been shown once.
    QSystemTrayIcon* icone() { return icone_.get(); }

private:
    void actualiser();
    void activer(QSystemTrayIcon::ActivationReason raison);

    Actions actions_;
    std::unique_ptr<QMenu> menu_;
    QIcon image_;
    bool voulu_ = false;
    bool barreDuBureau_ = false;
    std::unique_ptr<QSystemTrayIcon> icone_;
};

} // namespace Zidedevovozez
