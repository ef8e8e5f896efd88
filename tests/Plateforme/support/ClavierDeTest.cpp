/*
 * Drives a test X server through its own xcb connection: fake key events through XTest, a passive
 * grab on the root window, and edits of the keyboard mapping. The constructor sets pret_ only when
 * the connection works and the server has XTest, so check estPret() before using the other
 * methods. Key lookups ask the server for the mapping again on each call. taper() and
 * changerSymboles() end with a round trip, while appuyer() and relacher() only flush.
 */
#include "Plateforme/support/ClavierDeTest.hpp"

#include <cstdlib>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace Essai {

ClavierDeTest::ClavierDeTest(const std::string& affichage) : connexion_(xcb_connect(affichage.c_str(), nullptr))
{
    // xcb_connect returns an object even on failure, which the destructor still has to release.
    // Leaving here keeps racine_ empty and pret_ false.
    if (xcb_connection_has_error(connexion_)) return;
    racine_ = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data->root;
    const auto* xtest = xcb_get_extension_data(connexion_, &xcb_test_id);
    pret_ = xtest && xtest->present;
}

ClavierDeTest::~ClavierDeTest()
{
    xcb_disconnect(connexion_);
}

xcb_keycode_t ClavierDeTest::touche(xcb_keysym_t keysym)
{
    // Read afresh each time: the test may have changed the mapping.
    xcb_key_symbols_t* symboles = xcb_key_symbols_alloc(connexion_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symboles, keysym);
    // The list ends with XCB_NO_SYMBOL, so a first entry equal to it also means that no key types
    // the symbol.
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symboles);
    return code == XCB_NO_SYMBOL ? 0 : code;
}

xcb_keycode_t ClavierDeTest::toucheLibre()
{
    const xcb_setup_t* reglages = xcb_get_setup(connexion_);
    const auto premier = reglages->min_keycode;
    // Both ends count: keycodes 8 to 255 make 248, which still fits the request's 8-bit count.
    // Index 247 then stands for keycode 255.
    const int nombre = reglages->max_keycode - premier + 1;
    auto* carte = xcb_get_keyboard_mapping_reply(
        connexion_, xcb_get_keyboard_mapping(connexion_, premier, static_cast<std::uint8_t>(nombre)), nullptr);
    if (!carte) return 0;
    const xcb_keysym_t* symboles = xcb_get_keyboard_mapping_keysyms(carte);
    xcb_keycode_t libre = 0;
    // From the top: the highest keycodes are the ones no layout uses.
    for (int i = nombre - 1; i >= 0 && !libre; --i) {
        bool vide = true;
        for (int colonne = 0; colonne < carte->keysyms_per_keycode; ++colonne)
            vide = vide && symboles[i * carte->keysyms_per_keycode + colonne] == XCB_NO_SYMBOL;
        if (vide) libre = static_cast<xcb_keycode_t>(premier + i);
    }
    std::free(carte);
    return libre;
}

void ClavierDeTest::simuler(std::uint8_t type, xcb_keycode_t touche)
{
    // XCB_CURRENT_TIME is 0, which XTest takes as no delay. Without the flush the event could stay
    // in xcb's output buffer.
    xcb_test_fake_input(connexion_, type, touche, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connexion_);
}

void ClavierDeTest::appuyer(xcb_keycode_t touche)
{
    simuler(XCB_KEY_PRESS, touche);
}

void ClavierDeTest::relacher(xcb_keycode_t touche)
{
    simuler(XCB_KEY_RELEASE, touche);
}

void ClavierDeTest::taper(const std::vector<xcb_keycode_t>& touches)
{
    for (const auto touche : touches)
        appuyer(touche);
    // Reverse order keeps a modifier pressed first held until the keys after it are up.
    for (auto touche = touches.rbegin(); touche != touches.rend(); ++touche)
        relacher(*touche);
    synchroniser();
}

bool ClavierDeTest::prendre(xcb_keycode_t touche, std::uint16_t modificateurs)
{
    // The checked request waits for the server's verdict. A combination that another client
    // already holds comes back as an access error.
    auto* erreur = xcb_request_check(connexion_, xcb_grab_key_checked(connexion_, 0, racine_, modificateurs, touche,
                                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(erreur);
    return erreur == nullptr;
}

void ClavierDeTest::changerSymboles(xcb_keycode_t touche, const std::vector<xcb_keysym_t>& symboles)
{
    auto* carte = xcb_get_keyboard_mapping_reply(connexion_, xcb_get_keyboard_mapping(connexion_, touche, 1), nullptr);
    const std::uint8_t colonnes = carte ? carte->keysyms_per_keycode : 1;
    std::free(carte);
    // The row keeps the key's current column count: with 4 columns, two symbols fill the first two
    // and the rest stay empty, and symbols past the last column are dropped. An empty list clears
    // the key, which toucheLibre() can then find.
    std::vector<xcb_keysym_t> ligne(colonnes, XCB_NO_SYMBOL);
    for (std::size_t i = 0; i < symboles.size() && i < ligne.size(); ++i)
        ligne[i] = symboles[i];
    xcb_change_keyboard_mapping(connexion_, 1, touche, colonnes, ligne.data());
    synchroniser();
}

void ClavierDeTest::synchroniser()
{
    // The server handles one client's requests in order, so the reply to this harmless question
    // proves that the earlier ones are done.
    std::free(xcb_get_input_focus_reply(connexion_, xcb_get_input_focus(connexion_), nullptr));
}

} // namespace Essai
