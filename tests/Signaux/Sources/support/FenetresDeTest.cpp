/*
 * Creates X11 windows with chosen properties over its own xcb connection, plays the window
 * manager's part by writing the active window on the root, and reads back what the server holds.
 * Methods that change windows or the active one end with a round trip, so that another client
 * finds the change made once they return. The connection must have succeeded before windows are
 * created or the root is used, as those methods go through `ecran_`.
 */
#include "Signaux/Sources/support/FenetresDeTest.hpp"

#include <cstdlib>
#include <cstring>

namespace Essai {

namespace {

/// A round trip to the server: what was sent before is done for every client when it returns.
void allerRetour(xcb_connection_t* connexion)
{
    // The request is chosen for its reply alone, whose content is dropped. Waiting for it also
    // sends whatever xcb still held in its buffer.
    std::free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
}

} // namespace

FenetresDeTest::FenetresDeTest(const std::string& affichage) : connexion_(xcb_connect(affichage.c_str(), nullptr))
{
    // xcb_connect gives a connection object even on failure, so the error has to be asked for. The
    // first screen is used, whatever number the display name carries.
    if (!xcb_connection_has_error(connexion_)) ecran_ = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data;
}

FenetresDeTest::~FenetresDeTest()
{
    // Needed for a failed connection too, as xcb allocates an object for it.
    xcb_disconnect(connexion_);
}

bool FenetresDeTest::estConnecte() const
{
    return ecran_ && !xcb_connection_has_error(connexion_);
}

xcb_atom_t FenetresDeTest::atome(const char* nom)
{
    // The 0 asks the server to create the atom when nobody has named it yet, so XCB_ATOM_NONE here
    // means that no reply came.
    auto* reponse = xcb_intern_atom_reply(
        connexion_, xcb_intern_atom(connexion_, 0, static_cast<std::uint16_t>(std::strlen(nom)), nom), nullptr);
    const xcb_atom_t atome = reponse ? reponse->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reponse);
    return atome;
}

void FenetresDeTest::ecrireTexte(xcb_window_t fenetre, xcb_atom_t nom, xcb_atom_t type, const std::string& valeur)
{
    xcb_change_property(connexion_, XCB_PROP_MODE_REPLACE, fenetre, nom, type, 8,
                        static_cast<std::uint32_t>(valeur.size()), valeur.data());
}

