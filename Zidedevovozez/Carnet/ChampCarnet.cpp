/*
 * Lays out the notebook's row and paints its background, with two small private widgets for the
 * light-bulb chip and the round close button. Return sends the typed text out through a callback
 * captured by its connection, while the close button and Escape share a stored cancel callback.
 * Nothing here hides or clears the field: that is left to whoever supplied the callbacks. The
 * capsule path clips the painting and also serves the window, which cuts itself to the same shape.
 */
#include "Zidedevovozez/Carnet/ChampCarnet.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Fenetres/CielDesCartes.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace Zidedevovozez {

namespace {

// Decodes the bytes as UTF-8, which the accented texts need.
QString qs(const std::string& texte)
{
    return QString::fromStdString(texte);
}

/// The light-bulb chip, cut to a circle.
class PastilleRonde : public QWidget
{
public:
    explicit PastilleRonde(double taille) : taille_(taille)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        // Rounded up so that a fractional diameter is not cut at the right and bottom edges; 32
        // stays 32.
        const int cote = static_cast<int>(std::ceil(taille));
        setFixedSize(cote, cote);
    }

    static constexpr double partIcone = 0.52;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(RozuriruveReverie::Reverie::couleur(0xF3DC8E, 0x5B5536).resoudre(this));
        peintre.drawEllipse(QRectF(0, 0, taille_, taille_));
        // For a chip of 32, the icon is 32 x 0.52 = 16.64 wide and starts (32 - 16.64) / 2 = 7.68
        // from each edge.
        const double cote = taille_ * partIcone;
        const double bord = (taille_ - cote) / 2;
        RozuriruveUI::Theme::icon("lightbulb")
            .dessiner(peintre, {bord, bord, cote, cote}, RozuriruveReverie::Reverie::encre().resoudre(this));
    }

private:
    double taille_;
};

/// The close button: the close icon fitted in 20 x 20 at the centre of 30 x 30, clickable inside the circle
/// inscribed in its frame.
class BoutonFermerCarnet : public QAbstractButton
{
public:
    BoutonFermerCarnet()
    {
        setFixedSize(cote, cote);
        setCursor(Qt::PointingHandCursor);
        // A click must not take the keyboard from the text field.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(qs(Fondation::Loc::texte("Fermer")));
    }

    static constexpr int cote = 30;
    static constexpr double icone = 20;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        const double bord = (cote - icone) / 2;
        RozuriruveUI::Theme::icon("close-circle")
            .dessiner(peintre, {bord, bord, icone, icone}, RozuriruveReverie::Reverie::encreDouce().resoudre(this));
    }
    bool hitButton(const QPoint& point) const override
    {
        // Measured from the exact centre (15, 15); the integer centre of a 30-wide QRect would be
        // (14, 14). The corner (0, 0) is about 21.2 away, beyond the radius of 15, so a click
        // there misses.
        const QPointF d = QPointF(point) - QRectF(rect()).center();
        return std::hypot(d.x(), d.y()) <= cote / 2.0;
    }
};

} // namespace

ChampCarnet::ChampCarnet(const Bureau& bureau, RozuriruveUI::HintPanel& bulles,
                         std::function<void(const std::string&)> valider, std::function<void()> annuler,
                         QWidget* parent)
    : QWidget(parent), bureau_(bureau), annuler_(std::move(annuler))
{
    using RozuriruveReverie::Reverie::encre;
    using RozuriruveReverie::Reverie::encreDouce;
    setObjectName("champCarnet");
    setAttribute(Qt::WA_TranslucentBackground);
    Plateforme::Apparence::forcerSombre(*this);
    // 560 + 2 x 8 by 56 + 2 x 8 gives 576 x 72. This must stay equal to `Carnet::taille`, from
    // which the window is sized.
    setFixedSize(static_cast<int>(largeur + 2 * marge), static_cast<int>(hauteur + 2 * marge));

    auto* ligne = new QHBoxLayout(this);
    // The row starts 8 + 12 = 20 from the left edge, so its content stays clear of the capsule's
    // rounded ends.
    ligne->setContentsMargins(marge + retrait, marge, marge + retrait, marge);
    ligne->setSpacing(espacement);

    ligne->addWidget(new PastilleRonde(taillePastille), 0, Qt::AlignVCenter);

    // Created without a parent: adding it to the layout, already installed on this widget, gives
    // it its owner.
    champ_ = new QLineEdit;
    champ_->setFrame(false);
    champ_->setPlaceholderText(qs(Fondation::Loc::texte("Une pensée à mettre de côté…")));
    champ_->setFont(RozuriruveReverie::ReveriePolices::serifReverie(tailleChampTexte));
    champ_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = champ_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    // A palette holds plain colours, so the variant is picked once here instead of being resolved
    // at each paint like the icons' colours.
    palette.setColor(QPalette::Text, encre().pour(true));
    palette.setColor(QPalette::PlaceholderText, encreDouce().pour(true));
    champ_->setPalette(palette);
    champ_->setStyleSheet("QLineEdit { background: transparent; border: none; }");
    ligne->addWidget(champ_, 1, Qt::AlignVCenter);
    // `valider` moves into the connection, its only user; `annuler_` is a member because the close
    // button and the Escape key both need it.
    connect(champ_, &QLineEdit::returnPressed, this, [this, valider = std::move(valider)] {
        if (valider) valider(champ_->text().toStdString());
    });

    indication_ = new RozuriruveUI::Texte(qs(Fondation::Loc::texte("Entrée pour ranger")));
    indication_->setPolice(RozuriruveUI::Theme::themeFont(11, 400));
    indication_->setCouleur(encreDouce());
    // The hint keeps its own size, so the text field, the only item with a stretch, takes all the
    // width left over.
    indication_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ligne->addWidget(indication_, 0, Qt::AlignVCenter);

    fermer_ = new BoutonFermerCarnet;
    ligne->addWidget(fermer_, 0, Qt::AlignVCenter);
    connect(fermer_, &QAbstractButton::clicked, this, [this] {
        if (annuler_) annuler_();
    });
    // For translators: the name of the Escape key in a hint.
    RozuriruveUI::hint(*fermer_,
                       {qs(Fondation::Loc::texte("Fermer")),
                        qs(Fondation::Loc::texte("Referme le carnet sans rien ranger.")),
                        qs(Fondation::Loc::texte("Échap")), Qt::AlignHCenter, RozuriruveUI::Edge::top},
                       bulles, bureau_.planificateur);
}

// Spans (8, 8) to (568, 64) with a corner radius of 28, half the height, which makes both ends
// semicircles.
QPainterPath ChampCarnet::capsule() const
{
    QPainterPath chemin;
    chemin.addRoundedRect(QRectF(marge, marge, largeur, hauteur), hauteur / 2, hauteur / 2);
    return chemin;
}

void ChampCarnet::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The sky image is a full rectangle; the clip rounds it and leaves the margin clear.
    peintre.setClipPath(capsule());
    const QRectF cadre(marge, marge, largeur, hauteur);
    const bool sombre = bureau_.apparence.estSombre(this);
    peintre.drawImage(cadre.topLeft(), ciel_.image(cadre.size(), devicePixelRatioF(), cielDesCartes(), sombre, false));
}

// Escape reaches this widget because the line edit leaves that key unhandled. Returning without
// passing it on keeps it accepted, so it does not travel up to the panel as well; other keys go on
// to the base class.
void ChampCarnet::keyPressEvent(QKeyEvent* evenement)
{
    if (evenement->key() == Qt::Key_Escape) {
        if (annuler_) annuler_();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

} // namespace Zidedevovozez
