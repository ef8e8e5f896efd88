#include "Zidedevovozez/VevedavevuzirAde/ElementBarre.hpp"

#include "Fondation/Loc.hpp"
#include "Zidedevovozez/VevedavevuzirAde/IconeBarre.hpp"

#include <QMenu>

namespace Zidedevovozez {

namespace {

QString qs(const std::string& texte)
{
    return QString::fromStdString(texte);
}

void appeler(const std::function<void()>& f)
{
    if (f) f();
}

} // namespace

ElementBarre::ElementBarre(Actions actions, bool sombre)
    : actions_(std::move(actions)), menu_(std::make_unique<QMenu>())
{
    QObject::connect(menu_->addAction(qs(Fondation::Loc::texte("Rechercher les mises à jour…"))), &QAction::triggered,
                     this, [this] { appeler(actions_.rechercherMisesAJour); });
    menu_->addSeparator();
    QObject::connect(menu_->addAction(qs(Fondation::Loc::texte("Quitter"))), &QAction::triggered, this,
                     [this] { appeler(actions_.quitter); });

    icone_ = std::make_unique<QSystemTrayIcon>(IconeBarre::icone(sombre ? Qt::white : Qt::black));
    icone_->setToolTip("Zidedevovozez");
    icone_->setContextMenu(menu_.get());
    QObject::connect(icone_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) appeler(actions_.basculerPanneau);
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
