#include "Plateforme/RaccourciGlobalX11.hpp"

#include <QMetaObject>
#include <QObject>
#include <cstdlib>
#include <string>

// The keyboard extension's header names a field "explicit", a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace Plateforme {

namespace {

constexpr xcb_keysym_t keysymP = 0x0070;
constexpr xcb_keysym_t keysymVerrNum = 0xff7f;
constexpr xcb_keysym_t keysymAltGauche = 0xffe9;
constexpr xcb_keysym_t keysymAltDroite = 0xffea;

/// The eight modifier bits of a key event's state (the rest are buttons and the keyboard group).
constexpr std::uint16_t bitsDesModificateurs = 0x00ff;

/// A press that comes while the key is still held, within this time of the previous press, is a repeat. Past it,
/// the release was lost (another client grabbed the keyboard while the key was down) and this is a new press:
/// auto-repeat sends a press every few tens of milliseconds once it has started, and starts well within it.
constexpr xcb_timestamp_t delaiMaximalDeRepetitionMs = 1500;

using Cause = RaccourciGlobal::Inscription::Cause;

RaccourciGlobal::Inscription echec(RaccourciGlobal::Inscription::Etat etat, Cause cause)
{
    return {etat, cause, RaccourciGlobal::Inscription::Voie::aucune, {}};
}

struct Liberer
{
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reponse = std::unique_ptr<T, Liberer>;

/// The keycodes that type `keysym` in any column of the mapping.
std::vector<xcb_keycode_t> touchesDe(xcb_key_symbols_t* symboles, xcb_keysym_t keysym)
{
    std::vector<xcb_keycode_t> touches;
    Reponse<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symboles, keysym));
    for (auto* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code)
        touches.push_back(*code);
    return touches;
}

/// The modifier bit that one of `touches` sets in the server's modifier mapping; 0 when none does.
std::uint16_t modificateurDe(const xcb_get_modifier_mapping_reply_t* carte, const std::vector<xcb_keycode_t>& touches)
{
    if (!carte || touches.empty()) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(carte);
    const int parModificateur = carte->keycodes_per_modifier;
    for (int modificateur = 0; modificateur < 8; ++modificateur)
        for (int i = 0; i < parModificateur; ++i)
            for (const auto touche : touches)
                if (codes[modificateur * parModificateur + i] == touche)
                    return static_cast<std::uint16_t>(1u << modificateur);
    return 0;
}

} // namespace

RaccourciGlobalX11::RaccourciGlobalX11(std::shared_ptr<ConnexionX11> x11, Fondation::Planificateur& planificateur,
                                       bool repetitionDetectable)
    : x11_(std::move(x11)), relance_(planificateur, [this] { reprendre(); }),
      demanderRepetitionDetectable_(repetitionDetectable), contexte_(std::make_unique<QObject>())
{}

RaccourciGlobalX11::~RaccourciGlobalX11()
{
    ecoute_.deconnecter();
    rendre();
    if (symboles_) xcb_key_symbols_free(symboles_);
}

void RaccourciGlobalX11::definirAction(std::function<void()> action)
{
    action_ = std::move(action);
}

RaccourciGlobal::Inscription RaccourciGlobalX11::inscrire()
{
    if (inscription_.estInscrite()) return inscription_;
    if (!x11_ || !x11_->estValide())
        return inscription_ = echec(Inscription::Etat::sansAffichage, Cause::serveurXInjoignable);
    if (!ecoute_.estConnectee()) preparer();
    inscription_ = essayer(prisesVoulues());
    x11_->recupererEvenements();
    return inscription_;
}

RaccourciGlobal::Inscription RaccourciGlobalX11::essayer(const std::vector<Prise>& voulues)
{
    demandees_ = voulues;
    auto inscription = prendre(voulues);
    if (inscription.estInscrite())
        relance_.succes();
    else if (inscription.etat == Inscription::Etat::priseAilleurs)
        relance_.echec();
    return inscription;
}

