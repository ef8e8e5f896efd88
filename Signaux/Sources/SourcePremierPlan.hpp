#pragma once

#include "Fondation/Planificateur.hpp"
#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "Signaux/SourceDeSignaux.hpp"
#include "Signaux/Sources/LecteurPremierPlan.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace Signaux {

/// The application in front, pushed at start and at every change, with the identity the resolver gives the
/// window whichever way it was seen.
///
/// Two kinds of readers: the X server's root (`_NET_ACTIVE_WINDOW`), which sees X11 windows only, and the
/// compositor's own readers on a Wayland desktop (a KWin script, a GNOME Shell extension), which see every
/// window. The first compositor reader that answers decides: a Wayland window it names is the one in front; for
/// an X11 window the X server's reading is taken, so that an X11 application is named alike on every desktop.
/// Until a compositor reader answers, and where none does, the X server's reading stands. Nothing is polled.
///
/// A window of this process in front (the notebook, a panel) is never the application in front: the application
/// the user was in stays so, as if the focus had not moved, and nothing is told until a window of another process
/// comes in front; before anything was told, it reads as no application in front. Going from an application to no
/// window at all is told only once it has lasted `attenteSansFenetre`: a compositor says for a moment that no
/// window has the focus while it hands the focus to an X11 window (KWin does on its way to our notebook).
class SourcePremierPlan final : public SourceDeSignaux
{
public:
    /// The X server's root alone, as on an X11 session; `x11` may be null (nothing is ever reported).
    SourcePremierPlan(std::shared_ptr<Plateforme::ConnexionX11> x11,
                      std::shared_ptr<Plateforme::ResolveurIdentite> resolveur);
    /// `racineX11` (may be null) and the compositor's readers, in order of preference; `planificateur` times the
    /// wait for no window (none: Qt's event loop; it must outlive the source); `pidPropre`: the process whose
    /// windows are ours (this one unless given).
    SourcePremierPlan(std::unique_ptr<LecteurPremierPlan> racineX11,
                      std::vector<std::unique_ptr<LecteurPremierPlan>> compositeur,
                      std::shared_ptr<Plateforme::ResolveurIdentite> resolveur,
                      Fondation::Planificateur* planificateur = nullptr, pid_t pidPropre = 0);
    ~SourcePremierPlan() override;

    void demarrer(Rappel rappel) override;
    void arreter() override;

    /// The application in front now: started, as it was last told (absent before); not started, as the X server
    /// says now, absent when no window or one of ours has the focus.
    std::optional<FicheApp> applicationActive();

    /// What each reader said last: absent while it has not answered.
    using Lecture = std::optional<LecteurPremierPlan::Devant>;
    /// Which reading decides the window in front: the index in `compositeur` of the first compositor reader that
    /// has answered, unless it names an X11 window and the X server has answered (then `racine`, as when no
    /// compositor reader answered and the X server did); none when nothing has answered.
    struct Choix
    {
        enum class Lecteur
        {
            aucun,
            racine,
            compositeur,
        };
        Lecteur lecteur = Lecteur::aucun;
        std::size_t indice = 0;
        friend bool operator==(const Choix&, const Choix&) = default;
    };
    static Choix choisir(const Lecture& racine, const std::vector<Lecture>& compositeur);
    /// Whether a window of the process `pid` has the focus: the chosen reading names one, or the first compositor
    /// reader that has answered does (it knows of our X11 window before the X server tells it). False for an
    /// unknown process (0).
    static bool fenetrePropreDevant(const Lecture& racine, const std::vector<Lecture>& compositeur, pid_t pid);

    /// How long no window must have the focus, after an application had it, before it is told, seconds.
    static constexpr double attenteSansFenetre = 1.0;

    // ------------------------------------------------------------------------------------------------------
private:
    void recevoir(const LecteurPremierPlan* lecteur, const LecteurPremierPlan::Devant& devant);
    void pousser(const std::optional<FicheApp>& fiche);
    const Lecture& lectureDe(const Choix& choix) const;
    std::optional<FicheApp> ficheDe(const LecteurPremierPlan::Devant& devant) const;

    std::unique_ptr<LecteurPremierPlan> racine_;
    std::vector<std::unique_ptr<LecteurPremierPlan>> compositeur_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur_;
    std::unique_ptr<Fondation::Planificateur> planificateurPropre_;
    Fondation::Planificateur& planificateur_;
    pid_t pidPropre_;
    Rappel rappel_;
    bool enMarche_ = false;
    Lecture lectureRacine_;
    std::vector<Lecture> lecturesCompositeur_;
    std::optional<std::optional<FicheApp>> dernierePoussee_;
    /// No window in front, not told yet.
    Fondation::Tache sansFenetre_;
};

} // namespace Signaux
