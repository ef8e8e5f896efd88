/*
 * Turns the journal's current day into a column of widgets: the day card, the loose thoughts, then
 * the sessions. The constructor subscribes to the journal's two lists, and a change in either
 * leads to the same full rebuild, which replaces the whole content widget instead of patching it.
 * The widgets given out by the accessors therefore belong to the latest build, and a caller must
 * not keep them across a change of the journal.
 */
#include "Zidedevovozez/Panneau/JourneeVue.hpp"

#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Seance/Journal.hpp"
#include "Zidedevovozez/Panneau/Carte.hpp"
#include "Zidedevovozez/Panneau/CarteSeance.hpp"
#include "Zidedevovozez/Panneau/ChiffreReverie.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/Dates.hpp"
#include "Zidedevovozez/Panneau/LignePensee.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/PastilleTexte.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/TitreSection.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

constexpr double tailleTitre = 32;
constexpr double tailleChiffres = 28;
constexpr int espacementChiffres = 24;

} // namespace

TotauxJournee totauxJournee(const std::vector<Seance::Bilan>& seances, const std::vector<Seance::Pensee>& pensees)
{
    TotauxJournee totaux;
    totaux.seances = static_cast<int>(seances.size());
    // Starts from the loose thoughts, to which the loop adds those of each session: 2 loose ones
    // and two sessions with 3 and 1 make 6. With both lists empty, every total stays at 0.
    totaux.pensees = static_cast<int>(pensees.size());
    for (const Seance::Bilan& bilan : seances) {
        totaux.tempsConcentre += bilan.tempsConcentre;
        totaux.pensees += static_cast<int>(bilan.pensees.size());
        totaux.decrochages += bilan.decrochages;
    }
    return totaux;
}

JourneeVue::JourneeVue(const Seance::Journal& journal, QWidget* parent)
    : JourneeVue(journal, &Fondation::Instant::maintenant, parent)
{}

JourneeVue::JourneeVue(const Seance::Journal& journal, SourceDeDate dateDuSysteme, QWidget* parent)
    : QWidget(parent), journal_(journal), dateDuSysteme_(std::move(dateDuSysteme)), colonne_(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    colonne_->setContentsMargins(0, 0, 0, 0);
    colonne_->setSpacing(0);
    // Given more height than it needs (a scrolling area filled to its view), the tab keeps to the top.
    colonne_->addStretch(1);
    // Both callbacks ignore the list they receive: the rebuild reads the two lists from the
    // journal again, since the day card's total of thoughts mixes them.
    suivre(*this, journal_.changementSeancesDuJour(), [this](const std::vector<Seance::Bilan>&) { reconstruire(); });
    suivre(*this, journal_.changementPenseesHorsSeance(),
           [this](const std::vector<Seance::Pensee>&) { reconstruire(); });
    // The constructor builds the view itself, so that carteDuJour(), which dereferences its
    // pointer, has a card to return before the journal first changes.
    reconstruire();
}

