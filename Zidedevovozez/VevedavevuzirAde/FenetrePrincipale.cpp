#include "Zidedevovozez/VevedavevuzirAde/FenetrePrincipale.hpp"

#include "Plateforme/RegistreFenetres.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

namespace Zidedevovozez {

FenetrePrincipale::FenetrePrincipale(std::unique_ptr<QWidget> contenu, QList<QAction*> commandes)
{
    setObjectName("panneau");
    setWindowTitle("Zidedevovozez");
    Plateforme::RegistreFenetres::inscrire(*this, Plateforme::RegistreFenetres::rolePanneau,
                                           Plateforme::RegistreFenetres::niveauNormal, true);
    RozuriruveUI::Theme::themeRoot(*this);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    // The window takes its content's size and follows it; the user cannot resize it.
    disposition->setSizeConstraint(QLayout::SetFixedSize);
    contenu_ = contenu.release();
    disposition->addWidget(contenu_);
    addActions(commandes);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void FenetrePrincipale::presenter()
{
    if (!dejaMontree_) {
        dejaMontree_ = true;
        adjustSize();
        if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
            QRect cadre = frameGeometry();
            cadre.moveCenter(ecran->availableGeometry().center());
            move(cadre.topLeft());
        }
    }
    // A minimised window is brought back: showing it alone would leave it in the taskbar.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool FenetrePrincipale::event(QEvent* evenement)
{
    const bool traite = QWidget::event(evenement);
    if (evenement->type() == QEvent::Paint && quandPremiereImage) std::exchange(quandPremiereImage, nullptr)();
    return traite;
}

void FenetrePrincipale::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    // A minimised window stays "visible" to Qt: its views would go on stepping their frames for nobody.
    if (evenement->type() == QEvent::WindowStateChange && contenu_) contenu_->setVisible(!isMinimized());
}

bool FenetrePrincipale::estMontree() const
{
    return isVisible() && !isMinimized();
}

void FenetrePrincipale::basculer()
{
    if (estMontree())
        hide();
    else
        presenter();
}

void FenetrePrincipale::basculerDevant()
{
    if (estMontree() && isActiveWindow())
        hide();
    else
        presenter();
}

} // namespace Zidedevovozez
