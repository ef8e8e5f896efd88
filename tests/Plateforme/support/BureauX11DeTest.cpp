#include "Plateforme/support/BureauX11DeTest.hpp"

#include "commun/DossiersPersonnels.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>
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

/// Whether the window manager lists one of `fenetres` in `_NET_CLIENT_LIST`.
bool uneEstListee(xcb_connection_t* connexion, xcb_window_t racine, const std::vector<xcb_window_t>& fenetres)
{
    auto* valeur = xcb_get_property_reply(
        connexion,
        xcb_get_property(connexion, 0, racine, atome(connexion, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096),
        nullptr);
    bool listee = false;
    if (valeur) {
        const auto* listees = static_cast<const xcb_window_t*>(xcb_get_property_value(valeur));
        for (int i = 0; i < xcb_get_property_value_length(valeur) / 4; ++i)
            listee = listee || std::find(fenetres.begin(), fenetres.end(), listees[i]) != fenetres.end();
    }
    std::free(valeur);
    return listee;
}

/// Whether the window manager `gestionnaire` manages windows: it lists one of the windows mapped for the purpose
/// by `connexion` within `secondes`, a new one every half second. A manager that has only just announced itself may
/// miss a window mapped meanwhile, and a busy one takes more than half a second to take one: every probe stays until
/// the end.
bool gereLesFenetres(xcb_connection_t* connexion, double secondes, Processus& gestionnaire)
{
    bool gere = false;
    if (!xcb_connection_has_error(connexion)) {
        const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data;
        std::vector<xcb_window_t> sondes;
        const auto debut = std::chrono::steady_clock::now();
        const auto fin = debut + std::chrono::duration<double>(secondes);
        for (auto prochaine = debut; !gere && std::chrono::steady_clock::now() < fin && gestionnaire.enVie();) {
            if (std::chrono::steady_clock::now() >= prochaine) {
                const xcb_window_t sonde = xcb_generate_id(connexion);
                xcb_create_window(connexion, XCB_COPY_FROM_PARENT, sonde, ecran->root, 0, 0, 10, 10, 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, ecran->root_visual, 0, nullptr);
                xcb_map_window(connexion, sonde);
                xcb_flush(connexion);
                sondes.push_back(sonde);
                prochaine += std::chrono::milliseconds(500);
            }
            gere = uneEstListee(connexion, ecran->root, sondes);
            if (!gere) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (const xcb_window_t sonde : sondes)
            xcb_destroy_window(connexion, sonde);
        std::free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
    }
    return gere;
}

/// Xfce's settings daemon, as its D-Bus service file names it (its folder depends on the architecture); empty when
/// it is not installed.
std::filesystem::path cheminXfconfd()
{
    std::ifstream service("/usr/share/dbus-1/services/org.xfce.Xfconf.service");
    for (std::string ligne; std::getline(service, ligne);)
        if (ligne.starts_with("Exec=")) return ligne.substr(5);
    return {};
}

} // namespace

std::unique_ptr<BureauX11DeTest> BureauX11DeTest::demarrer(std::string& erreur, const std::string& ecran,
                                                           Gestionnaire gestionnaire)
{
    const char* nom = gestionnaire == Gestionnaire::openbox ? "openbox" : "xfwm4";
    if (!programmeDisponible(nom)) {
        erreur =
            std::string(nom) + " est introuvable : impossible de démarrer ce gestionnaire de fenêtres pour l'essai";
        return nullptr;
    }
    std::unique_ptr<BureauX11DeTest> bureau(new BureauX11DeTest);
    bureau->xvfb_ = XvfbDeTest::demarrer(erreur, ecran);
    if (!bureau->xvfb_) return nullptr;
    if (gestionnaire == Gestionnaire::openbox)
        bureau->lancerOpenbox();
    else if (!bureau->lancerXfwm4(erreur))
        return nullptr;
    // xfwm4 takes a window a second or two after it starts on an idle machine; 11 s were not enough when the
    // end-to-end tests start 24 at a time on 8 processors beside busy loops.
    bureau->sondes_.reset(xcb_connect(bureau->affichage().c_str(), nullptr));
    if (!gereLesFenetres(bureau->sondes_.get(), 30, *bureau->gestionnaire_)) {
        erreur = std::string(nom) + " n'a pas démarré (voir son journal)";
        return nullptr;
    }
    return bureau;
}

void BureauX11DeTest::FermerConnexion::operator()(xcb_connection_t* connexion) const
{
    xcb_disconnect(connexion);
}

void BureauX11DeTest::lancerOpenbox()
{
    const auto& dossier = dossier_.chemin();
    const auto configuration = dossier / "rc.xml";
    ecrire(configuration, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                          "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
                          "  <placement><policy>Smart</policy></placement>\n"
                          "  <desktops><number>1</number></desktops>\n"
                          "  <keyboard></keyboard>\n"
                          "  <mouse></mouse>\n"
                          "</openbox_config>\n");
    auto environnement = DossiersPersonnels::dans(dossier).variables();
    environnement.insert({{"DISPLAY", affichage()}, {"DBUS_SESSION_BUS_ADDRESS", ""}});
    gestionnaire_ = std::make_unique<Processus>(
        std::vector<std::string>{"openbox", "--sm-disable", "--config-file", configuration.string()}, environnement,
        (dossier / "openbox.log").string());
}

bool BureauX11DeTest::lancerXfwm4(std::string& erreur)
{
    // xfwm4 reads its settings from xfconfd over the session bus and will not run without them. The daemon is
    // started by hand: the test bus activates no service. Both keep what they write in the throw-away home.
    const auto xfconfd = cheminXfconfd();
    if (xfconfd.empty() || !std::filesystem::is_regular_file(xfconfd)) {
        erreur = "xfconfd est introuvable (paquet xfconf) : xfwm4 ne démarre pas sans ses réglages";
        return false;
    }
    bus_ = BusDeTest::demarrer(erreur);
    if (!bus_) return false;
    const auto& dossier = dossier_.chemin();
    auto environnement = DossiersPersonnels::dans(dossier).variables();
    environnement.insert(
        {{"DISPLAY", affichage()}, {"DBUS_SESSION_BUS_ADDRESS", bus_->adresse()}, {"SESSION_MANAGER", ""}});
    reglages_ = std::make_unique<Processus>(std::vector<std::string>{xfconfd.string()}, environnement,
                                            (dossier / "xfconfd.log").string());
    // The daemon owns its name on the bus once it answers; xfwm4 started before would find no settings.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!executer({"xfconf-query", "-l"}, environnement, 2)) {
        if (std::chrono::steady_clock::now() > fin || !reglages_->enVie()) {
            erreur = "xfconfd n'a pas démarré (voir son journal)";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    gestionnaire_ = std::make_unique<Processus>(std::vector<std::string>{"xfwm4", "--sm-client-disable"}, environnement,
                                                (dossier / "xfwm4.log").string());
    return true;
}

} // namespace Essai
