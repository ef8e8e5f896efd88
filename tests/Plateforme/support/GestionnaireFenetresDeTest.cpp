/*
 * Starts Openbox on an existing X display and waits until it has announced itself. The
 * configuration, log and home folders all sit in a temporary folder held by the returned object,
 * so that object must outlive the use of the window manager. Readiness is polled from outside,
 * through a short-lived X connection that looks for a property on the root window. A missing
 * program, an early exit or a timeout gives null and a message.
 */
#include "Plateforme/support/GestionnaireFenetresDeTest.hpp"

#include "Signaux/Sources/support/Serveurs.hpp"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace Essai {

namespace {

/// Whether a window manager has written `_NET_SUPPORTING_WM_CHECK` on the root.
bool gestionnaireAnnonce(const std::string& affichage)
{
    xcb_connection_t* connexion = xcb_connect(affichage.c_str(), nullptr);
    bool annonce = false;
    if (!xcb_connection_has_error(connexion)) {
        const char nom[] = "_NET_SUPPORTING_WM_CHECK";
        // The 1 asks for the atom only if it already exists. Before any client has created that
        // name the answer is XCB_ATOM_NONE, and the probe leaves no atom of its own behind.
        auto* atome = xcb_intern_atom_reply(connexion, xcb_intern_atom(connexion, 1, std::strlen(nom), nom), nullptr);
        if (atome && atome->atom != XCB_ATOM_NONE) {
            const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
            auto* valeur = xcb_get_property_reply(
                connexion, xcb_get_property(connexion, 0, racine, atome->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            // The property holds one window id of 32 bits, hence 4 bytes. An absent property gives
            // a length of 0 and counts as not announced.
            annonce = valeur && xcb_get_property_value_length(valeur) == 4;
            std::free(valeur);
        }
        std::free(atome);
    }
    // Reached on the failure path too, since a failed xcb_connect still returns an object to
    // release.
    xcb_disconnect(connexion);
    return annonce;
}

} // namespace

std::unique_ptr<GestionnaireFenetresDeTest> GestionnaireFenetresDeTest::demarrer(const std::string& affichage,
                                                                                 std::string& erreur)
{
    if (!programmeDisponible("openbox")) {
        erreur = "openbox est introuvable : impossible de démarrer un gestionnaire de fenêtres pour l'essai";
        return nullptr;
    }
    // Held from here on by the pointer, so each early return destroys the process and the folder.
    // processus_ is declared after dossier_ and therefore goes first, before the folder it writes
    // in.
    std::unique_ptr<GestionnaireFenetresDeTest> gestionnaire(new GestionnaireFenetresDeTest);
    const auto& dossier = gestionnaire->dossier_.chemin();
    const auto configuration = dossier / "rc.xml";
    ecrire(configuration, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                          "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
                          "  <placement><policy>Smart</policy></placement>\n"
                          "  <desktops><number>1</number></desktops>\n"
                          "  <keyboard></keyboard>\n"
                          "  <mouse></mouse>\n"
                          "</openbox_config>\n");
    // HOME and the XDG folders all point into the temporary folder, which keeps the user's own
    // configuration out of the run.
    gestionnaire->processus_ = std::make_unique<Processus>(
        std::vector<std::string>{"openbox", "--sm-disable", "--config-file", configuration.string()},
        std::map<std::string, std::string>{{"DISPLAY", affichage},
                                           {"HOME", dossier.string()},
                                           {"XDG_CONFIG_HOME", (dossier / "config").string()},
                                           {"XDG_CACHE_HOME", (dossier / "cache").string()},
                                           {"XDG_DATA_HOME", (dossier / "data").string()},
                                           {"DBUS_SESSION_BUS_ADDRESS", ""}},
        (dossier / "openbox.log").string());
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!gestionnaireAnnonce(affichage)) {
        // Checked only after a failed probe, so a manager that announces itself just at the limit
        // still counts. A process that has died ends the wait at once instead of using up the 10
        // seconds.
        if (std::chrono::steady_clock::now() > fin || !gestionnaire->processus_->enVie()) {
            erreur = "openbox n'a pas démarré (voir son journal)";
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return gestionnaire;
}

} // namespace Essai
