/*
 * Builds a row of checkable buttons, one per choice, over a rounded track, and keeps the chosen
 * identifier beside Qt's own checked state. A click goes from the button through an exclusive
 * group to a handler that stores the identifier and emits the signal, while a choice made by the
 * program checks the button silently. The look lives in one stateless style shared by the
 * segments, which draws the lifted shape from the button's animated checked level. Buttons and
 * choices are matched by index, so both must stay in the same order.
 */
#include "RozuriruveUI/SegmentedControl.hpp"

#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPainter>

namespace RozuriruveUI {

namespace {

constexpr double rayonPiste = 8;
constexpr double retrait = 2;
// Follows the track's corner at the inset: 8 - 2 = 6, so the two curves stay concentric.
constexpr double rayonSegment = rayonPiste - retrait;
constexpr double margeSegment = 12;
constexpr double hauteurSegment = 22;
constexpr double tailleTexte = 13;

/// A segment: its title on the track, lifted on the surface colour when chosen.
class StyleSegment : public ButtonStyle
{
public:
    QSizeF size(const ButtonLabel& label, const QWidget&) const override
    {
        // A label 40 wide gives a segment 40 + 2 * 12 = 64 wide and 22 high, whatever the label's
        // own height.
        const QSizeF etiquette = tailleEtiquette(label, police());
        return {etiquette.width() + 2 * margeSegment, hauteurSegment};
    }
    QPainterPath hitShape(const QRectF& rect) const override
    {
        // The full rectangle, not the rounded shape: segments touch, so a click on a corner still
        // picks one.
        QPainterPath chemin;
        chemin.addRect(rect);
        return chemin;
    }
    void paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
               const QWidget& widget) const override
    {
        if (state.checked > 0) {
            // Half a unit inside the rectangle, so that the hairline, 1 wide and centred on the
            // path, stays within it.
            QPainterPath forme;
            forme.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), rayonSegment, rayonSegment);
            peintre.save();
            // Multiplied into the painter's opacity rather than replacing it, so a dimmed parent
            // picture stays dimmed. The clamp keeps the product valid if the animated level runs
            // outside 0 to 1.
            peintre.setOpacity(peintre.opacity() * std::clamp(state.checked, 0.0, 1.0));
            peintre.fillPath(forme, Color::surface().resoudre(&widget));
            peintre.strokePath(forme, QPen(Color::hairline().resoudre(&widget), 1));
            peintre.restore();
        }
        // Drawn after the restore, so the title keeps its full strength while the shape behind it
        // fades.
        peindreEtiquette(peintre, rect, label, police(), Color::ink().resoudre(&widget));
    }
    double opacity(bool enabled) const override { return enabled ? 1 : 0.5; }
    double pressedScale(bool) const override { return 1; }
    Animation checkAnimation(bool reduceMotion) const override { return Motion::adapt(Motion::snappy, reduceMotion); }

private:
    static QFont police() { return Theme::themeFont(tailleTexte, 400); }
};

std::shared_ptr<const ButtonStyle> styleSegment()
{
    static const auto style = std::make_shared<const StyleSegment>();
    return style;
}

} // namespace

SegmentedControl::SegmentedControl(std::vector<Choix> choix, std::string selection, Environnement environnement,
                                   QWidget* parent)
    : QWidget(parent), choix_(std::move(choix)), selection_(std::move(selection)), groupe_(new QButtonGroup(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(static_cast<int>(retrait), static_cast<int>(retrait), static_cast<int>(retrait),
                               static_cast<int>(retrait));
    rangee->setSpacing(0);
    // Exclusivity unchecks the previous segment when another is checked, and a click on the
    // checked one cannot clear it.
    groupe_->setExclusive(true);
    for (const Choix& c : choix_) {
        auto* segment = new StyledButton({c.label, {}}, styleSegment(), environnement);
        segment->setCheckable(true);
        segment->setChecked(c.id == selection_);
        segment->setFocusPolicy(Qt::TabFocus);
        rangee->addWidget(segment);
        groupe_->addButton(segment);
        // Listens to clicked, which setChecked does not emit, so setSelection stays silent. The
        // identifier is copied into the handler, and a click on the segment already chosen ends
        // there without a signal.
        connect(segment, &QAbstractButton::clicked, this, [this, id = c.id] {
            if (id == selection_) return;
            selection_ = id;
            emit selectionChanged(QString::fromStdString(id));
        });
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// An unknown identifier matches nothing, so both the stored selection and the checked segment stay
// as they were.
void SegmentedControl::setSelection(const std::string& id)
{
    const auto boutons = segments();
    for (std::size_t i = 0; i < choix_.size(); ++i)
        if (choix_[i].id == id) {
            selection_ = id;
            boutons[i]->setChecked(true);
        }
}

std::vector<StyledButton*> SegmentedControl::segments() const
{
    // The group lists its buttons in the order they were added, which is the order of choix_. The
    // cast holds because the constructor adds nothing but StyledButton objects to the group.
    std::vector<StyledButton*> boutons;
    for (QAbstractButton* b : groupe_->buttons())
        boutons.push_back(static_cast<StyledButton*>(b));
    return boutons;
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath piste;
    piste.addRoundedRect(QRectF(rect()), rayonPiste, rayonPiste);
    peintre.fillPath(piste, Color::panel().resoudre(this));
}

} // namespace RozuriruveUI

#include "moc_SegmentedControl.cpp"
