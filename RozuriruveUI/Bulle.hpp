#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Signal.hpp"
#include "Plateforme/Pointeur.hpp"
#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/Environnement.hpp"
#include "RozuriruveUI/JumpCurve.hpp"
#include "RozuriruveUI/MascotBody.hpp"
#include "RozuriruveUI/ScreenAnchor.hpp"

#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace RozuriruveUI {

class EffetDebord;

/// The kit's small mascot: a coloured body with two dark eyes that seems alive. It blinks at random, its eyes
/// follow the pointer while the pointer moves and glance around when it rests; each change of `joy` makes it hop,
/// each change of `love` shows hearts for eyes for 3.4 s and makes it drop and bounce; while `bouncing` it keeps
/// jumping. `lookAt` fixes its gaze. Under reduced motion it never jumps and its eyes stay put (only `lookAt`
/// moves them). The values it is built with trigger nothing.
///
/// Its life loop looks at the pointer every 0.033 s while the bubble is on screen and every 0.5 s otherwise; the
/// frame clock is listened to only while a jump runs or a value eases. Its drawing may reach past its frame (a
/// jump lifts it, a squash widens it) without taking room in the layout. Main thread only.
class Bulle : public QWidget
{
    Q_OBJECT

public:
    enum class Mood
    {
        normal,
        happy,
        love
    };

    /// Uniform draws in [0, 1).
    using Aleatoire = std::function<double()>;

    /// What the bubble is given by its host.
    struct Entrees
    {
        /// Height of the body in points.
        double size = 40;
        int joy = 0;
        int love = 0;
        bool bouncing = false;
        MascotBody body = MascotBody::round();
        /// A fixed gaze, in gaze units (x to the right, y downwards, each about -1…1).
        std::optional<QPointF> lookAt;
        /// Sky colours for the body's fill, with a gloss; absent: the accent, no gloss.
        std::optional<std::vector<Color>> ciel;
    };

    /// Its collaborators: clocks and appearance, the pointer, and a random source.
    struct Services
    {
        Environnement environnement;
        const Plateforme::Pointeur& pointeur;
        Aleatoire aleatoire;
    };

    explicit Bulle(Entrees entrees, QWidget* parent = nullptr);
    Bulle(Entrees entrees, Services services, QWidget* parent = nullptr);
    ~Bulle() override;

    void setJoy(int joy);
    void setLove(int love);
    void setBouncing(bool bouncing);
    void setLookAt(std::optional<QPointF> lookAt);
    void setCiel(std::optional<std::vector<Color>> ciel);
    const Entrees& entrees() const { return entrees_; }

    /// Where the eyes look now, in gaze units.
    QPointF gaze() const { return gaze_.valeur(); }
    /// The eyes are on their way somewhere.
    bool gazeMoving() const { return gaze_.enMouvement(); }
    /// How far the eyes are closed (0 open, 1 closed).
    double blink() const { return clignement_.valeur(); }
    Mood mood() const { return mood_; }
    /// When the running jump began (frame clock seconds); absent when none runs.
    std::optional<double> jumpStart() const { return jumpStart_; }
    JumpKind jumpKind() const { return jumpKind_; }
    /// The body's pose now: the jump's, or rest.
    JumpPose pose() const;
    const ScreenAnchor& anchor() const { return anchor_; }

    /// Paints the bubble as it stands now, its frame at (0, 0).
    void peindre(QPainter& peintre) const;

    QSize sizeHint() const override;

    /// The gaze towards a pointer from the bubble's centre (screen points, y upwards): its direction, fully
    /// deflected once the pointer is 140 points away or more.
    static QPointF gazeToward(Fondation::Point pointeur, Fondation::Point centre);
    /// A random source from the system's entropy.
    static Aleatoire aleatoireSysteme();

    static constexpr double intervalleVisible = 0.033;
    static constexpr double intervalleCache = 0.5;

protected:
    void showEvent(QShowEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    bool reduire() const;
    double tirage(double lo, double hi) const;
    void demarrerVie();
    void boucleVie();
    void etapeVie(bool visible);
    void demarrerRebonds();
    void etapeRebond();
    void jump(JumpKind kind);
    void react(Mood mood);
    void viser(QPointF regard, const Animation& animation);
    double ecartYeux(Mood mood) const;
    void dimensionner();

    Entrees entrees_;
    Services services_;
    ScreenAnchor anchor_;
    Animated<QPointF> gaze_;
    Animated<double> clignement_;
    Animated<double> ecart_;
    Mood mood_ = Mood::normal;
    std::optional<double> jumpStart_;
    JumpKind jumpKind_ = JumpKind::hop;
    Fondation::Connexion images_;
    Fondation::Tache vie_;
    Fondation::Tache rebond_;
    bool enScene_ = false;
    bool reductionConnue_ = false;
    Fondation::Point dernierPointeur_;
    double dernierMouvement_ = 0;
    double prochainCoupDOeil_ = 0;
    double prochainClignement_ = 0;
    EffetDebord* effet_ = nullptr;
    Fondation::Connexion apparence_;
};

} // namespace RozuriruveUI
