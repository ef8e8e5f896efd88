/*
 * Mirrors the session engine: the constructor lays out the fixed parts once, then rafraichir
 * copies a snapshot into them and has the command buttons rebuilt when their arrangement differs.
 * Refreshes come from the engine's change signal, from the active sounds preference and from a
 * timer that runs between showEvent and hideEvent. Clicks travel the other way, to the engine or
 * the orchestrator, without updating the labels themselves. What the user sees therefore changes
 * through a refresh, never directly from a click.
 */
#include "Zidedevovozez/Panneau/SeanceEnCoursVue.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/ButtonRow.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Seance/ErreurDeSeance.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Panneau/EncadreEnCours.hpp"
#include "Zidedevovozez/Panneau/LigneSonsRizaz.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

namespace Loc = Fondation::Loc;
namespace Reverie = RozuriruveReverie::Reverie;
using RozuriruveReverie::BoutonPilule;

namespace {

constexpr double tailleTitre = 30;
constexpr double tailleTemps = 54;
constexpr QSizeF tailleMascotte{112, 78};

/// Runs one of the engine's commands, dropping its refusal.
template <class Commande> void actionMoteur(Seance::MoteurDeSeance& moteur, Commande commande)
{
    // Only ErreurDeSeance is swallowed; another kind of exception still propagates to the caller.
    try {
        (moteur.*commande)();
    } catch (const Seance::ErreurDeSeance&) {
        // The next snapshot shows the state as it is.
    }
}

} // namespace

SeanceEnCoursVue::SeanceEnCoursVue(Orchestre& orchestre, Preferences& prefs, ServicesPanneau services, QWidget* parent)
    : QWidget(parent), orchestre_(orchestre), prefs_(prefs), services_(std::move(services))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const Seance::Instantane instantane = orchestre_.seance().instantane();
    carte_ =
        new EncadreEnCours(instantane, orchestre_.mascotte(), services_, tailleTitre, tailleTemps, tailleMascotte, 0);
    pensees_ = legende();
    // Keeps the thought count at its own size instead of letting the sounds line stretch it.
    pensees_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The sounds line is handed the count's label, yet rafraichir goes on setting that label's
    // text and visibility through pensees_.
    sons_ = new LigneSonsRizaz({}, pensees_);
    auto* ligneSons = new QWidget;
    auto* marges = new QVBoxLayout(ligneSons);
    marges->setContentsMargins(4, 0, 4, 0);
    marges->addWidget(sons_);

    avertissement_ = legende();
    avertissement_->setTexte(versQt(Loc::texte("Arrêter dans les 5 premières minutes ne compte pas.")));
    // The warning sits in a block of its own so that hiding the block removes its margins along
    // with the text.
    blocAvertissement_ = new QWidget;
    auto* margesAvertissement = new QVBoxLayout(blocAvertissement_);
    margesAvertissement->setContentsMargins(2, 0, 2, 0);
    margesAvertissement->addWidget(avertissement_);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);
    // These widgets were made without a parent and become children of this one as they join its
    // layout. Their order matters: construireCommandes inserts the buttons at index 2, which is
    // right after the card (0) and the sounds line (1) and before the warning.
    colonne->addWidget(carte_);
    colonne->addWidget(ligneSons);
    colonne->addWidget(blocAvertissement_);

    suivre(*this, orchestre_.seance().changementSeance(), [this](const auto&) { rafraichir(); });
    suivre(*this, prefs_.sonsActifs.changement(), [this](const std::vector<std::string>&) { rafraichir(); });
    // Fills the texts and builds the first set of buttons, which do not exist until this call.
    rafraichir();
}

SeanceEnCoursVue::~SeanceEnCoursVue()
{
    // The repeated callback captures this, so it has to stop before the object goes away.
    minuterie_.annuler();
}

void SeanceEnCoursVue::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    // Hidden (the main window closed while the companion shows the session), the face went stale: shown again, it
    // catches up at once and then follows the engine every second.
    if (minuterie_.estValide()) return;
    // Refreshing before the timer starts avoids showing stale content for the first period, since
    // repeter is only asked for a call every second.
    rafraichir();
    minuterie_ = services_.environnement.planificateur.repeter(periode, [this] { rafraichir(); });
}