void JourneeVue::reconstruire()
{
    ++constructions_;
    if (contenu_) {
        // deleteLater keeps the old content alive until the event loop runs again, so it is first
        // taken out of the layout and hidden; otherwise it could still be seen along with the new
        // one.
        colonne_->removeWidget(contenu_);
        contenu_->hide();
        contenu_->deleteLater();
    }
    // These vectors hold plain pointers to widgets inside the old content. They are emptied along
    // with it, so that the accessors do not return widgets about to be deleted.
    penseesHorsSeance_.clear();
    cartes_.clear();

    contenu_ = new QWidget;
    auto* pile = new QVBoxLayout(contenu_);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(espacement);

    const std::vector<Seance::Bilan>& seances = journal_.seancesDuJour();
    const std::vector<Seance::Pensee>& pensees = journal_.penseesHorsSeance();
    // The invitation depends on the sessions alone: a day with 3 loose thoughts and no session
    // still shows it, and the thoughts appear in their own card below.
    carteDuJour_ = construireCarteDuJour(totauxJournee(seances, pensees), seances.empty());
    pile->addWidget(carteDuJour_);

    if (!pensees.empty()) {
        pile->addWidget(TitreSection::encadre("Mises de côté"));
        auto* liste = new QWidget;
        auto* lignes = new QVBoxLayout(liste);
        lignes->setContentsMargins(0, 0, 0, 0);
        lignes->setSpacing(LignePensee::espacement);
        for (const Seance::Pensee& pensee : pensees) {
            penseesHorsSeance_.push_back(new LignePensee(versQt(pensee.texte)));
            lignes->addWidget(penseesHorsSeance_.back());
        }
        pile->addWidget(new Carte(liste, Carte::rayonParDefaut, Carte::paddingParDefaut));
    }
    if (!seances.empty()) {
        pile->addWidget(TitreSection::encadre("Séances"));
        // Walks the sessions backwards: recorded as A, B, C, they are shown as C, B, A. cartes_ is
        // filled in the same pass, so its order is the one on screen.
        for (auto bilan = seances.rbegin(); bilan != seances.rend(); ++bilan) {
            cartes_.push_back(new CarteSeance(*bilan));
            pile->addWidget(cartes_.back());
        }
    }
    // Index 0 places the content above the stretch added by the constructor. The content was
    // created without a parent; the layout makes it a child of this view, which then owns it.
    colonne_->insertWidget(0, contenu_);
}

QWidget* JourneeVue::construireCarteDuJour(const TotauxJournee& totaux, bool vide)
{
    auto* contenu = new QWidget;
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(22, 20, 18, 22);
    pile->setSpacing(espacement);

    // The text is kept as well as shown, so that texteDate() returns exactly what the chip was
    // given.
    texteDate_ = Dates::texteJour(Dates::dateLocale(dateDuSysteme_()));
    pile->addWidget(new PastilleTexte(texteDate_), 0, Qt::AlignLeft);

    if (vide) {
        pile->addWidget(new TitreEncadre(texteQt("Pas encore de séance"), tailleTitre));
        pile->addWidget(
            texteTheme(texteQt("Lance-en une dans l'onglet Séance : une phrase suffit."), 13, Reverie::encreDouce()));
    } else {
        auto* titre =
            new TitreEncadre(texteQt("%@ de concentration", {texteDuree(totaux.tempsConcentre)}), tailleTitre);
        auto* cadreTitre = new QHBoxLayout;
        // These 40 add to the pile's right margin of 18, so the title stops 58 short of the card
        // content's right edge. The row of figures below keeps only the 18, which is why the title
        // has a layout of its own.
        cadreTitre->setContentsMargins(0, 0, 40, 0);
        cadreTitre->addWidget(titre);
        pile->addLayout(cadreTitre);
        auto* chiffres = new QHBoxLayout;
        chiffres->setSpacing(espacementChiffres);
        // Each word is made from the very number it accompanies; a figure added here needs both
        // halves of its pair to use the same total.
        const std::pair<int, std::string> figures[] = {{totaux.seances, texteSeances(totaux.seances)},
                                                       {totaux.pensees, textePensees(totaux.pensees)},
                                                       {totaux.decrochages, texteDecrochages(totaux.decrochages)}};
        for (const auto& [nombre, mot] : figures)
            chiffres->addWidget(new ChiffreReverie(QString::number(nombre), versQt(mot), tailleChiffres), 0,
                                Qt::AlignTop);
        // Takes the width left over, so the figures stay packed at the left, 24 apart, instead of
        // spreading across the card.
        chiffres->addStretch(1);
        pile->addLayout(chiffres);
    }
    return new RozuriruveReverie::EncadreReverie(Ciels::journee(), contenu, 0, 28);
}

} // namespace Zidedevovozez

#include "moc_JourneeVue.cpp"
