#pragma once

#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/Bulle.hpp"
#include "RozuriruveUI/NoticeToastModel.hpp"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

namespace RozuriruveUI {

class EffetDebord;
class StyledButton;
class Texte;

/// How a view reveals a file to the user.
using Reveler = std::function<void(const std::filesystem::path&)>;

/// Shows the notices of a queue one at a time, each as a capsule with the mascot bubble beside its title and
/// detail, a pill to reveal its file when it has one, and a close button; outlined in the danger colour for an
/// error and in the accent otherwise. It slides up into place with the bouncy spring and falls away with the
/// snappy one (a 0.15 s ease-out under reduced motion), shrinking to 0.8 and fading; hidden, it keeps its size
/// and takes no clicks. Notices wait while its window is not the active one.
///
/// Its rectangle holds the capsule where it shows, with a band of 24 points below it (where it sits in its
/// host's layout before it rises) and a few points above it for the bubble's jumps. Where it goes in its window
/// is its host's choice; `occupe` tells the host when it needs its room, so that a notice never covers a control.
class NoticeToast : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        Notices& notices;
        Bulle::Services bulle;
        /// Reveals a notice's file; by default the desktop's file manager shows it selected in its folder.
        Reveler reveler;
    };

    /// The application's queue, clocks, appearance and file manager.
    explicit NoticeToast(QWidget* parent = nullptr);
    explicit NoticeToast(Services services, QWidget* parent = nullptr);
    ~NoticeToast() override;

    NoticeToastModel& model() { return *modele_; }
    Bulle& bubble() const { return *bulle_; }
    Texte& titleText() const { return *titre_; }
    Texte& detailText() const { return *detail_; }
    StyledButton& revealButton() const { return *reveler_; }
    StyledButton& closeButton() const { return *fermer_; }
    /// The capsule and its content.
    QWidget& capsule() const { return *capsule_; }
    /// 1 shown, 0 hidden; in between while it moves.
    double presentation() const { return presentation_.valeur(); }
    /// A notice shows, or is still falling away: the toast draws something in its rectangle.
    bool occupe() const { return occupe_; }

    /// How the capsule is drawn for a presentation level: moved down (points), scaled about its bottom centre,
    /// faded.
    struct Presentation
    {
        double decalage;
        double echelle;
        double opacite;
    };
    static Presentation presentationPour(double niveau);

    static constexpr double espacement = 14;
    static constexpr double largeurTexteMax = 360;
    /// The capsule shows 24 points above its place, and falls 140 points below it when hidden.
    static constexpr double levee = 24;
    static constexpr double chute = 140;

signals:
    /// After each change of `occupe`.
    void occupationChangee(bool occupe);

protected:
    void showEvent(QShowEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool event(QEvent* evenement) override;

private:
    void montrer();
    void appliquerPresentation();

    Services services_;
    std::unique_ptr<NoticeToastModel> modele_;
    QWidget* capsule_;
    Bulle* bulle_;
    Texte* titre_;
    Texte* detail_;
    StyledButton* reveler_;
    StyledButton* fermer_;
    EffetDebord* effet_;
    Animated<double> presentation_;
    bool montreConnu_ = false;
    bool occupe_ = false;
    bool apparu_ = false;
    Fondation::Connexion changement_;
};

} // namespace RozuriruveUI