void SeanceEnCoursVue::hideEvent(QHideEvent* evenement)
{
    QWidget::hideEvent(evenement);
    // Ends the refreshes while hidden; showEvent starts a new task when the view comes back.
    minuterie_.annuler();
}

SeanceEnCoursVue::Disposition SeanceEnCoursVue::disposition(const Seance::Instantane& i,
                                                            const std::optional<Seance::ModeDeSeance>& mode)
{
    const Seance::Etat& etat = i.etat;
    // Cycle 2 of 4 with exactly 0 left gives 2 < 4, so the pause is due; in cycle 4 of 4 it is
    // not, and the ordinary pause button stays. Without a planned number of cycles, each work
    // phase that runs out makes a pause due. An absent remaining time or an absent mode never
    // does.
    const bool pauseDue = etat.estTravail() && i.tempsRestant && *i.tempsRestant == 0 && mode && mode->estPomodoro() &&
                          (!i.cyclesPrevus || i.cycle < *i.cyclesPrevus);
    // Has to come before the plain work test below, because a due pause is also a work state and
    // would otherwise show "Pause".
    if (pauseDue) return Disposition::pauseDue;
    // A suspended session and a running break share one arrangement, since basculerPause calls
    // reprendre for both.
    if (etat.estSuspendue() || etat.estPause()) return Disposition::reprendre;
    if (etat.estTravail()) return Disposition::pause;
    return Disposition::sansBascule;
}

bool SeanceEnCoursVue::avertissementVisible(const Seance::Instantane& i)
{
    // The limit is strict: 299 s of work still shows the warning, 300 s hides it.
    return i.etat.estTravail() && i.tempsDeTravail < seuilAvertissement;
}

void SeanceEnCoursVue::rafraichir()
{
    // One snapshot feeds the card, the thought count, the warning and the arrangement, so that
    // they agree with each other within a refresh.
    const Seance::Instantane i = orchestre_.seance().instantane();
    carte_->setInstantane(i);
    sons_->setTexte(versQt(resumeSons(prefs_.sonsActifs(), orchestre_.sons().sonsProposes())));
    pensees_->setTexte(texteQt("%lld pensées de côté", {i.nombreDePensees}));
    // The text is set even for zero thoughts, then hidden; the line appears from the first thought
    // on.
    pensees_->setVisible(i.nombreDePensees >= 1);
    blocAvertissement_->setVisible(avertissementVisible(i));
    const Disposition d = disposition(i, orchestre_.seance().mode());
    // An empty optional differs from every arrangement, so the first refresh always builds the
    // buttons. Later ones keep them while the arrangement holds, which spares replacing a button
    // under the pointer every second.
    if (dispositionConnue_ != d) construireCommandes(d);
}

void SeanceEnCoursVue::basculerPause()
{
    Seance::MoteurDeSeance& moteur = orchestre_.seance();
    // The session may have moved on since the last refresh, so the state is read again here. If it
    // is neither suspended, on a break nor at work, no command is sent.
    const Seance::Etat etat = moteur.etat();
    if (etat.estSuspendue() || etat.estPause())
        actionMoteur(moteur, &Seance::MoteurDeSeance::reprendre);
    else if (etat.estTravail())
        actionMoteur(moteur, &Seance::MoteurDeSeance::suspendre);
}

RozuriruveUI::StyledButton* SeanceEnCoursVue::boutonPense(bool plein, const char* titre)
{
    // titre is a key for Loc::texte, so the label shown, which bouton compares against, is the
    // translated text.
    return new RozuriruveUI::StyledButton({versQt(Loc::texte(titre)), {}, 16},
                                          plein ? BoutonPilule::pilulePleine() : BoutonPilule::piluleContour(),
                                          services_.environnement);
}

