/*
 * Animates and draws a small body with two eyes. Timer callbacks only change state: the life loop
 * aims the gaze and blinks, the rebound loop starts jumps, and a reaction swaps the mood for a
 * while. Eased values and, during a jump, the frame clock ask for repaints, and the drawing works
 * out the picture from the state at that moment. It is painted through the graphics effect, not
 * the paint event. Both loops wait for the first show, and each step schedules the next, so a
 * restart must cancel the pending one first.
 */
#include "RozuriruveUI/Bulle.hpp"

#include "RozuriruveUI/Degrade.hpp"
#include "RozuriruveUI/EffetDebord.hpp"
#include "RozuriruveUI/HappyEye.hpp"
#include "RozuriruveUI/HeartEye.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace RozuriruveUI {

namespace {

// Level and slightly to the right: 0.3 shifts the eye row by 0.3 * 0.14 = 0.042 of the size.
constexpr QPointF regardDeRepos{0.3, 0};
/// The eye row moves by these fractions of the size for a gaze of 1.
constexpr double courseRegardX = 0.14;
constexpr double courseRegardY = 0.11;
/// Beyond this distance (points), the eyes are fully turned towards the pointer.
constexpr double distanceRegardPlein = 140;
/// The eyes follow the pointer for this long after it last moved.
constexpr double dureeSuivi = 2.5;
// Seconds from the start of the life loop to the first glance.
constexpr double premierCoupDOeil = 2.0;
// Seconds from the start of closing to the start of opening; it exceeds the 0.09 s closing curve,
// so the eyes stay shut for about 0.02 s.
constexpr double dureeClignement = 0.11;
// Share of the eye's height left when it is closed: a thin slit, not nothing.
constexpr double echelleClignement = 0.12;
// Gaps between the eyes as fractions of the size, for the moods whose eyes have another width.
constexpr double ecartHeureux = 0.12;
constexpr double ecartAmoureux = 0.15;
constexpr double dureeAmour = 3.4;
constexpr double dureeAutreHumeur = 1.6;
/// A finished jump may be ended this early, so that a timer firing a hair before its time still ends it.
constexpr double toleranceFinSaut = 0.01;

constexpr std::array<double, 5> coupsDOeilX{-1, -0.5, 0.3, 0.8, 1};
// The repeated 0 makes half of the glances level.
constexpr std::array<double, 4> coupsDOeilY{-0.3, 0, 0, 0.3};

constexpr Animation ressortRegard = Animation::ressort(0.35, 0.7);
constexpr Animation ressortReaction = Animation::ressort(0.22, 0.55);

/// Room for the drawing past the frame: the highest lift and the widest squash of a drop, and the outline.
QMarginsF debordement(double taille, double largeur, double contour)
{
    // A stroke is centred on its path, so only half the outline reaches outside. For a size and
    // width of 40 without outline this gives 10 at the sides, 16.4 above and 2 below.
    const double cote = 0.2 * largeur + contour / 2 + 2;
    return {cote, 0.36 * taille + contour / 2 + 2, cote, contour / 2 + 2};
}

Plateforme::PointeurQt& pointeurQt()
{
    // `Services` keeps only a reference to the pointer, so the default one is static and shared by
    // the bubbles built without services.
    static Plateforme::PointeurQt pointeur;
    return pointeur;
}

} // namespace

Bulle::Bulle(Entrees entrees, QWidget* parent)
    : Bulle(std::move(entrees), Services{Environnement::application(), pointeurQt(), aleatoireSysteme()}, parent)
{}

// `services_` must stay declared before the animated values: members are built in declaration
// order, and these take their clock from it.
Bulle::Bulle(Entrees entrees, Services services, QWidget* parent)
    : QWidget(parent), entrees_(std::move(entrees)), services_(std::move(services)), anchor_(this),
      gaze_(services_.environnement.horloge, regardDeRepos), clignement_(services_.environnement.horloge, 0),
      ecart_(services_.environnement.horloge, MascotBody::SuiteEyes::gap)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString()); // a decoration: accessibility skips it
    gaze_.surChangement = [this] { update(); };
    clignement_.surChangement = [this] { update(); };
    ecart_.surChangement = [this] { update(); };
    // The margins start empty because they depend on the body; `dimensionner` sets them below and
    // needs the effect to exist.
    effet_ = new EffetDebord({}, [this](QPainter& peintre) { peindre(peintre); });
    setGraphicsEffect(effet_); // owned by the bubble
    reductionConnue_ = reduire();
    apparence_ = services_.environnement.apparence.changement.connecter([this] {
        // An appearance change that leaves the motion setting alone must not restart the loops,
        // which would put off the next glance and blink.
        if (reduire() == reductionConnue_) return;
        reductionConnue_ = reduire();
        // Both loops are keyed on the motion setting: they start again under the new one.
        if (enScene_) {
            demarrerVie();
            demarrerRebonds();
        }
    });
    dimensionner();
}

