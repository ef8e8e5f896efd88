#include "Zidedevovozez/VevedavevuzirAde/FenetrePrincipale.hpp"

#include "Plateforme/ActivationX11.hpp"
#include "Plateforme/RegistreFenetres.hpp"
#include "Plateforme/X11DeQt.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/VevedavevuzirAde/PlacePanneau.hpp"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>
#include <vector>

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
    // Its size before its first showing, for its place in the middle of the screen.
    if (!place_) adjustSize();
    // A minimised window is brought back: showing it alone would leave it in the taskbar.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void FenetrePrincipale::setVisible(bool visible)
{
    if (!visible && isVisible()) {
        place_ = placeActuelle();
    } else if (visible && !isVisible()) {
        std::vector<QRect> zones;
        for (const QScreen* ecran : QGuiApplication::screens())
            zones.push_back(ecran->availableGeometry());
        const QScreen* principal = QGuiApplication::primaryScreen();
        const QRect zonePrincipale = principal != nullptr ? principal->availableGeometry() : QRect();
        // The corner of the content, not of the frame: Qt then asks the window manager to keep the content exactly
        // there (static gravity), whatever its frame is.
        const QPoint place = PlacePanneau::auRetour(place_, size(), zones, zonePrincipale);
        setGeometry(QRect(place, size()));
        // Qt moves the window only when its own idea of the place differs, and a manager that let the window go may
        // have left it elsewhere without Qt knowing (it says so only when it reparents the window): the manager that
        // takes the window in again reads where it stands.
        xcb_connection_t* connexion = Plateforme::connexionDeQt();
        const QWindow* fenetre = windowHandle();
        if (connexion != nullptr && fenetre != nullptr && fenetre->handle() != nullptr) {
            const QPoint pixels = PlacePanneau::versLesPixels(place, devicePixelRatioF());
            Plateforme::placerSurLaRacine(connexion, static_cast<xcb_window_t>(fenetre->winId()), pixels.x(),
                                          pixels.y());
        }
    }
    QWidget::setVisible(visible);
}

QPoint FenetrePrincipale::placeActuelle() const
{
    // Qt's idea of the place may be off: it reads it when the window manager's events come, which may be before
    // the manager has put its frame where it goes, and no later event may say otherwise. The X server says where
    // the window stands now, before it goes.
    const QWindow* fenetre = windowHandle();
    xcb_connection_t* connexion = Plateforme::connexionDeQt();
    if (connexion != nullptr && fenetre != nullptr && fenetre->isExposed())
        if (const auto position =
                Plateforme::positionSurLaRacine(connexion, static_cast<xcb_window_t>(fenetre->winId())))
            return PlacePanneau::depuisLesPixels({position->first, position->second}, devicePixelRatioF());
    return geometry().topLeft();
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

bool FenetrePrincipale::estDevant() const
{
    return estMontree() && clavier_.tenu();
}

void FenetrePrincipale::ramener()
{
    presenter();
    Plateforme::activerPourLUtilisateur(*this);
}

void FenetrePrincipale::basculer()
{
    if (estDevant())
        hide();
    else
        ramener();
}

} // namespace Zidedevovozez
