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
    : actions_(std::move(actions)), menu_(std::make_unique<QMenu>())
{
    QObject::connect(menu_->addAction(QString::fromStdString(Fondation::Loc::texte("Afficher le panneau"))),
                     &QAction::triggered, this, [this] { appeler(actions_.montrerPanneau); });
    for (QAction* commande : std::as_const(commandes)) {
        menu_->addSeparator();
        menu_->addAction(commande);
    }

    icone_ = std::make_unique<QSystemTrayIcon>(icone);
    icone_->setToolTip("Zidedevovozez");
    icone_->setContextMenu(menu_.get());
    QObject::connect(icone_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A context request opens the menu, which the host does; anything else that reaches us is a click.
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick || r == QSystemTrayIcon::MiddleClick)
            appeler(actions_.basculerPanneau);
    });
}

ElementBarre::~ElementBarre() = default;

void ElementBarre::montrer(bool montre)
{
    icone_->setVisible(montre && disponible());
}

bool ElementBarre::estMontre() const
{
    return icone_->isVisible();
}

bool ElementBarre::disponible()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace Zidedevovozez