Bulle::~Bulle()
{
    // The callbacks of both loops capture a plain `this`, so none may remain pending. The one-shot
    // timers of `jump` and `react` are not stored and check a QPointer instead.
    vie_.annuler();
    rebond_.annuler();
}

bool Bulle::reduire() const
{
    return services_.environnement.apparence.reduireMouvements();
}

double Bulle::tirage(double lo, double hi) const
{
    // A draw of 0.25 between 2 and 4 gives 2.5. Rounding may yield `hi` itself, so callers that
    // turn the result into an index cap it.
    return lo + (hi - lo) * services_.aleatoire();
}

void Bulle::dimensionner()
{
    const double largeur = entrees_.size * entrees_.body.aspect;
    // A negative outline counts as none. The margins go to the effect alone, so the widget's fixed
    // size stays that of the body at rest.
    effet_->setDebord(debordement(entrees_.size, largeur, std::max(0.0, entrees_.body.outline) * entrees_.size));
    setFixedSize(sizeHint());
}

QSize Bulle::sizeHint() const
{
    // Rounded up so that a fractional size is not cut: 40.5 becomes 41.
    return {static_cast<int>(std::ceil(entrees_.size * entrees_.body.aspect)),
            static_cast<int>(std::ceil(entrees_.size))};
}

// -- Inputs -------------------------------------------------------------------------------------------------------

void Bulle::setJoy(int joy)
{
    // Any different value counts, lower ones too. It is stored even under reduced motion, so a
    // skipped hop is not made up for later.
    if (joy == entrees_.joy) return;
    entrees_.joy = joy;
    if (!reduire()) jump(JumpKind::hop);
}

void Bulle::setLove(int love)
{
    if (love == entrees_.love) return;
    entrees_.love = love;
    // The mood changes under reduced motion too; `react` leaves out only the jump.
    react(Mood::love);
}

void Bulle::setBouncing(bool bouncing)
{
    if (bouncing == entrees_.bouncing) return;
    entrees_.bouncing = bouncing;
    // Before the first show the value is only stored, and `showEvent` starts the loop from it.
    if (enScene_) demarrerRebonds();
}

void Bulle::setLookAt(std::optional<QPointF> lookAt)
{
    if (lookAt == entrees_.lookAt) return;
    // While a gaze is fixed the life loop does not record the pointer, so once it is cleared,
    // movement made in the meantime counts as new and the eyes may follow it.
    entrees_.lookAt = lookAt;
    // Absent: the eyes stay where they are.
    if (lookAt) viser(*lookAt, Motion::adapt(ressortRegard, reduire()));
}

void Bulle::setCiel(std::optional<std::vector<Color>> ciel)
{
    entrees_.ciel = std::move(ciel);
    update();
}

void Bulle::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    // Later shows restart nothing: hiding does not stop the loops, it only makes the life loop
    // look less often.
    if (enScene_) return;
    enScene_ = true;
    if (entrees_.lookAt) viser(*entrees_.lookAt, Motion::adapt(ressortRegard, reduire()));
    demarrerVie();
    demarrerRebonds();
}

void Bulle::viser(QPointF regard, const Animation& animation)
{
    // Aiming again where the eyes already go starts nothing: a new curve from where they stand would only creep.
    if (regard == gaze_.cible()) return;
    gaze_.animer(regard, animation);
}

// -- Life loop ----------------------------------------------------------------------------------------------------

QPointF Bulle::gazeToward(Fondation::Point pointeur, Fondation::Point centre)
{
    const double dx = pointeur.x - centre.x, dy = pointeur.y - centre.y;
    // The floor of 1 avoids dividing by zero when the pointer is on the centre, which gives a gaze
    // of (0, 0).
    const double distance = std::max(std::hypot(dx, dy), 1.0);
    // The deflection grows linearly. A pointer 42 to the right and 56 above is 70 away, so k is
    // 0.5 and the gaze (0.3, -0.4).
    const double k = std::min(distance / distanceRegardPlein, 1.0);
    // Screen y grows upwards, the bubble's downwards.
    return {dx / distance * k, -dy / distance * k};
}