void RaccourciGlobalX11::preparer()
{
    auto* connexion = x11_->xcb();
    ecoute_ = x11_->ecouter([this](const xcb_generic_event_t& evenement) { recevoir(evenement); });
    symboles_ = xcb_key_symbols_alloc(connexion);
    if (!x11_->aExtension(&xcb_xkb_id)) return;
    Reponse<xcb_xkb_use_extension_reply_t> version(xcb_xkb_use_extension_reply(
        connexion, xcb_xkb_use_extension(connexion, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!version || !version->supported) return;
    premierEvenementXkb_ = xcb_get_extension_data(connexion, &xcb_xkb_id)->first_event;
    if (demanderRepetitionDetectable_) {
        Reponse<xcb_xkb_per_client_flags_reply_t> drapeaux(xcb_xkb_per_client_flags_reply(
            connexion,
            xcb_xkb_per_client_flags(connexion, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
            nullptr));
        repetitionDetectable_ = drapeaux && (drapeaux->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT);
    }
    // A client of the keyboard extension may no longer get the core protocol's MappingNotify: ask for the
    // extension's own news of a new keyboard and of a changed mapping.
    constexpr std::uint16_t evenements = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t parties =
        XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
    xcb_xkb_select_events(connexion, XCB_XKB_ID_USE_CORE_KBD, evenements, 0, evenements, parties, parties, nullptr);
}

std::vector<RaccourciGlobalX11::Prise> RaccourciGlobalX11::prisesVoulues()
{
    auto* connexion = x11_->xcb();
    Reponse<xcb_get_modifier_mapping_reply_t> carte(
        xcb_get_modifier_mapping_reply(connexion, xcb_get_modifier_mapping(connexion), nullptr));
    // Alt is nearly always Mod1; the mapping says where it is when it is not.
    auto alt = modificateurDe(carte.get(), touchesDe(symboles_, keysymAltGauche));
    if (!alt) alt = modificateurDe(carte.get(), touchesDe(symboles_, keysymAltDroite));
    if (!alt) alt = XCB_MOD_MASK_1;
    modificateurs_ = static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | alt);
    const auto verrNum = modificateurDe(carte.get(), touchesDe(symboles_, keysymVerrNum));
    verrous_ = static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | verrNum);

    std::vector<std::uint16_t> variantes{0, XCB_MOD_MASK_LOCK};
    if (verrNum) variantes.insert(variantes.end(), {verrNum, static_cast<std::uint16_t>(verrNum | XCB_MOD_MASK_LOCK)});
    std::vector<Prise> prises;
    for (const auto touche : touchesDe(symboles_, keysymP))
        for (const auto variante : variantes)
            prises.push_back({touche, static_cast<std::uint16_t>(modificateurs_ | variante)});
    return prises;
}

RaccourciGlobal::Inscription RaccourciGlobalX11::prendre(const std::vector<Prise>& voulues)
{
    if (voulues.empty()) return echec(Inscription::Etat::sansTouche, Cause::clavierSansP);
    auto* connexion = x11_->xcb();
    std::vector<std::pair<Prise, xcb_void_cookie_t>> demandes;
    for (const auto& prise : voulues)
        demandes.emplace_back(prise, xcb_grab_key_checked(connexion, 0, x11_->racine(), prise.modificateurs,
                                                          prise.touche, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::optional<std::uint8_t> erreur;
    for (const auto& [prise, cookie] : demandes) {
        if (Reponse<xcb_generic_error_t> refus(xcb_request_check(connexion, cookie)); refus) {
            if (!erreur || refus->error_code == XCB_ACCESS) erreur = refus->error_code;
            continue;
        }
        prises_.push_back(prise);
    }
    if (erreur) {
        // Half a combination would work or not depending on the lock keys: give all of it back.
        rendre();
        return echec(Inscription::Etat::priseAilleurs,
                     *erreur == XCB_ACCESS ? Cause::priseParUneAutreApplication : Cause::refusDuServeurX);
    }
    return {Inscription::Etat::inscrite, {}, Inscription::Voie::x11, libelle};
}

void RaccourciGlobalX11::rendre()
{
    if (prises_.empty() || !x11_ || !x11_->estValide()) {
        prises_.clear();
        return;
    }
    for (const auto& prise : prises_)
        xcb_ungrab_key(x11_->xcb(), prise.touche, x11_->racine(), prise.modificateurs);
    // A round trip: the keys are free for the other clients when this returns.
    std::free(xcb_get_input_focus_reply(x11_->xcb(), xcb_get_input_focus(x11_->xcb()), nullptr));
    prises_.clear();
}

void RaccourciGlobalX11::recevoir(const xcb_generic_event_t& evenement)
{
    const auto type = evenement.response_type & 0x7f;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        surTouche(reinterpret_cast<const xcb_key_press_event_t&>(evenement), type == XCB_KEY_PRESS);
        return;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        const auto& changement = reinterpret_cast<const xcb_mapping_notify_event_t&>(evenement);
        if (changement.request != XCB_MAPPING_POINTER) reprendreAuProchainTour();
        return;
    }
    if (premierEvenementXkb_ && type == *premierEvenementXkb_) {
        const auto sorte = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(evenement).xkbType;
        if (sorte == XCB_XKB_NEW_KEYBOARD_NOTIFY || sorte == XCB_XKB_MAP_NOTIFY) reprendreAuProchainTour();
    }
}

void RaccourciGlobalX11::surTouche(const xcb_key_press_event_t& evenement, bool enfoncee)
{
    bool nous = false;
    for (const auto& prise : prises_)
        nous = nous || prise.touche == evenement.detail;
    if (!nous) return;
    const xcb_keycode_t touche = evenement.detail;
    if (!enfoncee) {
        enfoncees_.erase(touche);
        derniereRelache_ = {touche, evenement.time};
        return;
    }
    if ((evenement.state & bitsDesModificateurs & ~verrous_) != modificateurs_) return;
    const bool tenue = enfoncees_.count(touche) && evenement.time - dernierAppui_ <= delaiMaximalDeRepetitionMs;
    // Without detectable auto-repeat, the server makes a repeat of a release and a press of the same time.
    const bool paireDeRepetition =
        !repetitionDetectable_ && derniereRelache_ && *derniereRelache_ == std::pair{touche, evenement.time};
    enfoncees_.insert(touche);
    dernierAppui_ = evenement.time;
    if (tenue || paireDeRepetition) return;
    QMetaObject::invokeMethod(
        contexte_.get(),
        [this] {
            // A copy: the action may replace itself.
            if (auto action = action_) action();
        },
        Qt::QueuedConnection);
}

void RaccourciGlobalX11::reprendreAuProchainTour()
{
    // A new layout comes as a burst of notifications: take the keys again once, after the burst.
    if (repriseDemandee_) return;
    repriseDemandee_ = true;
    QMetaObject::invokeMethod(
        contexte_.get(), [this] { reprendre(); }, Qt::QueuedConnection);
}

void RaccourciGlobalX11::reprendre()
{
    repriseDemandee_ = false;
    if (inscription_.etat == Inscription::Etat::nonInscrite || !x11_->estValide()) return;
    // The key symbols are read afresh: a new keyboard may have other keycodes altogether.
    xcb_key_symbols_free(symboles_);
    symboles_ = xcb_key_symbols_alloc(x11_->xcb());
    const auto voulues = prisesVoulues();
    // The server also announces a new keyboard each time another device types (a second keyboard, XTest):
    // most of the time the keys that type P are the same, and the grabs stay as they are.
    if (inscription_.estInscrite() && voulues == prises_) return;
    // The same keys, refused moments ago: not before the wait is over.
    if (!inscription_.estInscrite() && voulues == demandees_ && !relance_.permise()) return;
    rendre();
    const auto avant = inscription_;
    inscription_ = essayer(voulues);
    x11_->recupererEvenements();
    if (inscription_ != avant) inscriptionChangee.emettre(inscription_);
}

} // namespace Plateforme
