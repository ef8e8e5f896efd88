#include "Plateforme/support/BureauX11DeTest.hpp"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace Essai {

namespace {

xcb_atom_t atome(xcb_connection_t* connexion, const char* nom)
{
    auto* reponse = xcb_intern_atom_reply(connexion, xcb_intern_atom(connexion, 0, std::strlen(nom), nom), nullptr);
    const xcb_atom_t atome = reponse ? reponse->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reponse);
    return atome;
}

/// Whether the window manager lists `fenetre` in `_NET_CLIENT_LIST`.
bool estListee(xcb_connection_t* connexion, xcb_window_t racine, xcb_window_t fenetre)
{
    auto* valeur = xcb_get_property_reply(
        connexion,
        xcb_get_property(connexion, 0, racine, atome(connexion, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096),
        nullptr);
    bool listee = false;
    if (valeur) {
        const auto* fenetres = static_cast<const xcb_window_t*>(xcb_get_property_value(valeur));
        for (int i = 0; i < xcb_get_property_value_length(valeur) / 4; ++i)
            listee = listee || fenetres[i] == fenetre;
    }
    std::free(valeur);
    return listee;
}

/// Whether the window manager manages windows now: it lists a window mapped for the purpose within
/// `secondes`. A manager that has only just announced itself may still miss a window mapped meanwhile.
bool gereLesFenetres(const std::string& affichage, double secondes)
{
    xcb_connection_t* connexion = xcb_connect(affichage.c_str(), nullptr);
    bool gere = false;
    if (!xcb_connection_has_error(connexion)) {
        const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data;
        const xcb_window_t sonde = xcb_generate_id(connexion);
        xcb_create_window(connexion, XCB_COPY_FROM_PARENT, sonde, ecran->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, ecran->root_visual, 0, nullptr);
        xcb_map_window(connexion, sonde);
        xcb_flush(connexion);
        const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
        while (!(gere = estListee(connexion, ecran->root, sonde)) && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        xcb_destroy_window(connexion, sonde);
        std::free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
    }
    xcb_disconnect(connexion);
    return gere;
}

} // namespace

std::unique_ptr<BureauX11DeTest> BureauX11DeTest::demarrer(std::string& erreur, const std::string& ecran)
{
    if (!programmeDisponible("openbox")) {
        erreur = "openbox est introuvable : impossible de démarrer un gestionnaire de fenêtres pour l'essai";
        return nullptr;
    }
    std::unique_ptr<BureauX11DeTest> bureau(new BureauX11DeTest);
    bureau->xvfb_ = XvfbDeTest::demarrer(erreur, ecran);
    if (!bureau->xvfb_) return nullptr;
    const auto& affichage = bureau->affichage();
    const auto& dossier = bureau->dossier_.chemin();
    const auto configuration = dossier / "rc.xml";
    ecrire(configuration, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                          "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
                          "  <placement><policy>Smart</policy></placement>\n"
                          "  <desktops><number>1</number></desktops>\n"
                          "  <keyboard></keyboard>\n"
                          "  <mouse></mouse>\n"
                          "</openbox_config>\n");
    bureau->gestionnaire_ = std::make_unique<Processus>(
        std::vector<std::string>{"openbox", "--sm-disable", "--config-file", configuration.string()},
        std::map<std::string, std::string>{{"DISPLAY", affichage},
                                           {"HOME", dossier.string()},
                                           {"XDG_CONFIG_HOME", (dossier / "config").string()},
                                           {"XDG_CACHE_HOME", (dossier / "cache").string()},
                                           {"XDG_DATA_HOME", (dossier / "data").string()},
                                           {"DBUS_SESSION_BUS_ADDRESS", ""}},
        (dossier / "openbox.log").string());
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!gereLesFenetres(affichage, 0.5)) {
        if (std::chrono::steady_clock::now() > fin || !bureau->gestionnaire_->enVie()) {
            erreur = "openbox n'a pas démarré (voir son journal)";
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return bureau;
}

} // namespace Essai