void Bulle::demarrerVie()
{
    // Without this, a restart would leave the old chain of steps running beside the new one.
    vie_.annuler();
    if (reduire()) {
        gaze_.fixer(regardDeRepos);
        return;
    }
    const double maintenant = services_.environnement.horloge.maintenant();
    dernierPointeur_ = services_.pointeur.position();
    // Infinitely long ago, so the eyes do not follow a pointer that has not moved since the loop
    // began.
    dernierMouvement_ = -std::numeric_limits<double>::infinity();
    prochainCoupDOeil_ = maintenant + premierCoupDOeil;
    prochainClignement_ = maintenant + tirage(2, 4);
    boucleVie();
}

void Bulle::boucleVie()
{
    // On screen: shown, inside a shown window.
    const bool visible = anchor_.screenFrame().has_value();
    // The step receives the visibility seen when it was scheduled. A bubble that comes on screen
    // may therefore take up to one long interval before its quick steps begin.
    vie_ = services_.environnement.planificateur.apres(visible ? intervalleVisible : intervalleCache,
                                                       [this, visible] { etapeVie(visible); });
}

void Bulle::etapeVie(bool visible)
{
    // In another mood the eyes hold the reaction's gaze and do not blink. The loop keeps ticking,
    // so life resumes by itself; a glance or blink that fell due meanwhile then happens on the
    // next step.
    if (!visible || mood_ != Mood::normal) {
        boucleVie();
        return;
    }
    const double maintenant = services_.environnement.horloge.maintenant();
    const Fondation::Point pointeur = services_.pointeur.position();
    if (!entrees_.lookAt) {
        if (pointeur != dernierPointeur_) {
            dernierMouvement_ = maintenant;
            dernierPointeur_ = pointeur;
        }
        const auto centre = anchor_.center();
        if (maintenant - dernierMouvement_ < dureeSuivi && centre) {
            viser(gazeToward(pointeur, *centre), Animation::enCourbe(0.1, Animation::Courbe::easeOut));
            // Pushed back on every step that follows the pointer, so the first glance comes 1.2 to
            // 2.4 s after following ends, roughly 3.7 to 4.9 s after the pointer stops.
            prochainCoupDOeil_ = maintenant + tirage(1.2, 2.4);
        } else if (maintenant >= prochainCoupDOeil_) {
            // Truncation turns the draw into an index: a draw of 0.5 gives 2.5, index 2, so 0.3.
            // The cap covers a draw rounded up to the size.
            const auto i =
                std::min<std::size_t>(static_cast<std::size_t>(tirage(0, coupsDOeilX.size())), coupsDOeilX.size() - 1);
            const auto j =
                std::min<std::size_t>(static_cast<std::size_t>(tirage(0, coupsDOeilY.size())), coupsDOeilY.size() - 1);
            viser({coupsDOeilX[i], coupsDOeilY[j]}, Animation::enCourbe(0.35, Animation::Courbe::easeInOut));
            prochainCoupDOeil_ = maintenant + tirage(1.6, 3.4);
        }
    }
    // Outside the gaze branch: a fixed gaze still blinks.
    if (maintenant >= prochainClignement_) {
        clignement_.animer(1, Animation::enCourbe(0.09, Animation::Courbe::easeInOut));
        // The reopening takes the loop's own task slot, so no other step runs while the eyes are
        // shut and one cancellation stops either.
        vie_ = services_.environnement.planificateur.apres(dureeClignement, [this, maintenant] {
            clignement_.animer(0, Animation::enCourbe(0.12, Animation::Courbe::easeInOut));
            // Counted from the start of the blink, not from the reopening.
            prochainClignement_ = maintenant + tirage(2.5, 5.5);
            boucleVie();
        });
        return;
    }
    boucleVie();
}

// -- Jumps --------------------------------------------------------------------------------------------------------

void Bulle::demarrerRebonds()
{
    rebond_.annuler();
    // Turning bouncing off cancels only the next jump; the one under way ends through its own
    // timer.
    if (!entrees_.bouncing || reduire()) return;
    etapeRebond();
}

