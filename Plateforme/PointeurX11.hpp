#pragma once

#include "Fondation/Signal.hpp"
#include "Plateforme/Pointeur.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace Plateforme {

class ConnexionX11;

/// The pointer on an X server with the input extension (XInput 2): its movements are heard as raw motion on the
/// root window, so that nothing is asked while it stays put.
///
/// Where it is comes from Qt (in Qt's own device-independent pixels), read again only after a movement was heard
/// and at most `lecturesParSeconde` times a second; otherwise the last place read is given back. Raw motion comes
/// at the mouse's own rate (a hundred to a thousand a second): it is asked for only while someone follows, and,
/// once a movement was told, only again when the place is read, so a moving pointer wakes the process at most
/// once per read. Without anyone following, every read asks Qt. A pointer moved by a program (a warp) comes
/// through no input device and sends no raw motion: it is seen at the next read that a real movement causes.
///
/// Give it a connection of its own: the events it selects belong to the connection.
class PointeurX11 final : public Pointeur
{
public:
    /// Null when `x11` is null or its server has no XInput 2.
    static std::unique_ptr<PointeurX11> ouvrir(std::shared_ptr<ConnexionX11> x11);
    ~PointeurX11() override;

    Fondation::Point position() const override;
    [[nodiscard]] Fondation::Connexion suivre(std::function<void()> surMouvement) const override;

    /// Reads made of Qt so far, and movements told, for the tests.
    long lectures() const { return etat_->lectures; }
    long mouvementsDits() const { return etat_->dits; }

private:
    struct Etat
    {
        Fondation::Signal<> mouvement;
        std::optional<Fondation::Point> derniere;
        std::chrono::steady_clock::time_point lueA;
        /// A movement heard since the last read.
        bool bouge = false;
        /// Raw motion selected on the server now.
        bool ecoute = false;
        long lectures = 0;
        long dits = 0;
    };

    PointeurX11(std::shared_ptr<ConnexionX11> x11, std::uint8_t extension);
    void selectionner(bool ecouter) const;
    void recevoir(const xcb_generic_event_t& evenement);

    std::shared_ptr<ConnexionX11> x11_;
    std::uint8_t extension_;
    std::shared_ptr<Etat> etat_ = std::make_shared<Etat>();
    Fondation::Connexion ecoute_;
};

} // namespace Plateforme
