#include "Zidedevovozez/Carnet/FenetreCarnet.hpp"

#include "Zidedevovozez/Carnet/Carnet.hpp"
#include "Zidedevovozez/Carnet/ChampCarnet.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace Zidedevovozez {

namespace {

/// On X11, asks the window manager to show `fenetre` on every workspace (a desktop of 0xFFFFFFFF, set before the
/// window is first mapped, which is when window managers read it). Nothing elsewhere.
void surTousLesBureaux(QWidget& fenetre)
{
    // The offscreen platform may answer for X11 too, without a connection.
    if (QGuiApplication::platformName() != "xcb") return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11 != nullptr ? x11->connection() : nullptr;
    if (connexion == nullptr) return;
    constexpr std::string_view nom = "_NET_WM_DESKTOP";
    auto* atome = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, 0, static_cast<std::uint16_t>(nom.size()), nom.data()), nullptr);
    if (atome == nullptr) return;
    const std::uint32_t tous = 0xFFFFFFFF;
    xcb_change_property(connexion, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(fenetre.winId()), atome->atom,
                        XCB_ATOM_CARDINAL, 32, 1, &tous);
    xcb_flush(connexion);
    std::free(atome);
}

} // namespace

FenetreCarnet::FenetreCarnet(const Bureau& bureau, RozuriruveUI::HintPanel& bulles) : bureau_(bureau), bulles_(bulles)
{}

FenetreCarnet::~FenetreCarnet() = default;

ChampCarnet* FenetreCarnet::champ() const
{
    return champ_.data();
}

void FenetreCarnet::ouvrir(Valider valider, std::function<void()> annuler)
{
    if (!panneau_) {
        panneau_ = std::make_unique<PanneauFlottant>(true, PanneauFlottant::niveauFlottant, "carnet");
        panneau_->setWindowTitle("Carnet");
        Plateforme::Apparence::forcerSombre(*panneau_);
        surTousLesBureaux(*panneau_);
        panneau_->quandPerdClavier = [this] {
            if (quandPerdClavier) quandPerdClavier();
        };
        panneau_->quandEchap = [this] {
            if (annuler_) annuler_();
        };
    }
    annuler_ = annuler;
    // Later: the old field may be the one whose Return is being handled.
    if (champ_) {
        champ_->hide();
        champ_->deleteLater();
    }
    champ_ = new ChampCarnet(bureau_, bulles_, std::move(valider), std::move(annuler), panneau_.get());
    champ_->setGeometry(0, 0, champ_->width(), champ_->height());
    champ_->show();

    const auto ecran = bureau_.ecrans.principal();
    panneau_->placer(Carnet::cadre(ecran ? std::optional(ecran->cadreVisible) : std::nullopt, panneau_->cadre()));
    panneau_->decouper(champ_->capsule());
    panneau_->show();
    reprendreClavier();
}

void FenetreCarnet::cacher()
{
    if (panneau_) panneau_->hide();
}

bool FenetreCarnet::visible() const
{
    return panneau_ && panneau_->isVisible();
}

void FenetreCarnet::reprendreClavier()
{
    if (!panneau_) return;
    panneau_->raise();
    panneau_->activateWindow();
    donnerLeClavier(*panneau_, bureau_.planificateur);
}

} // namespace Zidedevovozez
