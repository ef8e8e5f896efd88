#pragma once

#include "Fondation/Planificateur.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "Signaux/Sources/LecteurPremierPlan.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Essai {

/// A reader of the window in front that the test speaks for. At its start it says what `auDemarrage` gives, when
/// it gives something (none: it has not answered yet).
class LecteurFactice final : public Signaux::LecteurPremierPlan
{
public:
    using AuDemarrage = std::function<std::optional<Devant>()>;

    explicit LecteurFactice(std::optional<Devant> auDemarrage = std::nullopt);
    explicit LecteurFactice(AuDemarrage auDemarrage);

    void demarrer(Rappel rappel) override;
    void arreter() override { rappel_ = nullptr; }
    /// Tells `devant`, as the desktop does at a change of focus; a failure when the reader is stopped.
    void dire(const Devant& devant);
    bool demarre() const { return static_cast<bool>(rappel_); }

private:
    AuDemarrage auDemarrage_;
    Rappel rappel_;
};

/// The ways of knowing the window in front, each as its desktop tells a change of focus: the X server alone (an
/// X11 session); KWin's script, then the X server (KDE Plasma on Wayland; on its way to an X11 window, KWin says
/// first that no window has the focus); GNOME's extension, then the X server (GNOME on Wayland); and the same with
/// the X server telling first, as it may (its first answer at a start then comes before the compositor's, which
/// comes a turn later, as a reply over the bus).
enum class Bureau
{
    x11,
    kdeWayland,
    gnomeWayland,
    kdeWaylandServeurXDAbord,
    gnomeWaylandServeurXDAbord,
};

/// Every desktop above with its name in French, for the tables of the tests.
const std::vector<std::pair<Bureau, const char*>>& tousLesBureaux();

/// A window: the app id it goes by (its class, its Wayland app id), whether it is an X11 one, its process.
struct FenetreVue
{
    std::string appId;
    bool x11 = false;
    pid_t pid = 0;
};

/// One desktop played by the test: which window has the focus, told to a frontmost-application source on that
/// desktop's fake readers, which also tell it at each start as the real ones do. The applications the user opens
/// are native Wayland windows on a Wayland desktop, X11 ones on an X11 session; a window marked `x11` is one
/// everywhere (ours: XWayland on a Wayland desktop).
class BureauSimule
{
public:
    /// `planificateur` times the source's waits and the compositor's late first answers; it must outlive the
    /// desktop. `pidPropre`: the process whose windows the source takes for its own.
    BureauSimule(Bureau bureau, std::shared_ptr<Plateforme::ResolveurIdentite> resolveur,
                 Fondation::Planificateur& planificateur, pid_t pidPropre);

    /// The source on this desktop's readers (one for the desktop's life).
    const std::shared_ptr<Signaux::SourcePremierPlan>& source() const { return source_; }
    /// `fenetre` takes the focus: the started readers tell it, in the desktop's order.
    void devant(const FenetreVue& fenetre);

    Bureau bureau() const { return bureau_; }
    LecteurFactice& racine() { return *racine_; }
    /// The compositor's reader; none on an X11 session.
    LecteurFactice* compositeur() { return compositeur_; }

private:
    bool enX11(const FenetreVue& fenetre) const;
    /// What the X server names: the X11 window with the focus, no window while a Wayland one has it.
    LecteurFactice::Devant vuParLeServeurX() const;
    /// What the compositor's reader says of the window with the focus.
    LecteurFactice::Devant vuParLeCompositeur() const;
    bool serveurXDAbord() const;

    Bureau bureau_;
    Fondation::Planificateur& planificateur_;
    std::optional<FenetreVue> focus_;
    LecteurFactice* racine_ = nullptr;
    LecteurFactice* compositeur_ = nullptr;
    std::shared_ptr<Signaux::SourcePremierPlan> source_;
};

} // namespace Essai
