/*
 * Lays out a session's summary once, in the constructor, from the values of the Bilan; no method
 * updates it afterwards. The chip and title share the top row with the mascot, the three figures
 * form the bottom row, and an EncadreCiel wraps both. Widgets are created without a parent and get
 * one as their layouts are attached.
 */
#include "Zidedevovozez/Panneau/EncadreBilan.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/PastilleCiel.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Seance/Bilan.hpp"
#include "Zidedevovozez/Panneau/ChiffreReverie.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/EmplacementMascotte.hpp"
#include "Zidedevovozez/Panneau/EncadreCiel.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

namespace {

constexpr QSizeF tailleMascotte{72, 60};

} // namespace

EncadreBilan::EncadreBilan(const Seance::Bilan& bilan, Mascotte& mascotte, const ServicesPanneau& services,
                           double tailleTitre, QWidget* parent)
    : QWidget(parent),
      pastille_(new RozuriruveUI::Texte(versQt(Fondation::Loc::texte(
          bilan.aboutissement == Seance::Aboutissement::terminee ? "Séance terminée" : "Séance gardée")))),
      titre_(new TitreEncadre(versQt(bilan.intention), tailleTitre)),
      mascotte_(new EmplacementMascotte(mascotte, services, tailleMascotte))
{
    setAttribute(Qt::WA_TranslucentBackground);
    pastille_->setPolice(RozuriruveUI::Theme::themeFont(11, 400));
    pastille_->setCouleur(RozuriruveReverie::Reverie::encre());
    // Keeps the chip as wide as its text instead of letting it stretch across the row.
    pastille_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titre_->setLignesMax(3);

    auto* titres = new QVBoxLayout;
    titres->setSpacing(10);
    titres->addWidget(new RozuriruveReverie::PastilleCiel(pastille_), 0, Qt::AlignLeft);
    titres->addWidget(titre_);
    // Takes up the spare height when the mascot is taller than the texts, so the chip and title
    // stay together at the top.
    titres->addStretch(1);
    auto* haut = new QHBoxLayout;
    haut->setSpacing(12);
    // The titles take all the width the mascot leaves, which gives a long intention room before it
    // wraps.
    haut->addLayout(titres, 1);
    haut->addWidget(mascotte_, 0, Qt::AlignTop);

    const int pensees = static_cast<int>(bilan.pensees.size());
    // The order is the one chiffres() promises. Each count is passed twice, as the number and to
    // choose its caption: one thought shows "1" over "pensée". A count of zero still gets its
    // figure.
    chiffres_ = {
        new ChiffreReverie(versQt(texteDuree(bilan.tempsConcentre)), versQt(Fondation::Loc::texte("concentrée")),
                           tailleChiffres),
        new ChiffreReverie(QString::number(bilan.decrochages), versQt(texteDecrochages(bilan.decrochages)),
                           tailleChiffres),
        new ChiffreReverie(QString::number(pensees), versQt(texteCompte(pensees, "pensée", "pensées")), tailleChiffres),
    };
    auto* bas = new QHBoxLayout;
    bas->setSpacing(24);
    // Aligned at the top, the numbers stay level even if one caption wraps onto more lines.
    for (ChiffreReverie* chiffre : chiffres_)
        bas->addWidget(chiffre, 0, Qt::AlignTop);
    // Without this stretch the figures would spread over the full width instead of gathering at
    // the leading edge.
    bas->addStretch(1);

    auto* contenu = new QWidget;
    contenu->setAttribute(Qt::WA_TranslucentBackground);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(22, 20, 18, 22);
    colonne->setSpacing(14);
    // Joining the column, which already belongs to contenu, is what gives the widgets of both rows
    // their parent.
    colonne->addLayout(haut);
    colonne->addLayout(bas);

    auto* boite = new QVBoxLayout(this);
    boite->setContentsMargins(0, 0, 0, 0);
    // No minimum height (0) and a radius of 28; EncadreCiel gives contenu the full width of its
    // frame.
    boite->addWidget(new EncadreCiel(Ciels::seance(), contenu, 0, 28));
}

} // namespace Zidedevovozez

#include "moc_EncadreBilan.cpp"
