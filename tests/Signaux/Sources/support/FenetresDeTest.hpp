#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace Essai {

/// Makes windows on a test X server that say what application they belong to (and, for a real window manager,
/// what kind of window they are); without one, plays its part and names the active window on the root.
class FenetresDeTest
{
public:
    explicit FenetresDeTest(const std::string& affichage);
    ~FenetresDeTest();
    FenetresDeTest(const FenetresDeTest&) = delete;
    FenetresDeTest& operator=(const FenetresDeTest&) = delete;

    bool estConnecte() const;

    struct Description
    {
        std::string instance; ///< WM_CLASS, written only when instance or classe is not empty
        std::string classe;
        std::string idGtk;      ///< _GTK_APPLICATION_ID, when not empty
        std::string fichierKde; ///< _KDE_NET_WM_DESKTOP_FILE, when not empty
        std::uint32_t pid = 0;  ///< _NET_WM_PID, when not 0
    };
    /// What a window asks of a window manager, written before it is mapped.
    struct Nature
    {
        std::string type;               ///< `_NET_WM_WINDOW_TYPE` ("_NET_WM_WINDOW_TYPE_DOCK"), when not empty
        std::vector<std::string> etats; ///< `_NET_WM_STATE` ("_NET_WM_STATE_SKIP_TASKBAR"…), when not empty
    };
    xcb_window_t creer(const Description& description, const Nature& nature = {});
    /// A popup menu at that place, mapped as a toolkit maps one: override-redirect (no window manager stacks it)
    /// and white, above every window mapped before it.
    xcb_window_t creerMenu(int x, int y, int largeur, int hauteur);

    /// The windows on the root from the bottom of the stack to its top (a managed window shows there as its
    /// manager's frame).
    std::vector<xcb_window_t> pile();
    /// The window on the root that holds `fenetre` (its manager's frame), or `fenetre` itself when it is on the
    /// root; XCB_WINDOW_NONE when it does not exist.
    xcb_window_t surLaRacine(xcb_window_t fenetre);
    /// The atoms of a window's property; empty when it has none.
    std::vector<std::string> atomes(xcb_window_t fenetre, const char* propriete);
    /// A window's 32-bit cardinal property; absent when it has none.
    std::optional<std::uint32_t> cardinal(xcb_window_t fenetre, const char* propriete);

    /// Writes `_NET_ACTIVE_WINDOW` on the root (XCB_WINDOW_NONE writes the value 0), seen by every client on return.
    void activer(xcb_window_t fenetre);
    /// Removes `_NET_ACTIVE_WINDOW` from the root, for every client on return.
    void effacerActive();
    void detruire(xcb_window_t fenetre);

private:
    xcb_atom_t atome(const char* nom);
    void ecrireTexte(xcb_window_t fenetre, xcb_atom_t nom, xcb_atom_t type, const std::string& valeur);

    xcb_connection_t* connexion_;
    xcb_screen_t* ecran_ = nullptr;
};

} // namespace Essai
