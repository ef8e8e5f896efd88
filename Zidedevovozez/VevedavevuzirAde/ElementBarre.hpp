#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QMenu;

namespace Zidedevovozez {

/// The application's item in the desktop's tray (a StatusNotifierItem): the mascot's face drawn in code; a click
/// shows or hides the main panel; its menu holds "Rechercher les mises à jour…" and "Quitter". Where the desktop
/// shows no tray, it is never shown and the main window is the way in. Main thread only.
class ElementBarre : public QObject
{
public:
    struct Actions
    {
        std::function<void()> basculerPanneau;
        std::function<void()> rechercherMisesAJour;
        std::function<void()> quitter;
    };

    /// `sombre`: the desktop is dark (the face is then drawn light).
    ElementBarre(Actions actions, bool sombre);
    ~ElementBarre() override;

    /// Shows or hides the item (nothing shows where the desktop has no tray).
    void montrer(bool montre);
    bool estMontre() const;
    /// The desktop has a tray that shows items.
    static bool disponible();

    QMenu& menu() { return *menu_; }

private:
    Actions actions_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icone_;
};

} // namespace Zidedevovozez