void SeanceEnCoursVue::construireCommandes(Disposition d)
{
    // Two fields hold the arrangement because disposition_ starts as sansBascule and could not
    // tell "not built yet" from a real session without a toggle.
    dispositionConnue_ = d;
    disposition_ = d;
    // The old buttons may be the one whose click led here: they go at the next turn of the event loop.
    if (commandes_ != nullptr) {
        // Deletion comes later, so the old row is hidden first; a hidden widget takes no room in
        // the layout beside its replacement.
        commandes_->hide();
        commandes_->deleteLater();
    }
    // These pointers belong to the row being discarded and would dangle once it is deleted.
    rangees_.clear();
    Seance::MoteurDeSeance& moteur = orchestre_.seance();

    auto* pensee =
        new RozuriruveUI::StyledButton({versQt(Loc::texte("Pensée")), RozuriruveUI::Theme::icon("lightbulb"), 16},
                                       BoutonPilule::piluleContour(), services_.environnement);
    // The notebook service may be unset, in which case the click does nothing.
    connect(pensee, &QAbstractButton::clicked, this, [this] {
        if (services_.ouvrirCarnet) services_.ouvrirCarnet();
    });
    RozuriruveUI::hint(*pensee,
                       {versQt(Loc::texte("Noter une pensée")),
                        versQt(Loc::texte("Range une idée qui te traverse, sans quitter ton travail.")),
                        QString::fromUtf8(raccourciCarnet.data(), static_cast<int>(raccourciCarnet.size())),
                        Qt::AlignHCenter, RozuriruveUI::Edge::top},
                       services_.bulles, services_.environnement.planificateur);
    auto* terminer = boutonPense(false, "Terminer");
    // Ending goes through the orchestrator, whereas the pause commands go straight to the engine.
    connect(terminer, &QAbstractButton::clicked, this, [this] { orchestre_.terminer(); });

    commandes_ = new QWidget;
    auto* colonne = new QVBoxLayout(commandes_);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    // Four buttons on two rows: the choice about the pause comes first, with only "Prendre la
    // pause" drawn filled.
    if (d == Disposition::pauseDue) {
        auto* prendre = boutonPense(true, "Prendre la pause");
        // The lambda refers to the engine itself, not to a local copy, so it stays usable after
        // this method returns for as long as the engine lives.
        connect(prendre, &QAbstractButton::clicked, this,
                [&moteur] { actionMoteur(moteur, &Seance::MoteurDeSeance::commencerPause); });
        auto* enchainer = boutonPense(false, "Enchaîner");
        connect(enchainer, &QAbstractButton::clicked, this,
                [&moteur] { actionMoteur(moteur, &Seance::MoteurDeSeance::sauterPause); });
        colonne->addWidget(new RozuriruveUI::ButtonRow({prendre, enchainer}));
        colonne->addWidget(new RozuriruveUI::ButtonRow({pensee, terminer}));
        rangees_ = {{prendre, enchainer}, {pensee, terminer}};
    } else {
        auto* rangee = new RozuriruveUI::ButtonRow;
        std::vector<RozuriruveUI::StyledButton*> boutons;
        // Without a toggle the row holds just "Pensée" and "Terminer".
        if (d != Disposition::sansBascule) {
            auto* bascule = boutonPense(true, d == Disposition::reprendre ? "Reprendre" : "Pause");
            connect(bascule, &QAbstractButton::clicked, this, [this] { basculerPause(); });
            boutons.push_back(bascule);
        }
        boutons.push_back(pensee);
        boutons.push_back(terminer);
        for (auto* bouton : boutons)
            rangee->addButton(bouton);
        colonne->addWidget(rangee);
        rangees_ = {boutons};
    }
    // Between the sounds line and the warning.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, commandes_);
    // Shown now rather than at the layout's next turn, so that the face's height counts it at once.
    commandes_->show();
}

RozuriruveUI::StyledButton* SeanceEnCoursVue::bouton(const QString& titre) const
{
    // Searches in display order, so the first match wins if two labels are equal. Titles are
    // compared exactly, as displayed.
    for (const auto& rangee : rangees_)
        for (auto* bouton : rangee)
            if (bouton->label().title == titre) return bouton;
    return nullptr;
}

} // namespace Zidedevovozez

#include "moc_SeanceEnCoursVue.cpp"
