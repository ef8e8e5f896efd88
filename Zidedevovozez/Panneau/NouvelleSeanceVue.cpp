/*
 * Lays out the card that starts a session: a task field, a false-start notice, the way of working,
 * the sounds and a start button. Choices are written to the preferences, and the texts are redrawn
 * from preference and coordinator changes, so edits made elsewhere show here too. Typing drives
 * suivreIntention, which restyles the button when the field turns empty or filled. The button and
 * an untaken Return go through appuyerCommencer, while the field's own validation calls commencer
 * directly; both paths lead to Orchestre::lancer, whose outcome is read from the session's state.
 */
#include "Zidedevovozez/Panneau/NouvelleSeanceVue.hpp"

#include "Fondation/Loc.hpp"
#include "Fondation/Texte.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/CarteReverie.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/ButtonRow.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/SegmentedRow.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Panneau/ChampLignes.hpp"
#include "Zidedevovozez/Panneau/EncadreNouvelle.hpp"
#include "Zidedevovozez/Panneau/LigneSonsRizaz.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/StyleAttenue.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>
#include <QKeyEvent>

namespace Zidedevovozez {

namespace Loc = Fondation::Loc;
namespace Reverie = RozuriruveReverie::Reverie;
using RozuriruveReverie::BoutonPilule;

namespace {

constexpr QSizeF tailleMascotte{76, 62};
constexpr double tailleTitre = 30;

/// A widget inset by 2 points on the left and the right.
QWidget* avecMarges(QWidget* contenu, QLayout* disposition = nullptr)
{
    // Made without a parent: the layout that later receives the box gives it one. Either argument
    // may be null, and a layout passed here hands its widgets to the box.
    auto* boite = new QWidget;
    boite->setAttribute(Qt::WA_TranslucentBackground);
    auto* colonne = new QVBoxLayout(boite);
    colonne->setContentsMargins(2, 0, 2, 0);
    colonne->setSpacing(8);
    if (contenu != nullptr) colonne->addWidget(contenu);
    if (disposition != nullptr) colonne->addLayout(disposition);
    return boite;
}

bool estSaut(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace

// Children are built first, then the subscriptions, then one call to each refresher, since those
// calls write to widgets that must exist by then. The body uses services_ because the parameter
// has been moved from.
NouvelleSeanceVue::NouvelleSeanceVue(bool prendreLeClavier, std::function<void()> changerSons, Orchestre& orchestre,
                                     Preferences& prefs, ServicesPanneau services, QWidget* parent)
    : QWidget(parent), prendreLeClavier_(prendreLeClavier), changerSons_(std::move(changerSons)), orchestre_(orchestre),
      prefs_(prefs), services_(std::move(services))
{
    setAttribute(Qt::WA_TranslucentBackground);
    encadre_ = new EncadreNouvelle(orchestre_.mascotte(), services_,
                                   versQt(texteJournee(orchestre_.seance().journal().seancesDuJour())), tailleTitre,
                                   tailleMascotte);
    connect(encadre_, &EncadreNouvelle::valider, this, [this] { commencer(); });
    connect(&encadre_->champ(), &QTextEdit::textChanged, this, [this] { suivreIntention(); });

    avis_ = legende();
    blocAvis_ = avecMarges(avis_);

    std::vector<RozuriruveUI::Choix> choix;
    for (Preferences::Facon f : {Preferences::Facon::pomodoro, Preferences::Facon::libre, Preferences::Facon::sansFin})
        choix.push_back({std::string(Fondation::texte(f)), versQt(titre(f))});
    facon_ = new RozuriruveUI::SegmentedRow(versQt(Loc::texte("Façon de travailler")), std::move(choix),
                                            std::string(Fondation::texte(prefs_.facon())), services_.environnement);
    // The row only stores its choice; the description follows when the preference's change reaches
    // montrerFacon. An identifier that names no case leaves the preference as it was.
    connect(facon_, &RozuriruveUI::SegmentedRow::selectionChanged, this, [this](const QString& id) {
        if (const auto f = Fondation::lireCas<Preferences::Facon>(id.toStdString())) prefs_.facon.affecter(*f);
    });
    description_ = legende();
    auto* bloc = new QVBoxLayout;
    bloc->setSpacing(8);
    bloc->addWidget(facon_);
    bloc->addWidget(description_);

    changer_ = new RozuriruveUI::StyledButton({versQt(Loc::texte("Changer")), {}, 16},
                                              std::make_shared<BoutonPilule>(false, 34), services_.environnement);
    connect(changer_, &QAbstractButton::clicked, this, [this] {
        if (changerSons_) changerSons_();
    });
    sons_ = new LigneSonsRizaz({}, changer_);
    auto* carteSons = new QWidget;
    auto* marges = new QVBoxLayout(carteSons);
    marges->setContentsMargins(10, 10, 10, 10);
    marges->addWidget(sons_);
    RozuriruveReverie::carteReverie(*carteSons, 18);

    commencer_ = new RozuriruveUI::StyledButton({versQt(Loc::texte("Commencer")), {}, 16}, BoutonPilule::pilulePleine(),
                                                services_.environnement);
    connect(commencer_, &QAbstractButton::clicked, this, [this] { appuyerCommencer(); });
    auto* rangee = new RozuriruveUI::ButtonRow({commencer_});

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(espacement);
    colonne->addWidget(encadre_);
    colonne->addWidget(blocAvis_);
    colonne->addWidget(avecMarges(nullptr, bloc));
    colonne->addWidget(carteSons);
    colonne->addWidget(rangee);

    // The notice's visibility and its text come from two separate values, so a change of either
    // redraws both.
    suivre(*this, orchestre_.changementFauxDepart(), [this](const bool&) { montrerFauxDepart(); });
    suivre(*this, orchestre_.changementPenseesDuFauxDepart(), [this](const int&) { montrerFauxDepart(); });
    suivre(*this, orchestre_.seance().journal().changementSeancesDuJour(),
           [this](const std::vector<Seance::Bilan>& seances) { encadre_->setPastille(versQt(texteJournee(seances))); });
    // These are the four numbers descriptionFacon reads; without these subscriptions the sentence
    // would keep old values after a change made elsewhere.
    for (const auto* minutes :
         {&prefs_.cycles, &prefs_.minutesTravail, &prefs_.minutesPauseCourte, &prefs_.minutesLibre})
        suivre(*this, minutes->changement(), [this](const std::int64_t&) { montrerFacon(); });
    suivre(*this, prefs_.facon.changement(), [this](const Preferences::Facon&) { montrerFacon(); });
    suivre(*this, prefs_.sonsActifs.changement(), [this](const std::vector<std::string>&) { montrerSons(); });

    montrerFauxDepart();
    montrerFacon();
    montrerSons();
    // intentionEstVide is true for an empty text, so vide_ starts false. With a blank field,
    // suivreIntention then sees a difference and gives the button its first style and hint instead
    // of returning early.
    vide_ = !intentionEstVide({});
    suivreIntention();
}

// True for no character at all or for blanks other than line breaks: three spaces are empty, a
// lone newline is not. commencer makes its own test, on the trimmed text.
bool NouvelleSeanceVue::intentionEstVide(const QString& intention)
{
    for (char32_t c : Fondation::Texte::versUtf32(intention.toStdString()))
        if (!Fondation::Texte::estBlancOuSaut(c) || estSaut(c)) return false;
    return true;
}

std::string NouvelleSeanceVue::descriptionFacon(const Preferences& prefs)
{
    // Without a default label, a compiler can warn about a case added later. Four cycles of 25
    // minutes with 5-minute breaks read "4 × 25 min, pauses de 5 min".
    switch (prefs.facon()) {
    case Preferences::Facon::pomodoro:
        return Loc::texte("%lld × %lld min, pauses de %lld min",
                          {prefs.cycles(), prefs.minutesTravail(), prefs.minutesPauseCourte()});
    case Preferences::Facon::libre:
        return Loc::texte("Une seule séance de %lld min", {prefs.minutesLibre()});
    case Preferences::Facon::sansFin:
        return Loc::texte("Tu t'arrêtes quand tu veux");
    }
    return {};
}

std::string NouvelleSeanceVue::texteFauxDepart(int pensees)
{
    // A count of zero or less falls through to the last text.
    if (pensees > 1)
        return Loc::texte("Faux départ : la séance ne compte pas. Tes pensées sont gardées dans Aujourd'hui.");
    if (pensees == 1)
        return Loc::texte("Faux départ : la séance ne compte pas. Ta pensée est gardée dans Aujourd'hui.");
    return Loc::texte("Faux départ : rien n'est gardé.");
}

QString NouvelleSeanceVue::intention() const
{
    return encadre_->champ().texte();
}

// Launches the trimmed text, or does nothing when trimming leaves none. Success is judged by
// whether a session exists after the launch.
void NouvelleSeanceVue::commencer()
{
    const std::string texte = Fondation::Texte::rogner(intention().toStdString());
    if (texte.empty()) return;
    // Copied before the launch, so that a refusal repeating the same message can be recognised
    // afterwards.
    const std::optional<std::string> avant = orchestre_.erreur();
    orchestre_.lancer(texte);
    if (!orchestre_.seance().etat().estAucuneSeance()) {
        encadre_->champ().setTexte({});
        return;
    }
    // Refused: the text stays for another try. A refusal like the last one leaves the coordinator's message as it
    // was, which tells its receivers nothing: the face shows it itself.
    if (orchestre_.erreur() && orchestre_.erreur() == avant && services_.signalerErreur)
        services_.signalerErreur(*orchestre_.erreur());
}

// An empty field gets the keyboard instead of a silent refusal, so the dimmed button still answers
// a press.
void NouvelleSeanceVue::appuyerCommencer()
{
    if (intentionEstVide(intention())) {
        encadre_->champ().setFocus(Qt::OtherFocusReason);
        return;
    }
    commencer();
}

void NouvelleSeanceVue::suivreIntention()
{
    const bool vide = intentionEstVide(intention());
    // A keystroke that keeps the field filled stops here, so the style and hint are rebuilt only
    // when emptiness changes.
    if (vide == vide_) return;
    vide_ = vide;
    // Only the look changes: the button is not disabled, which lets a press on it reach
    // appuyerCommencer.
    commencer_->setButtonStyle(vide ? std::make_shared<StyleAttenue>(BoutonPilule::pilulePleine(), opaciteVide)
                                    : BoutonPilule::pilulePleine());
    detailCommencer_ = versQt(Loc::texte(vide ? "Écris d'abord ta tâche dans le champ blanc." : "Lance la séance."));
    // A hint keeps its texts: the button gets a new one.
    delete bulleCommencer_;
    bulleCommencer_ = RozuriruveUI::hint(
        *commencer_,
        {versQt(Loc::texte("Commencer")), detailCommencer_, std::nullopt, Qt::AlignHCenter, RozuriruveUI::Edge::top},
        services_.bulles, services_.environnement.planificateur);
}

// The text is set even while the notice is hidden, so it is ready whichever of the two changes
// arrives first.
void NouvelleSeanceVue::montrerFauxDepart()
{
    avis_->setTexte(versQt(texteFauxDepart(orchestre_.penseesDuFauxDepart())));
    blocAvis_->setVisible(orchestre_.fauxDepart());
}

void NouvelleSeanceVue::montrerFacon()
{
    facon_->setSelection(std::string(Fondation::texte(prefs_.facon())));
    description_->setTexte(versQt(descriptionFacon(prefs_)));
}

void NouvelleSeanceVue::montrerSons()
{
    sons_->setTexte(versQt(resumeSons(prefs_.sonsActifs(), orchestre_.sons().sonsProposes())));
}

// Takes the keyboard on the first showing alone, so showing the widget again does not pull the
// focus from elsewhere. apparue_ is set even when the focus is not taken: a false start at the
// first showing rules it out for later ones.
void NouvelleSeanceVue::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    if (apparue_) return;
    apparue_ = true;
    if (prendreLeClavier_ && !orchestre_.fauxDepart()) encadre_->champ().setFocus(Qt::OtherFocusReason);
}

void NouvelleSeanceVue::keyPressEvent(QKeyEvent* evenement)
{
    // Return that no child took (the field takes its own): the default action.
    if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
        // Accepted so that the event stops here rather than going on to the parent widget.
        evenement->accept();
        appuyerCommencer();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

} // namespace Zidedevovozez

#include "moc_NouvelleSeanceVue.cpp"
