/*
 * Shows one bubble at a time in a frameless window that takes neither focus nor input. show
 * replaces the content, chooses a screen area, places and cuts the window, starts following the
 * control's window and fades the panel in. The owner passed to show is what hide compares, so a
 * request from another control changes nothing. Through the event filter the panel moves with the
 * followed window and closes when that window hides; it also closes when the application stops
 * being active.
 */
#include "RozuriruveUI/HintPanel.hpp"

#include "Plateforme/Composition.hpp"
#include "Plateforme/EcransQt.hpp"
#include "Plateforme/EspaceEcran.hpp"
#include "Plateforme/HorlogeImagesQt.hpp"
#include "Plateforme/RegistreFenetres.hpp"
#include "RozuriruveUI/Silhouette.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace RozuriruveUI {

namespace {

// The area used when the list of screens is empty, so that frame still has limits to work with.
constexpr Fondation::Rectangle sansEcran{0, 0, 1440, 900};

} // namespace

HintPanel::HintPanel(Services services)
    : services_(services),
      panneau_(std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                      Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                                                      Qt::NoDropShadowWindowHint)),
      alpha_(services.horloge, 0)
{
    panneau_->setAttribute(Qt::WA_TranslucentBackground);
    panneau_->setAttribute(Qt::WA_ShowWithoutActivating);
    panneau_->setAttribute(Qt::WA_TransparentForMouseEvents);
    panneau_->setObjectName("HintPanel");
    Plateforme::RegistreFenetres::inscrire(*panneau_, "bulle", Plateforme::RegistreFenetres::niveauInfobulle, false);
    panneau_->setFont(Theme::font(13, 400));
    alpha_.surChangement = [this] { panneau_->setWindowOpacity(alpha_.valeur()); };
    // Calls cacher directly, without an owner, because the bubble has to go whichever control
    // asked for it. Passing this as context ends the connection with the panel.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
        if (etat != Qt::ApplicationActive) cacher();
    });
}

HintPanel::~HintPanel()
{
    suivre(nullptr);
}

HintPanel& HintPanel::shared()
{
    static auto* panneau = new HintPanel({Plateforme::EcransQt::partages(), Plateforme::Apparence::partagee(),
                                          Plateforme::HorlogeImagesQt::partagee()}); // lives as long as the process
    return *panneau;
}

// Works in coordinates where y grows upwards: near.maxY() is the control's top, and the y returned
// is the bubble's lower edge. The preferred side is kept if the bubble fits there with its gap;
// otherwise the other side is taken without testing its room, and the limits below then apply.
Fondation::Rectangle HintPanel::frame(Fondation::Taille size, Fondation::Rectangle near, bool preferBelow,
                                      Fondation::Rectangle visible)
{
    const double w = size.largeur, h = size.hauteur;
    const double dessus = near.maxY() + ecart;
    const double dessous = near.minY() - ecart - h;
    double y = 0;
    if (!preferBelow)
        y = visible.maxY() - ecart < dessus + h ? dessous : dessus;
    else
        y = dessous < visible.minY() + ecart ? dessus : dessous;
    double x = near.midX() - w / 2;
    // The order matters when the bubble is larger than the area: the right and top limits come
    // last and win, so it overflows on the left or at the bottom.
    x = std::max(x, visible.minX() + ecart);
    x = std::min(x, visible.maxX() - w - ecart);
    y = std::max(y, visible.minY() + ecart);
    y = std::min(y, visible.maxY() - h - ecart);
    return {std::round(x), std::round(y), w, h};
}

Fondation::Rectangle HintPanel::cadreVisible(const std::vector<Plateforme::Ecran>& ecrans, Fondation::Rectangle near,
                                             const std::optional<std::string>& ecranDeLaFenetre)
{
    // The window's own screen comes first. A name not found in the list falls through to the first
    // screen the control touches, and then to the first screen listed.
    if (ecranDeLaFenetre)
        for (const auto& ecran : ecrans)
            if (ecran.nom == *ecranDeLaFenetre) return ecran.cadreVisible;
    for (const auto& ecran : ecrans)
        if (ecran.cadre.intersecte(near)) return ecran.cadreVisible;
    return ecrans.empty() ? sansEcran : ecrans.front().cadreVisible;
}

