/*
 * Reports how long the user has been idle by asking a list of readers, fixed at construction, in
 * order of preference. The first constructor builds that list from the kind of session and hands
 * it to the second, which takes any list. Each poll walks it from the start, so a preferred reader
 * that begins to answer takes over at the next poll.
 */
#include "Signaux/Sources/SourceInactivite.hpp"

#include "Plateforme/SessionBureau.hpp"
#include "Signaux/Sources/LecteurInactiviteMutter.hpp"
#include "Signaux/Sources/LecteurInactiviteWayland.hpp"
#include "Signaux/Sources/LecteurInactiviteX11.hpp"

namespace Signaux {

namespace {

std::vector<std::unique_ptr<LecteurInactivite>> lecteursDuBureau(std::shared_ptr<Plateforme::ConnexionX11> x11,
                                                                 QDBusConnection busSession,
                                                                 Fondation::Planificateur& planificateur,
                                                                 bool sessionWayland, std::string affichageWayland)
{
    std::vector<std::unique_ptr<LecteurInactivite>> lecteurs;
    // The X11 reader stands alone here; the bus and `planificateur` go unused.
    if (!sessionWayland) {
        lecteurs.push_back(std::make_unique<LecteurInactiviteX11>(std::move(x11)));
        return lecteurs;
    }
    if (!affichageWayland.empty())
        lecteurs.push_back(std::make_unique<LecteurInactiviteWayland>(std::move(affichageWayland)));
    // Added last, so it is asked only when the Wayland reader is absent or has no answer.
    lecteurs.push_back(std::make_unique<LecteurInactiviteMutter>(std::move(busSession), planificateur));
    return lecteurs;
}

} // namespace

SourceInactivite::SourceInactivite(std::shared_ptr<Plateforme::ConnexionX11> x11, QDBusConnection busSession,
                                   Fondation::Planificateur& planificateur, bool sessionWayland,
                                   std::string affichageWayland)
    : SourceInactivite(lecteursDuBureau(std::move(x11), std::move(busSession), planificateur, sessionWayland,
                                        std::move(affichageWayland)))
{}

SourceInactivite::SourceInactivite(std::vector<std::unique_ptr<LecteurInactivite>> lecteurs)
    : lecteurs_(std::move(lecteurs))
{}

SourceInactivite::~SourceInactivite() = default;

bool SourceInactivite::sessionWaylandSelonEnvironnement()
{
    return Plateforme::SessionBureau::actuelle().wayland;
}

std::vector<Releve> SourceInactivite::releves()
{
    // The test is whether a value is present, not its size: 0 seconds is an answer and ends the
    // walk.
    for (auto& lecteur : lecteurs_)
        if (const auto secondes = lecteur->inactivite()) return {Releve::inactivite(*secondes)};
    return {};
}

} // namespace Signaux
