/*
 * Gives pointers their default way of being followed, and chooses the one the process uses. The
 * first `suivre` builds the `Sondage`, whose timer compares `position()` with the last place and
 * emits only when it differs. The timer stops when the last follower leaves and starts again with
 * the next.
 */
#include "Plateforme/Pointeur.hpp"

#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/EspaceEcran.hpp"
#include "Plateforme/PointeurX11.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <cmath>
#include <optional>

namespace Plateforme {

/// The default following: a timer that reads the pointer while anyone follows and tells a new place.
class Pointeur::Sondage
{
public:
    explicit Sondage(const Pointeur& pointeur) : pointeur_(pointeur)
    {
        // 1000 / 15 is 66.7, rounded to 67 ms.
        minuterie_.setInterval(static_cast<int>(std::lround(1000 / lecturesParSeconde)));
        QObject::connect(&minuterie_, &QTimer::timeout, [this] { lire(); });
    }

    Fondation::Connexion suivre(std::function<void()> surMouvement)
    {
        auto lien = std::make_shared<Fondation::Connexion>(mouvement_.connecter(std::move(surMouvement)));
        if (!minuterie_.isActive()) {
            // Read afresh on each start, so that a move made while nobody followed is not told as
            // a new one. With the timer already running, the old place stays, or earlier followers
            // could miss a move.
            derniere_ = pointeur_.position();
            minuterie_.start();
        }
        // This connection may outlive the `Sondage`: `vie` tells whether `this` still exists
        // before it is touched. Disconnecting comes first, so that the count reaches zero for the
        // last follower.
        return Fondation::Connexion([lien, vie = std::weak_ptr<bool>(vie_), this] {
            lien->deconnecter();
            if (vie.lock() && mouvement_.nombreDeRecepteurs() == 0) minuterie_.stop();
        });
    }

private:
    void lire()
    {
        const Fondation::Point p = pointeur_.position();
        if (derniere_ && p.x == derniere_->x && p.y == derniere_->y) return;
        derniere_ = p;
        mouvement_.emettre();
    }

    const Pointeur& pointeur_;
    QTimer minuterie_;
    Fondation::Signal<> mouvement_;
    std::optional<Fondation::Point> derniere_;
    std::shared_ptr<bool> vie_ = std::make_shared<bool>(true);
};

Pointeur::Pointeur() = default;
Pointeur::~Pointeur() = default;

Fondation::Connexion Pointeur::suivre(std::function<void()> surMouvement) const
{
    if (!sondage_) sondage_ = std::make_unique<Sondage>(*this);
    return sondage_->suivre(std::move(surMouvement));
}

const Pointeur& Pointeur::duBureau()
{
    // Both live as long as the process, like the other shared services.
    static const Pointeur* pointeur = []() -> const Pointeur* {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // A null result falls through to Qt's pointer, which is followed by polling.
            if (auto x11 = PointeurX11::ouvrir(ConnexionX11::ouvrir())) return x11.release();
        }
        return new PointeurQt;
    }();
    return *pointeur;
}

Fondation::Point PointeurQt::position() const
{
    return EspaceEcran::courant().depuisQt(QPointF(QCursor::pos()));
}

} // namespace Plateforme