void Bulle::etapeRebond()
{
    const JumpKind genre = tirage(0, 1) < 0.5 ? JumpKind::hop : JumpKind::drop;
    jump(genre);
    // A whole number of milliseconds from 120 to 380: a draw of 0.5 gives 130.5, floored to 130,
    // so 0.25 s. The cap covers a draw rounded up to 261.
    const double pause = (120 + std::min(std::floor(tirage(0, 261)), 260.0)) / 1000;
    // The pause is added to the jump's length, so the loop's own jumps do not overlap.
    rebond_ = services_.environnement.planificateur.apres(jumpDuration(genre) + pause, [this] { etapeRebond(); });
}

void Bulle::jump(JumpKind genre)
{
    auto& horloge = services_.environnement.horloge;
    jumpKind_ = genre;
    // A jump asked for during another replaces it and starts its curve afresh.
    jumpStart_ = horloge.maintenant();
    // A replaced jump leaves its frame connection open, and the new one reuses it.
    if (!images_.estConnectee()) images_ = horloge.chaqueImage([this](double) { update(); });
    update();
    const double duree = jumpDuration(genre);
    // Not tied to a loop: a jump started meanwhile is not cut short, since it has not run its length yet.
    services_.environnement.planificateur.apres(duree, [moi = QPointer<Bulle>(this), duree] {
        // The bubble may be gone, or another timer may already have ended the jump.
        if (!moi || !moi->jumpStart_) return;
        // The elapsed time tells whether the jump is still this timer's. If a 0.6 s jump is
        // replaced at 0.4 s, the first timer finds 0.2 s elapsed and leaves the new one alone.
        if (moi->services_.environnement.horloge.maintenant() - *moi->jumpStart_ < duree - toleranceFinSaut) return;
        moi->jumpStart_.reset();
        // Stops the repaint on each frame; the last update draws the rest pose, since `pose` finds
        // no start.
        moi->images_.deconnecter();
        moi->update();
    });
}

JumpPose Bulle::pose() const
{
    if (!jumpStart_) return {};
    return jumpPose(jumpKind_, services_.environnement.horloge.maintenant() - *jumpStart_);
}

double Bulle::ecartYeux(Mood mood) const
{
    switch (mood) {
    case Mood::normal:
        return MascotBody::SuiteEyes::gap;
    case Mood::happy:
        return ecartHeureux;
    case Mood::love:
        return ecartAmoureux;
    }
    // Reached only by a value outside the enumeration. Having no default case lets compilers point
    // out a mood added without a gap.
    return MascotBody::SuiteEyes::gap;
}

void Bulle::react(Mood mood)
{
    mood_ = mood;
    ecart_.animer(ecartYeux(mood), ressortReaction);
    // Opens the eyes again if the reaction comes in the middle of a blink.
    clignement_.animer(0, ressortReaction);
    viser({0, 0}, ressortReaction);
    update();
    if (!reduire()) jump(mood == Mood::love ? JumpKind::drop : JumpKind::hop);
    services_.environnement.planificateur.apres(
        mood == Mood::love ? dureeAmour : dureeAutreHumeur, [moi = QPointer<Bulle>(this)] {
            if (!moi) return;
            // The eye shape changes at the next repaint, while the gap takes 0.25 s to ease back.
            moi->mood_ = Mood::normal;
            moi->ecart_.animer(moi->ecartYeux(Mood::normal), Animation::enCourbe(0.25, Animation::Courbe::easeInOut));
            moi->update();
        });
}

// -- Drawing ------------------------------------------------------------------------------------------------------

void Bulle::paintEvent(QPaintEvent*)
{
    // Painted by its effect, which may draw past the frame.
}

