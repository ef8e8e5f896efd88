#include "Plateforme/EtatsDeFenetre.hpp"

#include "Plateforme/MessageAuGestionnaireX11.hpp"
#include "Plateforme/X11DeQt.hpp"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace Plateforme {

namespace {

/// In a request to the window manager about a state: add it.
constexpr std::uint32_t ajout = 1;

/// Adds `atomes` to the window's property of atoms `propriete`, keeping what it holds (not flushed).
void ajouter(xcb_connection_t* connexion, xcb_window_t fenetre, xcb_atom_t propriete,
             const std::vector<xcb_atom_t>& atomes)
{
    std::vector<xcb_atom_t> presents = lireAtomes(connexion, fenetre, propriete);
    for (const xcb_atom_t atome : atomes)
        if (std::find(presents.begin(), presents.end(), atome) == presents.end()) presents.push_back(atome);
    ecrireAtomes(connexion, fenetre, propriete, presents);
}

/// Whether Qt makes the window override-redirect: no window manager takes it in.
bool horsGestionnaire(const QWidget& fenetre)
{
    const Qt::WindowType type = fenetre.windowType();
    return type == Qt::ToolTip || type == Qt::Popup || fenetre.windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

/// Once the window is on screen after a showing, looks whether its states are there, and asks for those that are
/// not. A window hidden before it was on screen is looked at when it next is.
class VerificationEtats final : public QObject
{
public:
    static constexpr const char* nom = "verification des etats";

    VerificationEtats(QWindow& fenetre, xcb_connection_t* connexion, xcb_window_t racine, xcb_atom_t propriete,
                      std::vector<xcb_atom_t> voulus, bool gere)
        : QObject(&fenetre), fenetre_(fenetre), connexion_(connexion), racine_(racine), propriete_(propriete),
          voulus_(std::move(voulus)), gere_(gere)
    {
        setObjectName(QLatin1String(nom));
        fenetre.installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Expose && fenetre_.isExposed()) {
            verifier();
            fenetre_.removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

    void verifier()
    {
        // Qt makes a tool tip's X window anew when it maps it after a change of its flags (it counts the
        // stays-on-top it adds to every tool tip as one), without what was written on the one it dropped, while
        // the widget still names the old one: the window's own handle names the one on screen.
        const auto id = static_cast<xcb_window_t>(fenetre_.winId());
        const std::vector<xcb_atom_t> presents = lireAtomes(connexion_, id, propriete_);
        std::vector<xcb_atom_t> manquants;
        for (const xcb_atom_t atome : voulus_)
            if (std::find(presents.begin(), presents.end(), atome) == presents.end()) manquants.push_back(atome);
        if (manquants.empty()) return;
        // No manager reads an override-redirect window's states, which only need to be written again.
        if (!gere_) {
            ajouter(connexion_, id, propriete_, manquants);
            xcb_flush(connexion_);
            return;
        }
        // Two states to a request, as the conventions allow.
        for (std::size_t i = 0; i < manquants.size(); i += 2)
            demanderAuGestionnaire(
                connexion_, racine_, id, propriete_,
                {ajout, manquants[i],
                 i + 1 < manquants.size() ? manquants[i + 1] : static_cast<xcb_atom_t>(XCB_ATOM_NONE),
                 sourceApplication});
    }

    QWindow& fenetre_;
    xcb_connection_t* connexion_;
    xcb_window_t racine_;
    xcb_atom_t propriete_;
    std::vector<xcb_atom_t> voulus_;
    bool gere_;
};

} // namespace

void poserEtats(QWidget& fenetre, std::initializer_list<std::string_view> etats)
{
    xcb_connection_t* connexion = connexionDeQt();
    if (connexion == nullptr) return;
    const xcb_atom_t propriete = atomeX11(connexion, "_NET_WM_STATE");
    const xcb_window_t racine = racineX11(connexion);
    if (propriete == XCB_ATOM_NONE || racine == XCB_WINDOW_NONE) return;
    std::vector<xcb_atom_t> voulus;
    for (const std::string_view nom : etats)
        if (const xcb_atom_t atome = atomeX11(connexion, nom); atome != XCB_ATOM_NONE) voulus.push_back(atome);
    ajouter(connexion, static_cast<xcb_window_t>(fenetre.winId()), propriete, voulus);
    xcb_flush(connexion);
    QWindow* poignee = fenetre.windowHandle();
    if (poignee == nullptr) return;
    // One look for this showing: the one left by an earlier showing the window did not reach the screen with goes.
    delete poignee->findChild<VerificationEtats*>(QLatin1String(VerificationEtats::nom), Qt::FindDirectChildrenOnly);
    new VerificationEtats(*poignee, connexion, racine, propriete, std::move(voulus), !horsGestionnaire(fenetre));
}

void horsDeLaBarreDesTaches(QWidget& fenetre)
{
    poserEtats(fenetre, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

} // namespace Plateforme
