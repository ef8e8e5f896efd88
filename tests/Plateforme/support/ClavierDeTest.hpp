#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace Essai {

/// Another client of a test X server: it types through the XTest extension as a person would on the keyboard,
/// can hold a key combination as another application would, and can change the keyboard's mapping.
class ClavierDeTest
{
public:
    explicit ClavierDeTest(const std::string& affichage);
    ~ClavierDeTest();
    ClavierDeTest(const ClavierDeTest&) = delete;
    ClavierDeTest& operator=(const ClavierDeTest&) = delete;

    /// Connected, and the server has XTest.
    bool estPret() const { return pret_; }

    /// The first keycode that types `keysym` now; 0 when none does.
    xcb_keycode_t touche(xcb_keysym_t keysym);
    /// A keycode that types nothing now; 0 when every keycode types something.
    xcb_keycode_t toucheLibre();

    void appuyer(xcb_keycode_t touche);
    void relacher(xcb_keycode_t touche);
    /// Presses the keys in order, then releases them in the reverse order.
    void taper(const std::vector<xcb_keycode_t>& touches);

    /// Grabs the key with exactly these modifiers on the root, as another application's hot key; true when
    /// the server granted it.
    bool prendre(xcb_keycode_t touche, std::uint16_t modificateurs);

    /// Makes `touche` type `symboles` (one per column; empty: nothing), as a layout switch does.
    void changerSymboles(xcb_keycode_t touche, const std::vector<xcb_keysym_t>& symboles);

    /// Returns once the server has handled every request sent so far.
    void synchroniser();

private:
    void simuler(std::uint8_t type, xcb_keycode_t touche);

    xcb_connection_t* connexion_;
    xcb_window_t racine_ = XCB_WINDOW_NONE;
    bool pret_ = false;
};

} // namespace Essai
