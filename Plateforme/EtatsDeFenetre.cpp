#include "Plateforme/EtatsDeFenetre.hpp"

#include "Plateforme/MessageAuGestionnaireX11.hpp"
#include "Plateforme/X11DeQt.hpp"

#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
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

    // Qt maps the window after its show event, in this turn, on this same connection: at the next turn the requests
    // reach the manager after the map, once the window is its own. A window hidden meanwhile is left alone.
    QMetaObject::invokeMethod(
        &fenetre,
        [&fenetre, connexion, racine, propriete, voulus] {
            if (!fenetre.isVisible()) return;
            // Qt makes a tool tip's X window anew when it maps it after a change of its flags (it counts the
            // stays-on-top it adds to every tool tip as one), without what was written on the one it dropped, and
            // the widget still names the old one: the window's own handle names the one on screen. No manager
            // reads an override-redirect window's states, which only need to be written again.
            const QWindow* poignee = fenetre.windowHandle();
            const auto id = static_cast<xcb_window_t>(poignee != nullptr ? poignee->winId() : fenetre.winId());
            if (horsGestionnaire(fenetre)) {
                ajouter(connexion, id, propriete, voulus);
                xcb_flush(connexion);
                return;
            }
            // Two states to a request, as the conventions allow.
            for (std::size_t i = 0; i < voulus.size(); i += 2)
                demanderAuGestionnaire(connexion, racine, id, propriete,
                                       {ajout, voulus[i],
                                        i + 1 < voulus.size() ? voulus[i + 1] : static_cast<xcb_atom_t>(XCB_ATOM_NONE),
                                        sourceApplication});
        },
        Qt::QueuedConnection);
}

void horsDeLaBarreDesTaches(QWidget& fenetre)
{
    poserEtats(fenetre, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

} // namespace Plateforme
