/*
 * Simulates the window focus of a desktop in memory, with neither bus nor X server. Two fake
 * readers, one for the X server and one for the compositor, feed a SourcePremierPlan with their
 * own view of the same `focus_`. A reader gives its view when it starts, and `devant` then changes
 * the focus and makes the started readers speak in the order of the simulated desktop. The source
 * receives the readers, so the plain pointers kept here are usable only while it holds them.
 */
#include "Signaux/Sources/support/BureauSimule.hpp"

#include "Plateforme/ExtensionGnome.hpp"
#include "Signaux/Sources/LecteurScriptKWin.hpp"

#include <gtest/gtest.h>

namespace Essai {

using Devant = Signaux::LecteurPremierPlan::Devant;
using Fenetre = Signaux::LecteurPremierPlan::Fenetre;

// A fixed answer is turned into a callback, so both constructors share one path; an empty one
// makes the reader start silently.
LecteurFactice::LecteurFactice(std::optional<Devant> auDemarrage)
    : auDemarrage_([auDemarrage = std::move(auDemarrage)] { return auDemarrage; })
{}

LecteurFactice::LecteurFactice(AuDemarrage auDemarrage) : auDemarrage_(std::move(auDemarrage))
{}

// The first window is told from inside this call, before it returns. The callback is stored first,
// so the reader can already speak while its start value is worked out.
void LecteurFactice::demarrer(Rappel rappel)
{
    rappel_ = std::move(rappel);
    if (const auto devant = auDemarrage_()) rappel_(*devant);
}

void LecteurFactice::dire(const Devant& devant)
{
    // On failure this leaves `dire` without calling the empty callback; the test is marked as
    // failed but goes on.
    ASSERT_TRUE(rappel_) << "lecteur arrêté";
    rappel_(devant);
}

const std::vector<std::pair<Bureau, const char*>>& tousLesBureaux()
{
    static const std::vector<std::pair<Bureau, const char*>> bureaux{
        {Bureau::x11, "X11"},
        {Bureau::kdeWayland, "KDE Plasma"},
        {Bureau::gnomeWayland, "GNOME"},
        {Bureau::kdeWaylandServeurXDAbord, "KDE Plasma, le serveur X d'abord"},
        {Bureau::gnomeWaylandServeurXDAbord, "GNOME, le serveur X d'abord"},
    };
    return bureaux;
}

BureauSimule::BureauSimule(Bureau bureau, std::shared_ptr<Plateforme::ResolveurIdentite> resolveur,
                           Fondation::Planificateur& planificateur, pid_t pidPropre)
    : bureau_(bureau), planificateur_(planificateur)
{
    // The view is worked out when the reader starts, not here, so a focus set in between counts.
    // The callbacks hold `this`, so the simulated desktop must stay at its address.
    auto racine = std::make_unique<LecteurFactice>(LecteurFactice::AuDemarrage([this] { return vuParLeServeurX(); }));
    racine_ = racine.get();
    std::vector<std::unique_ptr<Signaux::LecteurPremierPlan>> compositeurs;
    if (bureau_ != Bureau::x11) {
        auto compositeur =
            std::make_unique<LecteurFactice>(LecteurFactice::AuDemarrage([this]() -> std::optional<Devant> {
                if (!serveurXDAbord()) return vuParLeCompositeur();
                // A reply over the bus: a turn later, if the reader still listens by then.
                planificateur_.prochainTour([this] {
                    if (compositeur_->demarre()) compositeur_->dire(vuParLeCompositeur());
                });
                return std::nullopt;
            }));
        compositeur_ = compositeur.get();
        compositeurs.push_back(std::move(compositeur));
    }
    source_ = std::make_shared<Signaux::SourcePremierPlan>(std::move(racine), std::move(compositeurs),
                                                           std::move(resolveur), &planificateur_, pidPropre);
}

bool BureauSimule::serveurXDAbord() const
{
    return bureau_ == Bureau::kdeWaylandServeurXDAbord || bureau_ == Bureau::gnomeWaylandServeurXDAbord;
}

bool BureauSimule::enX11(const FenetreVue& fenetre) const
{
    return fenetre.x11 || bureau_ == Bureau::x11;
}

// A native Wayland window is invisible to the X server, which reports no window, just as when
// nothing has the focus.
Devant BureauSimule::vuParLeServeurX() const
{
    if (!focus_ || !enX11(*focus_)) return Devant{};
    return Devant{Fenetre{true, {{}, focus_->appId, focus_->appId}, focus_->pid}};
}

Devant BureauSimule::vuParLeCompositeur() const
{
    if (!focus_) return Devant{};
    const bool x11 = enX11(*focus_);
    switch (bureau_) {
    case Bureau::x11:
        return Devant{};
    case Bureau::kdeWayland:
    case Bureau::kdeWaylandServeurXDAbord:
        return Signaux::LecteurScriptKWin::fenetreDecrite(true, x11, focus_->appId, focus_->appId, focus_->appId,
                                                          focus_->pid);
    case Bureau::gnomeWayland:
    case Bureau::gnomeWaylandServeurXDAbord: {
        // Goes through the extension's own structure so that `indices()` derives the names as it
        // does for a real window.
        const Plateforme::ExtensionGnome::Fenetre gnome{x11, {}, focus_->appId, focus_->appId, focus_->pid};
        return Devant{Fenetre{gnome.x11, gnome.indices(), gnome.pid}};
    }
    }
    return Devant{};
}

// For an X11 window on kdeWayland the source hears "no window" from the compositor, then the
// window from it, then the window from the X server. On kdeWaylandServeurXDAbord the X server's
// report comes first instead. For a native window on gnomeWayland it hears the window, then "no
// window" from the X server.
void BureauSimule::devant(const FenetreVue& fenetre)
{
    focus_ = fenetre;
    // A reader that is absent, as the compositor's on X11, or not started is passed over, because
    // `dire` fails the test on a stopped one.
    const auto direSiDemarre = [](LecteurFactice* lecteur, const Devant& devant) {
        if (lecteur && lecteur->demarre()) lecteur->dire(devant);
    };
    if (bureau_ == Bureau::x11) {
        direSiDemarre(racine_, vuParLeServeurX());
        return;
    }
    // KWin says first that no window has the focus on its way to an X11 window.
    const bool passage =
        enX11(fenetre) && (bureau_ == Bureau::kdeWayland || bureau_ == Bureau::kdeWaylandServeurXDAbord);
    if (serveurXDAbord()) direSiDemarre(racine_, vuParLeServeurX());
    if (passage) direSiDemarre(compositeur_, Devant{});
    direSiDemarre(compositeur_, vuParLeCompositeur());
    if (!serveurXDAbord()) direSiDemarre(racine_, vuParLeServeurX());
}

} // namespace Essai
