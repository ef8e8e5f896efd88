#include "Plateforme/Composition.hpp"

#include "Plateforme/X11DeQt.hpp"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace Plateforme {

namespace {

/// How old the known answer may grow before the server is asked again: a compositor that starts or stops is
/// followed within that, and a panel redrawn at each frame costs no round trip to the server.
constexpr std::chrono::milliseconds fraicheur{1000};

/// What the server last said of the compositing manager, and the question on its way. Main thread only, as every
/// window is; one X connection per process.
struct EtatComposition
{
    xcb_connection_t* connexion = nullptr;
    xcb_atom_t selection = XCB_ATOM_NONE;
    std::optional<bool> active;
    std::chrono::steady_clock::time_point depuis;
    std::optional<unsigned int> question;
};

/// The owner of the compositing manager's selection asked now, its answer waited for: only the first time.
bool demanderEnAttendant(xcb_connection_t* connexion, xcb_atom_t selection)
{
    auto* proprietaire =
        xcb_get_selection_owner_reply(connexion, xcb_get_selection_owner(connexion, selection), nullptr);
    const bool active = proprietaire == nullptr || proprietaire->owner != XCB_WINDOW_NONE;
    std::free(proprietaire);
    return active;
}

} // namespace

bool compositionActive()
{
    static EtatComposition etat;
    xcb_connection_t* connexion = connexionDeQt();
    if (connexion == nullptr) return true;
    const auto maintenant = std::chrono::steady_clock::now();
    if (etat.connexion != connexion) {
        etat = EtatComposition{};
        etat.connexion = connexion;
        // The compositing manager of screen 0 owns this selection (the application uses the default screen).
        etat.selection = atomeX11(connexion, "_NET_WM_CM_S0");
        if (etat.selection == XCB_ATOM_NONE) return true;
        etat.active = demanderEnAttendant(connexion, etat.selection);
        etat.depuis = maintenant;
    }
    if (etat.selection == XCB_ATOM_NONE) return true;
    // Later, the answer is collected when it has come and the question asked again once it is old: never waited for.
    if (etat.question) {
        void* reponse = nullptr;
        xcb_generic_error_t* erreur = nullptr;
        if (xcb_poll_for_reply(connexion, *etat.question, &reponse, &erreur) != 0) {
            const auto* proprietaire = static_cast<xcb_get_selection_owner_reply_t*>(reponse);
            etat.active = proprietaire == nullptr || proprietaire->owner != XCB_WINDOW_NONE;
            etat.depuis = maintenant;
            etat.question.reset();
            std::free(reponse);
            std::free(erreur);
        }
    } else if (maintenant - etat.depuis >= fraicheur) {
        etat.question = xcb_get_selection_owner(connexion, etat.selection).sequence;
        xcb_flush(connexion);
    }
    return etat.active.value_or(true);
}

void decouper(QWidget& fenetre, const QPainterPath& forme)
{
    if (compositionActive()) {
        if (!fenetre.mask().isEmpty()) fenetre.clearMask();
        return;
    }
    const QRegion region(forme.toFillPolygon().toPolygon(), Qt::WindingFill);
    if (fenetre.mask() != region) fenetre.setMask(region);
}

} // namespace Plateforme
