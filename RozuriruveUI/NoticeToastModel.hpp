#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "RozuriruveUI/Notices.hpp"

#include <memory>
#include <optional>

namespace RozuriruveUI {

/// What the notice toast shows and when, without a window. It takes notices out of its queue one at a time and
/// only while its window is the active one: the one on display is never interrupted; it hides by itself after 5 s
/// (9 s for an error; a sticky notice never does), when closed or when withdrawn, and the next comes 0.35 s after a
/// hiding, or at once when a post or the window's activation comes first while the toast is hidden. A success
/// raises `love` by one 0.25 s after it shows. A sticky notice on display when the model goes back to the queue's
/// head, for the next toast on it (a panel whose content is made afresh at each opening).
///
/// Its delays run on the scheduler it is given and do nothing once the model is gone. Main thread only.
class NoticeToastModel
{
public:
    NoticeToastModel(Notices& notices, Fondation::Planificateur& planificateur);
    ~NoticeToastModel();
    NoticeToastModel(const NoticeToastModel&) = delete;
    NoticeToastModel& operator=(const NoticeToastModel&) = delete;

    /// The notice on display, or the last one shown (kept after it hides until the next replaces it).
    const std::optional<Notice>& current() const { return etat_->current; }
    bool shown() const { return etat_->shown; }
    /// Raised by one for each success shown; never lowered.
    int love() const { return etat_->love; }
    /// What the mascot bubble is given: `love` while a success is current, else 0.
    int loveForBubble() const;
    bool active() const { return etat_->active; }
    /// The automatic hiding of the notice on display is pending.
    bool hidePending() const { return etat_->hideTask.estValide(); }

    /// The toast comes on screen, in a window that is active or not.
    void appear(bool active);
    /// Its window became active or stopped being.
    void setActive(bool active);
    /// Shows the next notice if the window is active, nothing is on display and one waits.
    void showNext();
    /// Hides the notice on display (the close button, or its time is up) and looks for the next 0.35 s later.
    void hide();

    /// After each change of `current`, `shown` or `love`.
    Fondation::Signal<> changement;

    static constexpr double dureeAffichage = 5;
    static constexpr double dureeErreur = 9;
    static constexpr double delaiSuivant = 0.35;
    static constexpr double delaiAmour = 0.25;

private:
    struct Etat
    {
        std::optional<Notice> current;
        bool shown = false;
        int love = 0;
        bool active = false;
        Fondation::Tache hideTask;
        std::size_t nombreConnu = 0;
        bool dansShowNext = false;
    };

    void signaler();

    Notices& notices_;
    Fondation::Planificateur& planificateur_;
    /// Held by the model alone: the delays keep a weak reference and do nothing once it is gone.
    std::shared_ptr<Etat> etat_;
    Fondation::Connexion file_;
    Fondation::Connexion retraits_;
};

} // namespace RozuriruveUI
