/*
 * Keeps a menu ready from construction and makes the tray icon around it later. Two flags, the
 * application's wish and the desktop's tray, are each stored by their setter and then weighed
 * together in one place, so they may arrive in either order.
 */
#include "Zidedevovozez/VevedavevuzirAde/ElementBarre.hpp"

#include "Fondation/Loc.hpp"

#include <QMenu>

namespace Zidedevovozez {

namespace {

void appeler(const std::function<void()>& f)
{
    if (f) f();
}

} // namespace

ElementBarre::ElementBarre(Actions actions, QList<QAction*> commandes, const QIcon& icone)
    : actions_(std::move(actions)), menu_(std::make_unique<QMenu>()), image_(icone)
{
    QObject::connect(menu_->addAction(QString::fromStdString(Fondation::Loc::texte("Afficher le panneau"))),
                     &QAction::triggered, this, [this] { appeler(actions_.montrerPanneau); });
    // The menu shows these actions without owning them, each behind its own separator.
    for (QAction* commande : std::as_const(commandes)) {
        menu_->addSeparator();
        menu_->addAction(commande);
    }
}

ElementBarre::~ElementBarre() = default;

void ElementBarre::montrer(bool montre)
{
    voulu_ = montre;
    actualiser();
}

void ElementBarre::barreDuBureau(bool presente)
{
    barreDuBureau_ = presente;
    actualiser();
}

void ElementBarre::actualiser()
{
    // Both flags are needed to make the icon, but only once: afterwards a lost tray neither
    // destroys nor hides it.
    if (!icone_ && voulu_ && barreDuBureau_) {
        icone_ = std::make_unique<QSystemTrayIcon>(image_);
        icone_->setToolTip("Zidedevovozez");
        icone_->setContextMenu(menu_.get());
        QObject::connect(icone_.get(), &QSystemTrayIcon::activated, this, &ElementBarre::activer);
    }
    // From here on visibility follows the wish alone.
    if (icone_) icone_->setVisible(voulu_);
}

void ElementBarre::definirIcone(const QIcon& icone)
{
    // Kept even when no icon exists yet, so that one made later starts with the latest image.
    image_ = icone;
    if (icone_) icone_->setIcon(icone);
}

bool ElementBarre::estMontre() const
{
    return icone_ && icone_->isVisible();
}

void ElementBarre::activer(QSystemTrayIcon::ActivationReason raison)
{
    // A context request opens the menu, which the host does; anything else that reaches us is a click.
    if (raison == QSystemTrayIcon::Trigger || raison == QSystemTrayIcon::DoubleClick ||
        raison == QSystemTrayIcon::MiddleClick)
        appeler(actions_.basculerPanneau);
}

} // namespace Zidedevovozez
