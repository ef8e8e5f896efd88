#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/RaccourciGlobal.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <xcb/xcb_keysyms.h>

class QObject;

namespace Plateforme {

/// Control-Alt-P taken on the X server's root window: a passive grab of every key that types P, with the
/// combination alone and with Caps Lock, Num Lock or both on (a grab matches its modifiers exactly, and the
/// lock keys are modifiers).
///
/// A press runs the action at the next turn of the main thread's loop, never inside the X event handler. A key
/// held down runs it once: the repeats are recognised with the keyboard extension's detectable auto-repeat when
/// the server has it, and otherwise by the release-press pairs of equal time the server makes of a repeat. When
/// the keyboard's mapping changes (a layout switched, a new keyboard plugged in), the grabs are made again for
/// the keys that type P now.
///
/// Held by another client, the combination is asked for again after a wait that grows with each refusal
/// (`Fondation::Relance`): the server tells no one when a grab is given back. A mapping change asks at once only
/// for other keys than those just refused.
///
/// Give it a connection of its own: the detectable auto-repeat it asks for holds for a whole connection.
class RaccourciGlobalX11 final : public RaccourciGlobal
{
public:
    /// `x11`: null when there is no X server; the combination is then never ours. `repetitionDetectable`: ask
    /// the server for detectable auto-repeat; false leaves the connection as it is (for one shared with readers
    /// of key events that expect the usual repeats), and the repeats are then told by their release-press pairs.
    /// `planificateur` times the waits after a refusal; it must outlive this object.
    RaccourciGlobalX11(std::shared_ptr<ConnexionX11> x11, Fondation::Planificateur& planificateur,
                       bool repetitionDetectable = true);
    /// Gives the grabs back.
    ~RaccourciGlobalX11() override;
    RaccourciGlobalX11(const RaccourciGlobalX11&) = delete;
    RaccourciGlobalX11& operator=(const RaccourciGlobalX11&) = delete;

    void definirAction(std::function<void()> action) override;
    Inscription inscrire() override;

    // ------------------------------------------------------------------------------------------------------
private:
    struct Prise
    {
        xcb_keycode_t touche;
        std::uint16_t modificateurs;
        friend bool operator==(const Prise&, const Prise&) = default;
    };

    void preparer();
    /// The grabs the mapping asks for now: every key that types P, with Control, Alt and each set of locks.
    std::vector<Prise> prisesVoulues();
    /// Grabs them; on any refusal, gives back what this attempt took.
    Inscription prendre(const std::vector<Prise>& voulues);
    /// `prendre`, with the wait after a refusal.
    Inscription essayer(const std::vector<Prise>& voulues);
    void rendre();
    void recevoir(const xcb_generic_event_t& evenement);
    void surTouche(const xcb_key_press_event_t& evenement, bool enfoncee);
    void reprendreAuProchainTour();
    void reprendre();

    std::shared_ptr<ConnexionX11> x11_;
    std::function<void()> action_;
    Inscription inscription_;
    std::vector<Prise> prises_;
    /// The grabs asked for last.
    std::vector<Prise> demandees_;
    Fondation::Relance relance_;
    /// Modifiers a press may carry beyond Control and Alt: the locks.
    std::uint16_t verrous_ = 0;
    std::uint16_t modificateurs_ = 0;
    xcb_key_symbols_t* symboles_ = nullptr;
    Fondation::Connexion ecoute_;
    std::optional<std::uint8_t> premierEvenementXkb_;
    bool demanderRepetitionDetectable_;
    bool repetitionDetectable_ = false;
    bool repriseDemandee_ = false;
    /// The keys of the combination held down now, and the server time of the last press or release of one.
    std::set<xcb_keycode_t> enfoncees_;
    std::optional<std::pair<xcb_keycode_t, xcb_timestamp_t>> derniereRelache_;
    xcb_timestamp_t dernierAppui_ = 0;
    // Last: pending turns posted for this object die with it.
    std::unique_ptr<QObject> contexte_;
};

} // namespace Plateforme
