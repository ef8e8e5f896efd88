/*
 * Lays out the end of a session from top to bottom out of a summary, then closes that summary
 * through the coordinator. The constructor makes the summary card, a card of thoughts only when
 * there are some, then the question and the two buttons. Return in the field and both buttons all
 * end in `fermerBilan`, and differ only in the text they pass. The view keeps no record of having
 * been closed.
 */
#include "Zidedevovozez/Panneau/FinDeSeanceVue.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/ButtonRow.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Seance/Bilan.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Panneau/Carte.hpp"
#include "Zidedevovozez/Panneau/ChampLignes.hpp"
#include "Zidedevovozez/Panneau/Couleurs.hpp"
#include "Zidedevovozez/Panneau/EncadreBilan.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/PastilleIcone.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>
#include <algorithm>

namespace Zidedevovozez {

namespace Loc = Fondation::Loc;
namespace Reverie = RozuriruveReverie::Reverie;
using RozuriruveReverie::BoutonPilule;

namespace {

constexpr double tailleTitre = 30;

/// A card's question or title: Instrument Sans 14, weight 600, ink.
RozuriruveUI::Texte* titreDeCarte(const char* cle)
{
    auto* texte = new RozuriruveUI::Texte(versQt(Loc::texte(cle)));
    texte->setPolice(RozuriruveReverie::ReveriePolices::sans(14, 600));
    texte->setCouleur(Reverie::encre());
    return texte;
}

/// A vertical stack 8 points apart, on the card frame.
std::pair<Carte*, QVBoxLayout*> nouvelleCarte()
{
    auto* contenu = new QWidget;
    contenu->setAttribute(Qt::WA_TranslucentBackground);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    // The card is made around a content that is still empty; the caller adds its rows afterwards
    // through the returned layout.
    return {new Carte(contenu, Carte::rayonParDefaut, Carte::paddingParDefaut), colonne};
}

} // namespace

FinDeSeanceVue::FinDeSeanceVue(const Seance::Bilan& bilan, Orchestre& orchestre, ServicesPanneau services,
                               QWidget* parent)
    : QWidget(parent), orchestre_(orchestre), services_(std::move(services))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Uses the member `services_`, because the parameter `services` was moved from in the
    // initialiser list.
    carte_ = new EncadreBilan(bilan, orchestre_.mascotte(), services_, tailleTitre);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);
    colonne->addWidget(carte_);

    const int nombre = static_cast<int>(bilan.pensees.size());
    // Without thoughts the whole card is skipped: `cartePensees_` and `reste_` stay null and
    // `lignes_` stays empty, as the accessors promise.
    if (nombre > 0) {
        auto [cadre, pensees] = nouvelleCarte();
        pensees->addWidget(titreDeCarte("Mises de côté pendant la séance"));
        for (int i = 0; i < lignesDePensees(nombre); ++i) {
            auto* texte = new RozuriruveUI::Texte(versQt(bilan.pensees[static_cast<std::size_t>(i)].texte));
            texte->setPolice(RozuriruveUI::Theme::themeFont(13, 400));
            texte->setCouleur(Reverie::encre());
            auto* ligne = new QHBoxLayout;
            ligne->setSpacing(8);
            ligne->addWidget(new PastilleIcone("lightbulb", Couleurs::pensee(), 24), 0, Qt::AlignVCenter);
            ligne->addWidget(texte, 1, Qt::AlignVCenter);
            pensees->addLayout(ligne);
            // Added in the same order as the rows, so an index here is also the thought's index in
            // the summary.
            lignes_.push_back(texte);
        }
        // With 8 thoughts, five rows are shown and this line counts 8 − 5 = 3; with exactly five
        // there is no line.
        if (nombre > penseesMontrees) {
            reste_ = legende(texteQt("et %lld autres, dans Aujourd'hui", {nombre - penseesMontrees}));
            pensees->addWidget(reste_);
        }
        cartePensees_ = cadre;
        colonne->addWidget(cadre);
    }

    auto [cadreReponse, question] = nouvelleCarte();
    question->addWidget(titreDeCarte("Qu'as-tu fait ?"));
    reponse_ = new ChampLignes(versQt(Loc::texte("Une ligne pour toi, demain")),
                               RozuriruveUI::Theme::themeFont(13, 400), Reverie::encre());
    reponse_->setAccessibleName(versQt(Loc::texte("Qu'as-tu fait ?")));
    // Return takes the same path as the "Enregistrer" button, so a change to `enregistrer` affects
    // both.
    connect(reponse_, &ChampLignes::soumis, this, [this] { enregistrer(); });
    question->addWidget(reponse_);
    colonne->addWidget(cadreReponse);

    // Both buttons read the environment from the member too, for the same reason as the summary
    // card.
    enregistrer_ = new RozuriruveUI::StyledButton({versQt(Loc::texte("Enregistrer")), {}, 16},
                                                  BoutonPilule::pilulePleine(), services_.environnement);
    passer_ = new RozuriruveUI::StyledButton({versQt(Loc::texte("Passer")), {}, 16}, BoutonPilule::piluleContour(),
                                             services_.environnement);
    connect(enregistrer_, &QAbstractButton::clicked, this, [this] { enregistrer(); });
    connect(passer_, &QAbstractButton::clicked, this, [this] { passer(); });
    colonne->addWidget(new RozuriruveUI::ButtonRow({enregistrer_, passer_}));
}

// Gives 3 for 3 thoughts and 5 for 8; a negative count gives 0. The constructor's loop relies on
// the result never exceeding `nombre`, since it indexes the thoughts with it.
int FinDeSeanceVue::lignesDePensees(int nombre)
{
    return std::clamp(nombre, 0, penseesMontrees);
}

// The line is sent as typed, without a check here: an empty field makes the same call as `passer`.
void FinDeSeanceVue::enregistrer()
{
    orchestre_.fermerBilan(reponse_->texte().toStdString());
}

// The field is not read, so a line already typed is dropped.
void FinDeSeanceVue::passer()
{
    orchestre_.fermerBilan("");
}

} // namespace Zidedevovozez

#include "moc_FinDeSeanceVue.cpp"
