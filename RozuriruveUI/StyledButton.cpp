/*
 * Turns Qt's button states into animated levels and hands them to a replaceable style that
 * measures, shapes and paints. Events and toggles lead to suivreEtat, which starts an animation
 * when a state differs from the last one seen; each step of an animation asks for a repaint.
 * Painting goes through a graphics effect rather than the paint event, so that shadows can pass
 * the button's edge. The style must be set before the button is measured, hit or painted, which
 * the constructor sees to.
 */
#include "RozuriruveUI/StyledButton.hpp"

#include "RozuriruveUI/EffetDebord.hpp"
#include "RozuriruveUI/PeintureAttenuee.hpp"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace RozuriruveUI {

namespace {

/// The hover highlight eases in and out over this, whatever the motion setting.
constexpr Animation fonduSurvol = Animation::enCourbe(0.12, Animation::Courbe::easeOut);

} // namespace

StyledButton::StyledButton(ButtonLabel label, std::shared_ptr<const ButtonStyle> style, QWidget* parent)
    : StyledButton(std::move(label), std::move(style), Environnement::application(), parent)
{}

StyledButton::StyledButton(ButtonLabel label, std::shared_ptr<const ButtonStyle> style, Environnement environnement,
                           QWidget* parent)
    : QAbstractButton(parent), environnement_(environnement), label_(std::move(label)), style_(std::move(style)),
      presse_(environnement.horloge, 0), survol_(environnement.horloge, 0), coche_(environnement.horloge, 0)
{
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt's own text serves accessibility; the drawing uses label_, so setLabel has to update both.
    setText(label_.title);
    for (Animated<double>* niveau : {&presse_, &survol_, &coche_})
        niveau->surChangement = [this] { update(); };
    // A change made by setChecked may come without any event to this button, so event alone would
    // miss it.
    connect(this, &QAbstractButton::toggled, this, [this] { suivreEtat(); });
    effet_ = new EffetDebord({}, [this](QPainter& peintre) { peindre(peintre); });
    setGraphicsEffect(effet_); // owned by the button
    // Comes last, since it uses the effect and compares the button's states.
    appliquerStyle();
}

StyledButton::~StyledButton() = default;

void StyledButton::setLabel(ButtonLabel label)
{
    label_ = std::move(label);
    setText(label_.title);
    updateGeometry();
    update();
}

void StyledButton::setButtonStyle(std::shared_ptr<const ButtonStyle> style)
{
    style_ = std::move(style);
    appliquerStyle();
}

void StyledButton::setRole(ButtonRole role)
{
    role_ = role;
    update();
}

// Renews what was taken from the previous style: the overflow, the size policy and the hover
// level, as the new style may track hovering differently.
void StyledButton::appliquerStyle()
{
    effet_->setDebord(style_->overflow());
    setSizePolicy(style_->fillsWidth() ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    suivreEtat();
    updateGeometry();
    update();
}

ButtonState StyledButton::state() const
{
    ButtonState etat;
    etat.pressed = presse_.valeur();
    // Hidden at once when the button is disabled, whatever the fade was doing.
    etat.hovered = isEnabled() ? survol_.valeur() : 0;
    etat.checked = coche_.valeur();
    etat.enabled = isEnabled();
    etat.role = role_;
    etat.reduceMotion = environnement_.apparence.reduireMouvements();
    return etat;
}

double StyledButton::currentScale() const
{
    const bool reduire = environnement_.apparence.reduireMouvements();
    // Level 0 gives 1 and level 1 gives the style's full scale. With a pressed scale of 0.96 half
    // reached, 1 - 0.04 * 0.5 = 0.98; the checked scale multiplies it, so both can act together.
    const double presse = 1 + (style_->pressedScale(reduire) - 1) * presse_.valeur();
    const double coche = 1 + (style_->checkedScale(reduire) - 1) * coche_.valeur();
    return presse * coche;
}

double StyledButton::currentOpacity() const
{
    return style_->opacity(isEnabled());
}

void StyledButton::peindre(QPainter& peintre) const
{
    // A dimmed button fades as one picture: its shadow must not show through its own fill.
    peindreAttenue(peintre, QRectF(rect()).marginsAdded(style_->overflow()), currentOpacity(),
                   [this](QPainter& p) { peindreEntier(p); });
}

void StyledButton::peindreEntier(QPainter& peintre) const
{
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = rect();
    const double echelle = currentScale();
    if (echelle != 1) {
        // Moves the centre to the origin, scales, then moves it back, so the button shrinks or
        // grows in place instead of towards its top left corner.
        peintre.translate(cadre.center());
        peintre.scale(echelle, echelle);
        peintre.translate(-cadre.center());
    }
    style_->paint(peintre, cadre, label_, state(), *this);
}

QSize StyledButton::sizeHint() const
{
    const QSizeF taille = style_->size(label_, *this);
    // Rounded up, so a fractional size from the style is never cut.
    return {static_cast<int>(std::ceil(taille.width())), static_cast<int>(std::ceil(taille.height()))};
}

QSize StyledButton::minimumSizeHint() const
{
    return sizeHint();
}

bool StyledButton::event(QEvent* evenement)
{
    // The pointer flag is set before suivreEtat runs below, so the hover fade starts with the same
    // event that caused it.
    switch (evenement->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        dessus_ = true;
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        dessus_ = false;
        break;
    default:
        break;
    }
    const bool traite = QAbstractButton::event(evenement);
    // Presses, key presses and enabled changes all come through here; the state is read after Qt's own handling.
    suivreEtat();
    return traite;
}

void StyledButton::paintEvent(QPaintEvent*)
{
    // Painted by its effect, which may draw past the rectangle.
}

bool StyledButton::hitButton(const QPoint& position) const
{
    // Uses the unscaled rectangle, so a button that shrinks under a press does not slip away from
    // a pointer near its edge.
    return style_->hitShape(rect()).contains(QPointF(position));
}

// Runs after every event, so it compares with the last known states; starting the animations
// unconditionally would restart them at each mouse move.
void StyledButton::suivreEtat()
{
    const bool reduire = environnement_.apparence.reduireMouvements();
    if (isDown() != basConnu_) {
        basConnu_ = isDown();
        presse_.animer(basConnu_ ? 1 : 0, style_->pressAnimation(reduire));
    }
    if (isChecked() != cocheConnu_) {
        cocheConnu_ = isChecked();
        coche_.animer(cocheConnu_ ? 1 : 0, style_->checkAnimation(reduire));
    }
    // A style that does not track hovering keeps this false, which spares it needless repaints.
    const bool survol = hovering() && style_->tracksHover();
    if (survol != survolConnu_) {
        survolConnu_ = survol;
        survol_.animer(survol ? 1 : 0, fonduSurvol);
    }
}

} // namespace RozuriruveUI

#include "moc_StyledButton.cpp"