xcb_window_t FenetresDeTest::creer(const Description& description, const Nature& nature)
{
    const xcb_window_t fenetre = xcb_generate_id(connexion_);
    xcb_create_window(connexion_, XCB_COPY_FROM_PARENT, fenetre, ecran_->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, ecran_->root_visual, 0, nullptr);
    // WM_CLASS holds two strings, each closed by a zero byte: instance "a" and class "Bc" give 5
    // bytes, a 0 B c 0. With only one of them given, the other is written as an empty string; with
    // neither, the property is left out.
    if (!description.instance.empty() || !description.classe.empty()) {
        std::string classe = description.instance;
        classe += '\0';
        classe += description.classe;
        classe += '\0';
        ecrireTexte(fenetre, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, classe);
    }
    if (!description.idGtk.empty())
        ecrireTexte(fenetre, atome("_GTK_APPLICATION_ID"), atome("UTF8_STRING"), description.idGtk);
    if (!description.fichierKde.empty())
        ecrireTexte(fenetre, atome("_KDE_NET_WM_DESKTOP_FILE"), atome("UTF8_STRING"), description.fichierKde);
    // A pid of 0 stands for a window that does not tell its process.
    if (description.pid != 0)
        xcb_change_property(connexion_, XCB_PROP_MODE_REPLACE, fenetre, atome("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &description.pid);
    const auto ecrireAtomes = [&](const char* nom, const std::vector<std::string>& valeurs) {
        std::vector<xcb_atom_t> atomes;
        for (const auto& valeur : valeurs)
            atomes.push_back(atome(valeur.c_str()));
        // The length counts 32-bit items, not bytes: two states give 2.
        xcb_change_property(connexion_, XCB_PROP_MODE_REPLACE, fenetre, atome(nom), XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atomes.size()), atomes.data());
    };
    if (!nature.type.empty()) ecrireAtomes("_NET_WM_WINDOW_TYPE", {nature.type});
    if (!nature.etats.empty()) ecrireAtomes("_NET_WM_STATE", nature.etats);
    // Mapped last, so that whoever reacts to the window's appearance finds its properties already
    // there.
    xcb_map_window(connexion_, fenetre);
    allerRetour(connexion_);
    return fenetre;
}

xcb_window_t FenetresDeTest::creerMenu(int x, int y, int largeur, int hauteur)
{
    const xcb_window_t fenetre = xcb_generate_id(connexion_);
    // xcb reads these in the order of the mask's bits, lowest first: the background pixel, then
    // override-redirect. That 1 keeps a window manager from placing or framing the menu.
    const std::uint32_t valeurs[] = {ecran_->white_pixel, 1};
    xcb_create_window(connexion_, XCB_COPY_FROM_PARENT, fenetre, ecran_->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(largeur),
                      static_cast<std::uint16_t>(hauteur), 1, XCB_WINDOW_CLASS_INPUT_OUTPUT, ecran_->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, valeurs);
    const xcb_atom_t menu = atome("_NET_WM_WINDOW_TYPE_POPUP_MENU");
    xcb_change_property(connexion_, XCB_PROP_MODE_REPLACE, fenetre, atome("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &menu);
    xcb_map_window(connexion_, fenetre);
    allerRetour(connexion_);
    return fenetre;
}

// The root's direct children, from the bottom of the stack to the top: the last one is in front.
// Under a window manager that frames windows, the frames appear here instead of the windows they
// hold.
std::vector<xcb_window_t> FenetresDeTest::pile()
{
    auto* arbre = xcb_query_tree_reply(connexion_, xcb_query_tree(connexion_, ecran_->root), nullptr);
    std::vector<xcb_window_t> fenetres;
    if (arbre) {
        const xcb_window_t* enfants = xcb_query_tree_children(arbre);
        fenetres.assign(enfants, enfants + xcb_query_tree_children_length(arbre));
    }
    std::free(arbre);
    return fenetres;
}

// Climbs from parent to parent up to the window directly under the root, the one to look for in
// pile(). A window inside a decoration inside a frame gives the frame after two steps; an unframed
// one gives itself, and one that no longer exists XCB_WINDOW_NONE.
xcb_window_t FenetresDeTest::surLaRacine(xcb_window_t fenetre)
{
    while (true) {
        auto* arbre = xcb_query_tree_reply(connexion_, xcb_query_tree(connexion_, fenetre), nullptr);
        if (!arbre) return XCB_WINDOW_NONE;
        const xcb_window_t parent = arbre->parent;
        std::free(arbre);
        if (parent == ecran_->root || parent == XCB_WINDOW_NONE) return fenetre;
        fenetre = parent;
    }
}

// Reads at most 64 atoms, the length being in 32-bit units. A property that is absent or not of
// type ATOM gives an empty list.
std::vector<std::string> FenetresDeTest::atomes(xcb_window_t fenetre, const char* propriete)
{
    auto* reponse = xcb_get_property_reply(
        connexion_, xcb_get_property(connexion_, 0, fenetre, atome(propriete), XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<std::string> noms;
    if (reponse && reponse->format == 32) {
        const auto* valeurs = static_cast<const xcb_atom_t*>(xcb_get_property_value(reponse));
        // The value's length is in bytes: 12 bytes make 3 atoms.
        for (int i = 0; i < xcb_get_property_value_length(reponse) / 4; ++i) {
            auto* nom = xcb_get_atom_name_reply(connexion_, xcb_get_atom_name(connexion_, valeurs[i]), nullptr);
            // The name comes without a closing zero, so its length must be given.
            if (nom) noms.emplace_back(xcb_get_atom_name_name(nom), xcb_get_atom_name_name_length(nom));
            std::free(nom);
        }
    }
    std::free(reponse);
    return noms;
}

std::optional<std::uint32_t> FenetresDeTest::cardinal(xcb_window_t fenetre, const char* propriete)
{
    auto* reponse = xcb_get_property_reply(
        connexion_, xcb_get_property(connexion_, 0, fenetre, atome(propriete), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<std::uint32_t> valeur;
    // For a property of another type the server still reports its format but sends no value, so
    // the length has to be checked as well.
    if (reponse && reponse->format == 32 && xcb_get_property_value_length(reponse) >= 4)
        valeur = *static_cast<const std::uint32_t*>(xcb_get_property_value(reponse));
    std::free(reponse);
    return valeur;
}

// Writes the root property itself, as a window manager does; the X input focus does not move.
void FenetresDeTest::activer(xcb_window_t fenetre)
{
    xcb_change_property(connexion_, XCB_PROP_MODE_REPLACE, ecran_->root, atome("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW,
                        32, 1, &fenetre);
    allerRetour(connexion_);
}

// Removes the property altogether, which a reader can tell from one that names no window.
void FenetresDeTest::effacerActive()
{
    xcb_delete_property(connexion_, ecran_->root, atome("_NET_ACTIVE_WINDOW"));
    allerRetour(connexion_);
}

void FenetresDeTest::detruire(xcb_window_t fenetre)
{
    xcb_destroy_window(connexion_, fenetre);
    allerRetour(connexion_);
}

} // namespace Essai
