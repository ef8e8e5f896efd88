/*
 * Lays out and paints a hint's bubble and the capsule of its shortcut. The constructor stacks a
 * title row and the explanation in a layout, then fixes the width and takes the height from that
 * layout. sizeHint and heightForWidth answer from the same layout, so whoever places the bubble
 * gets the size it gave itself. silhouette and paintEvent must describe the same rounded shape,
 * since one can be used to cut the window that shows the other.
 */
#include "RozuriruveUI/HintBubble.hpp"

#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace RozuriruveUI {

namespace {

constexpr int margeHorizontale = 12;
constexpr int margeVerticale = 9;
constexpr int espaceLignes = 4;
constexpr int espaceTitreTouche = 8;
constexpr double tailleTitre = 13;
constexpr double tailleDetail = 11;

} // namespace

HintBubble::HintBubble(QString title, QString detail, std::optional<QString> shortcut, double width, QWidget* parent)
    : QWidget(parent), largeur_(width)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(margeHorizontale, margeVerticale, margeHorizontale, margeVerticale);
    colonne->setSpacing(espaceLignes);

    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(espaceTitreTouche);
    auto* titre = new Texte(std::move(title));
    titre->setObjectName("titre");
    titre->setPolice(Theme::themeFont(tailleTitre, 400));
    titre->setCouleur(Color::ink());
    ligne->addWidget(titre, 0, Qt::AlignVCenter);
    // Only a missing shortcut leaves the cap out; an empty string still counts as a value and gets
    // one.
    if (shortcut) ligne->addWidget(new KeyCap(std::move(*shortcut)), 0, Qt::AlignVCenter);
    // The stretch takes the spare width, so the title and its cap stay together at the start of
    // the row.
    ligne->addStretch(1);
    colonne->addLayout(ligne);

    auto* explication = new Texte(std::move(detail));
    explication->setObjectName("detail");
    explication->setPolice(Theme::themeFont(tailleDetail, 400));
    explication->setCouleur(Color::inkMuted());
    colonne->addWidget(explication);

    // This comes last because the height is measured from the layout, so the texts and their fonts
    // must already be in place. The width is rounded to whole units: 240.4 becomes 240.
    const int largeur = static_cast<int>(std::lround(largeur_));
    setFixedWidth(largeur);
    setFixedHeight(heightForWidth(largeur));
}

QSize HintBubble::sizeHint() const
{
    const int largeur = static_cast<int>(std::lround(largeur_));
    return {largeur, heightForWidth(largeur)};
}

int HintBubble::heightForWidth(int largeur) const
{
    // Falls back on the preferred height when no item in the layout ties its height to its width.
    // Both results include the layout's margins.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(largeur) : layout()->sizeHint().height();
}

QPainterPath HintBubble::silhouette() const
{
    QPainterPath chemin;
    // Uses the full bounds and radius, without the half-point inset of paintEvent, so that a cut
    // along this path keeps the whole outline.
    chemin.addRoundedRect(QRectF(rect()), rayon, rayon);
    return chemin;
}

void HintBubble::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The outline is stroked inside the edge: half a point in from the bounds.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath chemin;
    // The 1-point pen reaches half a point beyond this path, which brings the outer corner from
    // 15.5 back to the radius of 16 used by silhouette.
    chemin.addRoundedRect(cadre, rayon - 0.5, rayon - 0.5);
    peintre.fillPath(chemin, Color::surface().resoudre(this));
    peintre.setPen(QPen(Color::brandAccent().resoudre(this), 1));
    // A new painter has no brush, so this only strokes the outline over the fill already made.
    peintre.drawPath(chemin);
}

KeyCap::KeyCap(QString texte, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* boite = new QHBoxLayout(this);
    boite->setContentsMargins(6, 1, 6, 1);
    auto* etiquette = new Texte(std::move(texte));
    etiquette->setPolice(Theme::themeFont(tailleDetail, 400));
    etiquette->setCouleur(Color::ink());
    boite->addWidget(etiquette);
    // Fixed both ways, so that spare room in the title row does not stretch the capsule.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KeyCap::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // Half the height as radius turns the ends into semicircles: a cap 18 high gets a radius of 9.
    const double rayon = height() / 2.0;
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), rayon, rayon);
    peintre.fillPath(capsule, Color::accentWash().resoudre(this));
}

} // namespace RozuriruveUI

#include "moc_HintBubble.cpp"
