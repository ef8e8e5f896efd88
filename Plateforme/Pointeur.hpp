#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Signal.hpp"

#include <functional>
#include <memory>

namespace Plateforme {

/// Where the pointer is, in the application's screen points, and when it moves. Main thread only.
class Pointeur
{
public:
    Pointeur();
    virtual ~Pointeur();
    Pointeur(const Pointeur&) = delete;
    Pointeur& operator=(const Pointeur&) = delete;

    virtual Fondation::Point position() const = 0;

    /// Calls `surMouvement` on the main thread soon after the pointer moves, until the connection is dropped.
    /// Movements may be merged into one call: after a call, the next one may wait until `position()` was read.
    /// By default (a pointer that cannot tell) `position()` is read `lecturesParSeconde` times a second while
    /// anyone follows, and a new place is told. Connecting changes nothing the pointer shows.
    [[nodiscard]] virtual Fondation::Connexion suivre(std::function<void()> surMouvement) const;

    /// The most a pointer following its movements reads it: a gaze that eases over a tenth of a second needs no
    /// more.
    static constexpr double lecturesParSeconde = 15;

    /// The desktop's pointer, made on first use and kept for the process: on X11, one that hears the movements
    /// (`PointeurX11`), elsewhere Qt's. Needs the Qt application.
    static const Pointeur& duBureau();

private:
    class Sondage;
    mutable std::unique_ptr<Sondage> sondage_;
};

/// The pointer as Qt sees it: each read asks the display server.
class PointeurQt final : public Pointeur
{
public:
    Fondation::Point position() const override;
};

} // namespace Plateforme
