/*
 * Builds the card where the task of a new session is typed, and passes Return on as a signal
 * without reading the text. The box around the field paints its own paper and outline, and listens
 * to the field to know when to repaint. The constructor fixes the layout and the session sky;
 * afterwards the card itself offers only a change of the chip's text, and the rest goes through
 * the widgets it exposes.
 */
#include "Zidedevovozez/Panneau/EncadreNouvelle.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/PastilleCiel.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Panneau/ChampLignes.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/EmplacementMascotte.hpp"
#include "Zidedevovozez/Panneau/EncadreCiel.hpp"
#include "Zidedevovozez/Panneau/IconesEnCache.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

constexpr double rayonBoite = 16;
constexpr double opaciteFondBoite = 0.92;
constexpr double tailleIcone = 16;

// The French sentence is itself the lookup key.
QString texte(const char* cle)
{
    return QString::fromStdString(Fondation::Loc::texte(cle));
}

/// An icon in soft ink, at a fixed size.
class Icone : public QWidget
{
public:
    Icone(const char* nom, double taille) : nom_(nom), taille_(taille)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(static_cast<int>(taille), static_cast<int>(taille));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        // The ink is resolved against this widget at each paint rather than stored, so a paint
        // uses the colour that holds at that moment.
        dessinerIcone(peintre, nom_, QRectF(0, 0, taille_, taille_), Reverie::encreDouce().resoudre(this));
    }

private:
    std::string nom_;
    double taille_;
};

} // namespace

/// The field's box: paper at 92 %, its outline following the field's focus; a press gives the field the keyboard.
class EncadreNouvelle::Boite : public QWidget
{
public:
    // Keeps a reference to the field, which must therefore exist before the box.
    explicit Boite(ChampLignes& champ) : champ_(champ)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        // Focus moves on the field, not on the box, so the box has to ask for its own repaint.
        // With `this` as context, the connection ends with the box.
        connect(&champ, &ChampLignes::focusChange, this, [this] { update(); });
    }

protected:
    void mousePressEvent(QMouseEvent* evenement) override
    {
        // Presses on the pencil arrive here too: `Icone` does not handle them, so Qt passes them
        // to its parent.
        if (evenement->button() == Qt::LeftButton) champ_.setFocus(Qt::MouseFocusReason);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        QPainterPath forme;
        forme.addRoundedRect(QRectF(rect()), rayonBoite, rayonBoite);
        peintre.fillPath(forme, Reverie::surface().opacite(opaciteFondBoite).resoudre(this));
        // The outline lies inside the edge: the shape inset by half its width.
        const Bord b = bord(champ_.hasFocus());
        const double demi = b.epaisseur / 2;
        QPainterPath contour;
        // A pen paints half its width on each side of the path. With focus, a width of 1.5 gives
        // an inset of 0.75 and a radius of 15.25, so the stroke's outer edge meets the box's edge
        // at its radius of 16.
        contour.addRoundedRect(QRectF(rect()).adjusted(demi, demi, -demi, -demi), rayonBoite - demi, rayonBoite - demi);
        peintre.strokePath(contour, QPen(Reverie::encre().opacite(b.opacite).resoudre(this), b.epaisseur));
    }

private:
    ChampLignes& champ_;
};

// Members are initialised in the order the class declares them: `champ_` comes before `boite_`,
// whose construction dereferences it.
EncadreNouvelle::EncadreNouvelle(Mascotte& mascotte, const ServicesPanneau& services, QString pastille,
                                 double tailleTitre, QSizeF tailleMascotte, QWidget* parent)
    : QWidget(parent), champ_(new ChampLignes(texte("Écris ta tâche ici, une phrase suffit"),
                                              RozuriruveUI::Theme::themeFont(15, 400), Reverie::encre())),
      pastille_(new RozuriruveUI::Texte(std::move(pastille))), boite_(new Boite(*champ_)),
      mascotte_(new EmplacementMascotte(mascotte, services, tailleMascotte))
{
    setAttribute(Qt::WA_TranslucentBackground);
    champ_->setAccessibleName(texte("Ta tâche"));
    connect(champ_, &ChampLignes::soumis, this, &EncadreNouvelle::valider);

    pastille_->setPolice(RozuriruveUI::Theme::themeFont(11, 400));
    pastille_->setCouleur(Reverie::encre());
    pastille_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* titres = new QVBoxLayout;
    titres->setSpacing(12);
    titres->addWidget(new RozuriruveReverie::PastilleCiel(pastille_), 0, Qt::AlignLeft);
    titres->addWidget(new TitreEncadre(texte("Sur quoi tu travailles ?"), tailleTitre));
    // Takes the spare height when the mascot is taller than the chip and title, which stay at the
    // top.
    titres->addStretch(1);
    auto* haut = new QHBoxLayout;
    haut->setSpacing(12);
    haut->addLayout(titres, 1);
    haut->addWidget(mascotte_, 0, Qt::AlignTop);

    // The layout is installed on the box, so the icon and the field added to it become the box's
    // children.
    auto* ligne = new QHBoxLayout(boite_);
    ligne->setContentsMargins(14, 13, 14, 13);
    ligne->setSpacing(10);
    ligne->addWidget(new Icone("pencil-square", tailleIcone), 0, Qt::AlignVCenter);
    ligne->addWidget(champ_, 1, Qt::AlignVCenter);

    auto* contenu = new QWidget;
    contenu->setAttribute(Qt::WA_TranslucentBackground);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(16);
    colonne->addLayout(haut);
    colonne->addWidget(boite_);

    encadre_ = new EncadreCiel(Ciels::seance(), contenu, 0, 28);
    // The card's own layout, distinct from the member `boite_`; without margins, the frame fills
    // the whole card.
    auto* boite = new QVBoxLayout(this);
    boite->setContentsMargins(0, 0, 0, 0);
    boite->addWidget(encadre_);
}

// The parameter hides the `texte` function above: the string is shown as given, with no lookup.
void EncadreNouvelle::setPastille(const QString& texte)
{
    pastille_->setTexte(texte);
}

} // namespace Zidedevovozez

#include "moc_EncadreNouvelle.cpp"