void HintPanel::show(std::unique_ptr<QWidget> contenu, Fondation::Rectangle near, bool preferBelow, const void* owner,
                     QWidget* window)
{
    // The previous content is deleted here, not when the panel hides. Deleting a null pointer does
    // nothing, so a first call needs no test.
    delete contenu_.data();
    contenu_ = contenu.release();
    // From here the panel's window owns the content, release() having ended the unique_ptr's hold
    // on it.
    contenu_->setParent(panneau_.get());
    int largeur = contenu_->sizeHint().width();
    int hauteur = contenu_->hasHeightForWidth() ? contenu_->heightForWidth(largeur) : contenu_->sizeHint().height();
    contenu_->setGeometry(0, 0, largeur, hauteur);
    contenu_->show();

    std::optional<std::string> ecranDeLaFenetre;
    if (window != nullptr && window->window()->screen() != nullptr)
        ecranDeLaFenetre = window->window()->screen()->name().toStdString();
    const auto visible = cadreVisible(services_.ecrans.liste(), near, ecranDeLaFenetre);
    // cadre_ stays in the screen space used by frame; only the geometry given to Qt is converted
    // and rounded.
    cadre_ = frame({static_cast<double>(largeur), static_cast<double>(hauteur)}, near, preferBelow, visible);
    panneau_->setGeometry(Plateforme::EspaceEcran::courant().versQtArrondi(cadre_));
    // Only the bubble shows: its corners would be black where no compositor runs.
    Plateforme::decouper(*panneau_, silhouetteDe(*contenu_));

    suivre(window != nullptr ? window->window() : nullptr);

    // Must be read before owner_ is replaced and the panel shown. When the same owner shows again
    // on a visible panel, the opacity carries on from its current value instead of dropping to 0
    // and flickering. A null owner never counts as the same bubble.
    const bool memeBulle = panneau_->isVisible() && owner_ != nullptr && owner_ == owner;
    if (!memeBulle) alpha_.fixer(0);
    owner_ = owner;
    panneau_->show();
    panneau_->raise();
    const double duree = services_.apparence.reduireMouvements() ? 0 : dureeFondu;
    alpha_.animer(1, Animation::enCourbe(duree, Animation::Courbe::easeInOut));
}

void HintPanel::hide(const void* owner)
{
    // A null owner matches nothing, so a bubble shown without one is not closed by hide(nullptr).
    if (owner_ == nullptr || owner_ != owner) return;
    cacher();
}

// Closes the bubble whoever owns it. With the owner cleared, a later hide from that control has no
// effect, and with the opacity back at 0 the next bubble fades in from clear. The content stays in
// the hidden panel until the next show replaces it.
void HintPanel::cacher()
{
    owner_ = nullptr;
    suivre(nullptr);
    panneau_->hide();
    alpha_.fixer(0);
}

void HintPanel::suivre(QWidget* fenetre)
{
    // For a window already followed, the filter is in place and positionParent_ is kept current by
    // eventFilter.
    if (parent_ == fenetre) return;
    if (parent_) parent_->removeEventFilter(this);
    parent_ = fenetre;
    if (fenetre == nullptr) return;
    // The starting point from which the first move is measured.
    positionParent_ = fenetre->pos();
    fenetre->installEventFilter(this);
}

bool HintPanel::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == parent_.data()) {
        if (evenement->type() == QEvent::Move) {
            // Moves with its window, as a child window would.
            const QPoint position = parent_->pos();
            // A window going from (100, 80) to (130, 75) shifts the panel by (30, -5). The stored
            // position is then updated, so the next move adds only its own step.
            panneau_->move(panneau_->pos() + (position - positionParent_));
            positionParent_ = position;
            // Keeps the recorded frame in line with where the panel now stands, converted back
            // from Qt's coordinates.
            cadre_ = Plateforme::EspaceEcran::courant().depuisQt(QRectF(panneau_->geometry()));
        } else if (evenement->type() == QEvent::Hide) {
            cacher();
        }
    }
    return false;
}

} // namespace RozuriruveUI