void Bulle::peindre(QPainter& peintre) const
{
    peintre.setRenderHint(QPainter::Antialiasing);
    const double s = entrees_.size;
    const MascotBody& corps = entrees_.body;
    const QRectF cadre(0, 0, s * corps.aspect, s);
    const JumpPose p = pose();

    // Standing on its base: squashed wider as it gets lower, then lifted.
    peintre.translate(0, p.lift * s);
    // Painter transforms apply to points in reverse order: the base's middle moves to the origin,
    // is scaled there and moves back, so the base stays put. The eyes are drawn under the same
    // transform.
    peintre.translate(cadre.center().x(), cadre.bottom());
    // A stretch of 0.8 widens the body by 1 / 0.8^0.85, about 1.21, which nearly keeps its area.
    // The stretch must stay above 0.
    peintre.scale(1 / std::pow(p.stretch, 0.85), p.stretch);
    peintre.translate(-cadre.center().x(), -cadre.bottom());

    const QPainterPath silhouette = corps.shape(cadre);
    QBrush remplissage(Color::brandAccent().resoudre(this));
    // A single colour makes no gradient: the accent stays, though the gloss below is still drawn.
    if (entrees_.ciel && entrees_.ciel->size() >= 2) {
        QLinearGradient degrade(cadre.topLeft(), cadre.bottomRight());
        // Each position's index also reads the colour list, so there must be no more positions
        // than colours.
        const auto positions = positionsDegrade(entrees_.ciel->size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            degrade.setColorAt(positions[i], (*entrees_.ciel)[i].resoudre(this));
        remplissage = QBrush(degrade);
    }
    peintre.fillPath(silhouette, remplissage);
    if (corps.outline > 0) {
        QPen trait(remplissage, corps.outline * s, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        trait.setMiterLimit(10);
        peintre.strokePath(silhouette, trait);
    }
    if (entrees_.ciel) {
        // Beyond its radius the gradient keeps its last, fully transparent colour, so filling the
        // whole silhouette brightens only the upper left.
        QRadialGradient reflet(QPointF(cadre.width() * 0.3, cadre.height() * 0.22), 0.5 * s);
        reflet.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.7f));
        reflet.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
        peintre.fillPath(silhouette, reflet);
    }

    // The eye row, centred on the body, moved by the gaze and by the eyes' lag.
    const QColor encre = Color::deep().resoudre(this);
    const double largeurRef = s * MascotBody::SuiteEyes::width, hauteurRef = s * MascotBody::SuiteEyes::height;
    double largeurOeil = largeurRef, hauteurOeil = hauteurRef;
    if (mood_ == Mood::happy) {
        largeurOeil = largeurRef * 1.9;
        hauteurOeil = hauteurRef * 0.55;
    } else if (mood_ == Mood::love) {
        largeurOeil = 0.17 * s;
        hauteurOeil = 0.16 * s;
    }
    const double ecart = s * ecart_.valeur();
    const QPointF regard = gaze_.valeur();
    const QPointF centre(cadre.center().x() + s * regard.x() * courseRegardX,
                         cadre.center().y() + s * corps.eyeY + s * regard.y() * courseRegardY + s * p.eyeShift);
    // The row is two eyes and one gap wide. In the love mood at size 100, once the gap has
    // settled, that is 17 + 15 + 17 = 49, so it starts 24.5 left of the centre.
    const double gauche = centre.x() - (2 * largeurOeil + ecart) / 2;
    for (int i = 0; i < 2; ++i) {
        const QRectF oeil(gauche + i * (largeurOeil + ecart), centre.y() - hauteurOeil / 2, largeurOeil, hauteurOeil);
        switch (mood_) {
        case Mood::normal: {
            // Half closed leaves 1 - 0.88 * 0.5 = 0.56 of the height. The clamp matters when a
            // spring carries the value past its target.
            const double echelle = 1 - (1 - echelleClignement) * std::clamp(clignement_.valeur(), 0.0, 1.0);
            const double h = oeil.height() * echelle;
            const QRectF ferme(oeil.x(), oeil.center().y() - h / 2, oeil.width(), h);
            // Taken from the shorter side, so the ends stay round once the closing eye is wider
            // than it is high.
            const double rayon = std::min(ferme.width(), ferme.height()) / 2;
            QPainterPath capsule;
            capsule.addRoundedRect(ferme, rayon, rayon);
            peintre.fillPath(capsule, encre);
            break;
        }
        case Mood::happy:
            peintre.strokePath(HappyEye::path(oeil), QPen(encre, 0.075 * s, Qt::SolidLine, Qt::RoundCap));
            break;
        case Mood::love:
            peintre.fillPath(HeartEye::path(oeil), encre);
            break;
        }
    }
}

Bulle::Aleatoire Bulle::aleatoireSysteme()
{
    std::random_device entropie;
    std::seed_seq graine{entropie(), entropie(), entropie(), entropie()};
    // Shared by the copies of the function: copying the source does not replay its draws.
    auto generateur = std::make_shared<std::mt19937_64>(graine);
    // Copies advance the same generator without a lock, so they must be called from one thread.
    return [generateur] { return std::uniform_real_distribution<double>(0, 1)(*generateur); };
}

} // namespace RozuriruveUI

#include "moc_Bulle.cpp"
