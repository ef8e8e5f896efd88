// The gallery's plates for buttons, fields, notices, tab bars, the mascot bubble and the skies.

#include "Atelier.hpp"
#include "Plateforme/Apparence.hpp"
#include "RozuriruveReverie/BarreOngletsReverie.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/CarteReverie.hpp"
#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveReverie/FondCiel.hpp"
#include "RozuriruveReverie/PastilleCiel.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/ButtonRow.hpp"
#include "RozuriruveUI/CommitField.hpp"
#include "RozuriruveUI/FieldChrome.hpp"
#include "RozuriruveUI/HintBubble.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/IconButtonStyle.hpp"
#include "RozuriruveUI/NoticeToast.hpp"
#include "RozuriruveUI/PillButtonStyle.hpp"
#include "RozuriruveUI/PillTabBar.hpp"
#include "RozuriruveUI/ScrollIndicatorStyle.hpp"
#include "RozuriruveUI/SegmentedRow.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "RozuriruveUI/TileButtonStyle.hpp"
#include "RozuriruveUI/ToolToggleStyle.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QEnterEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <deque>

using namespace RozuriruveUI;
using RozuriruveReverie::BarreOngletsReverie;
using RozuriruveReverie::BoutonPilule;
using RozuriruveReverie::Ciel;
namespace Reverie = RozuriruveReverie::Reverie;
namespace ReveriePolices = RozuriruveReverie::ReveriePolices;

namespace Galerie {

namespace {

// Builds the plates for buttons, fields, scroll areas, notices, tab bars, mascots and skies, each
// function filling a layout with sample widgets and handing it to planche(), which returns an
// unparented widget that the caller owns. Button states are forced while the plate is built.
// Keyboard focus and the mascots' moods wait for zero-delay timers, and scroll positions for the
// bar's range, so a plate must pass through the event loop before its picture is taken. Most
// widgets run on the clocks of atelier(). The notice queues and the mascots' own clocks are
// static, because they must outlive the plates that use them.
enum class Etat
{
    // The order is a rule: boutons() casts a column index from 0 to 3 straight to this type, so
    // moving a name here without moving its caption there would put the wrong heading over a
    // state.
    repos,
    survol,
    appui,
    inactif
};

/// Puts a button in a state as the pointer would.
void mettre(QAbstractButton& bouton, Etat etat)
{
    // The button has not been laid out yet, so its middle is taken from its size hint: a hint of
    // 120 × 40 gives the point (60, 20).
    const QPointF centre = QRectF(QPointF(0, 0), QSizeF(bouton.sizeHint())).center();
    switch (etat) {
    // Nothing to send: a button that has just been built is already at rest.
    case Etat::repos:
        break;
    case Etat::survol: {
        // sendEvent() delivers at once and does not take the event over, so an event on the stack
        // is enough and no real pointer has to move.
        QEnterEvent entree(centre, centre, centre);
        QApplication::sendEvent(&bouton, &entree);
        break;
    }
    case Etat::appui: {
        // By default a QAbstractButton accepts a press only inside its own rectangle. Taking the
        // hint size first makes `centre` the middle of that rectangle, whatever size the widget
        // had before any layout.
        bouton.resize(bouton.sizeHint());
        QMouseEvent appui(QEvent::MouseButtonPress, centre, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // No release follows, so the button is still held down when the picture is taken.
        QApplication::sendEvent(&bouton, &appui);
        break;
    }
    case Etat::inactif:
        bouton.setEnabled(false);
        break;
    }
}

/// The application's sky for its cards.
Ciel cielDesCartes()
{
    // ciels() uses this sky for both backgrounds and for the frame, so they can be compared. The
    // first three values are also written out in bulles() for the three-colour mascot, and have to
    // be changed there too if the plates should match.
    return Ciel({0xD6E4F7, 0xE5E0F7, 0xF7E3D9}, 0x7FA6E8, 0xF0A07E, 0xBCD1F2, 0x34466A);
}

/// A small surface of a colour around one widget.
QWidget* sur(QWidget* contenu, Color couleur)
{
    auto* fond = new QWidget;
    Theme::themeCard(*fond, couleur, 8);
    // The layout makes `contenu` a child of `fond`, so deleting the surface deletes its widget.
    // The margins add 20 points across and 16 down: a content of 100 × 30 asks for a surface of
    // 120 × 46.
    auto* boite = new QHBoxLayout(fond);
    boite->setContentsMargins(10, 8, 10, 8);
    boite->addWidget(contenu);
    return fond;
}

} // namespace

QWidget* boutons()
{
    // Row 0 holds the state captions and column 0 the style names, so the buttons start at row 1,
    // column 1. The grid has no parent yet: its widgets get one when planche() adds it to the
    // plate.
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(22);
    grille->setVerticalSpacing(12);
    const char* colonnes[] = {"au repos", "survolé", "appuyé", "désactivé"};
    for (int c = 0; c < 4; ++c)
        grille->addWidget(legende(colonnes[c]), 0, c + 1);

    struct Ligne
    {
        const char* nom;
        // A factory rather than a button, because a widget can sit in only one place and each row
        // needs four of them, one per state.
        std::function<StyledButton*()> fabriquer;
        // True for the styles meant for a pastel ground: their buttons are set on a cream card
        // instead of directly on the plate.
        bool pastel;
    };
    auto avec = [](ButtonLabel label, std::shared_ptr<const ButtonStyle> style, ButtonRole role = ButtonRole::none,
                   bool cochable = false) {
        // Captures by copy, because the factory is stored in `lignes` and called after this call
        // has returned. References to the parameters would dangle by then.
        return [=] {
            auto* b = new StyledButton(label, style, atelier().environnement());
            b->setRole(role);
            if (cochable) {
                // Must come before setChecked(), which a button that is not checkable ignores.
                // Only the "tool (allumé)" row asks for it, and its four states are therefore
                // shown on a button that is switched on.
                b->setCheckable(true);
                b->setChecked(true);
            }
            return b;
        };
    };
    const ButtonLabel commencer{"Commencer", {}};
    const ButtonLabel avecIcone{"Lancer", Image::flex("play")};
    const ButtonLabel icone{"Modifier", Image::flex("pencil-square")};
    // Only factories are stored here; no button exists until the loop below calls them. Twenty
    // rows of four states make 80 buttons.
    const std::vector<Ligne> lignes = {
        {"pill", avec(commencer, PillButtonStyle::pill()), false},
        {"pill, icône", avec(avecIcone, PillButtonStyle::pill()), false},
        {"pillLarge", avec(commencer, PillButtonStyle::pillLarge()), false},
        {"pillSoft", avec({"Plus tard", {}}, PillButtonStyle::pillSoft()), false},
        {"pillSoft destructif", avec({"Effacer", {}}, PillButtonStyle::pillSoft(), ButtonRole::destructive), false},
        {"pillGhost", avec({"Annuler", {}}, PillButtonStyle::pillGhost()), false},
        {"pillGhost destructif", avec({"Effacer", {}}, PillButtonStyle::pillGhost(), ButtonRole::destructive), false},
        {"pill destructif", avec({"Effacer", {}}, PillButtonStyle::pill(), ButtonRole::destructive), false},
        {"pillOnPastel", avec(commencer, PillButtonStyle::pillOnPastel()), true},
        {"pillGhostOnPastel", avec({"Annuler", {}}, PillButtonStyle::pillGhostOnPastel()), true},
        {"tile", avec({"Une tuile", {}}, TileButtonStyle::tile()), false},
        {"icon", avec(icone, IconButtonStyle::icon()), false},
        {"iconMuted", avec(icone, IconButtonStyle::iconMuted()), false},
        {"iconDanger", avec({"Retirer", Image::flex("trash")}, IconButtonStyle::iconDanger()), false},
        {"tool (éteint)", avec({"Idée", Image::flex("lightbulb")}, ToolToggleStyle::tool()), false},
        {"tool (allumé)", avec({"Idée", Image::flex("lightbulb")}, ToolToggleStyle::tool(), ButtonRole::none, true),
         false},
        {"BoutonPilule plein", avec(commencer, BoutonPilule::pilulePleine()), false},
        {"BoutonPilule contour", avec({"Plus tard", {}}, BoutonPilule::piluleContour()), false},
        {"contour destructif", avec({"Effacer", {}}, BoutonPilule::piluleContour(), ButtonRole::destructive), false},
        {"contour, 34 points", avec({"Ouvrir", {}}, std::make_shared<const BoutonPilule>(false, 34)), false},
    };
    // Row 0 is taken by the captions, so the twenty styles fill rows 1 to 20.
    int rang = 1;
    for (const Ligne& ligne : lignes) {
        grille->addWidget(legende(QString::fromUtf8(ligne.nom)), rang, 0);
        for (int c = 0; c < 4; ++c) {
            StyledButton* b = ligne.fabriquer();
            // Column 0 gives `repos`, 1 `survol`, 2 `appui` and 3 `inactif`, the same order as
            // `colonnes`. The state is set before the button joins the grid, which works because
            // the events go straight to the widget.
            mettre(*b, static_cast<Etat>(c));
            QWidget* cellule = ligne.pastel ? sur(b, Color::creamCard()) : b;
            // The left alignment below keeps a cell at its own preferred width instead of
            // stretching it over the column, so a style that fills its width needs a minimum to
            // show it. On a pastel row the 130 points belong to the card, whose margins leave 110
            // for the button.
            if (b->buttonStyle().fillsWidth()) cellule->setMinimumWidth(130);
            grille->addWidget(cellule, rang, c + 1, Qt::AlignLeft | Qt::AlignVCenter);
        }
        ++rang;
    }
    return planche("Boutons : styles, rôles et états", grille);
}

QWidget* champs()
{
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(14);
    // The fields need a callback for their text, and the gallery has nothing to do with it.
    auto rien = [](const QString&) {};
    CommitField::Options invite;
    // The prompt goes with an empty text, so this field shows the prompt where the next one shows
    // a value.
    invite.prompt = "Sur quoi tu travailles ?";
    auto* vide = new CommitField("Intention", "", invite, rien, atelier().environnement());
    colonne->addWidget(vide);
    auto* rempli = new CommitField("Intention", "Relire le chapitre 3", {}, rien, atelier().environnement());
    colonne->addWidget(rempli);
    auto* actif = new CommitField("Avec le focus", "Écrire le plan", {}, rien, atelier().environnement());
    colonne->addWidget(actif);
    CommitField::Options multiligne;
    multiligne.axis = CommitField::Axis::vertical;
    // The text covers both ways of reaching a new line: two explicit breaks, then a last sentence
    // long enough to wrap by itself.
    colonne->addWidget(new CommitField("Ce que j'ai fait",
                                       "Trois lignes de notes.\nLa deuxième ligne,\net une troisième qui est un peu "
                                       "plus longue pour passer à la ligne toute seule.",
                                       multiligne, rien, atelier().environnement()));
    colonne->addWidget(legende("Le champ « Avec le focus » a le clavier : bord de l'accent, 1,5 point."));
    // The focus goes to the editor once the plate is shown.
    QTimer::singleShot(0, &actif->editor(), [editeur = &actif->editor()] { editeur->setFocus(Qt::OtherFocusReason); });

    const std::vector<Choix> facons = {{"pomodoro", "Pomodoro"}, {"minuteur", "Minuteur"}, {"libre", "Libre"}};
    // The same choices and selection are given 360 points, then 180, so the two rows differ only
    // by the room they have. "minuteur" has to be one of the identifiers in `facons`.
    auto* large = new SegmentedRow("Façon de travailler", facons, "minuteur", atelier().environnement());
    large->setFixedWidth(360);
    colonne->addWidget(large);
    auto* etroit = new SegmentedRow("Façon de travailler (étroit)", facons, "minuteur", atelier().environnement());
    etroit->setFixedWidth(180);
    colonne->addWidget(etroit);

    // Builds a new row with new buttons at each call, because the 400-point and the 200-point
    // samples cannot share widgets.
    auto rangee = [] {
        auto* r = new ButtonRow;
        r->addButton(new StyledButton({"Commencer", {}}, PillButtonStyle::pill(), atelier().environnement()));
        r->addButton(new StyledButton({"Plus tard", {}}, PillButtonStyle::pillSoft(), atelier().environnement()));
        r->addButton(new StyledButton({"Annuler", {}}, PillButtonStyle::pillGhost(), atelier().environnement()));
        return r;
    };
    auto* ligne = rangee();
    ligne->setFixedWidth(400);
    colonne->addWidget(legende("ButtonRow sur 400 points, puis sur 200 points"));
    colonne->addWidget(ligne);
    auto* pile = rangee();
    pile->setFixedWidth(200);
    colonne->addWidget(pile);
    return planche("Champs, choix et rangées de boutons", colonne);
}

QWidget* defilement()
{
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(22);
    struct Cas
    {
        const char* titre;
        // Position as a fraction of the scroll range: 0 is the top, 0.5 the middle, 1 the bottom.
        double part;
        bool survol;
    };
    for (const Cas& c :
         {Cas{"en haut, au repos", 0, false}, Cas{"au milieu", 0.5, false}, Cas{"en bas, sous le pointeur", 1, true}}) {
        auto* zone = new QScrollArea;
        zone->setFrameShape(QFrame::NoFrame);
        zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The content follows the width of the viewport and keeps the height it needs, so only the
        // vertical direction scrolls.
        zone->setWidgetResizable(true);
        zone->viewport()->setAutoFillBackground(false);
        auto* contenu = new QWidget;
        auto* lignes = new QVBoxLayout(contenu);
        lignes->setContentsMargins(0, 0, 0, 0);
        // Twelve cards are enough to overflow the 240-point area: their vertical margins alone
        // take 12 × 16 = 192 points, before any text. With too few, the range would be empty and
        // the three positions would look the same.
        for (int i = 1; i <= 12; ++i)
            lignes->addWidget(
                sur(texte(QString("Ligne %1, sous l'indicateur").arg(i), Theme::themeFont(13, 400)), Color::surface()));
        zone->setWidget(contenu);
        // Has to follow setWidget(), which turns the background filling of the widget on.
        contenu->setAutoFillBackground(false);
        ScrollIndicatorStyle::install(*zone);
        zone->setFixedSize(220, 240);
        QScrollBar* barre = zone->verticalScrollBar();
        // The range is known once the content is laid out.
        QObject::connect(barre, &QScrollBar::rangeChanged, barre, [barre, part = c.part](int min, int max) {
            // Runs at each change of range, so the fraction still holds when the plate is measured
            // and resized again. For a range of 0 to 300, a `part` of 0.5 gives 150. `part` is
            // copied into the lambda because `c` is gone once the loop ends.
            barre->setValue(min + static_cast<int>(std::lround((max - min) * part)));
        });
        // As Qt marks a widget that the pointer is over.
        if (c.survol) barre->setAttribute(Qt::WA_UnderMouse);
        auto* colonne = new QVBoxLayout;
        colonne->setSpacing(8);
        colonne->addWidget(legende(c.titre));
        colonne->addWidget(zone);
        rangee->addLayout(colonne);
    }
    rangee->addStretch();
    return planche("Indicateur de défilement", rangee);
}

QWidget* notices()
{
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(0);
    // Each toast has a queue of its own, so that the three kinds show side by side.
    static std::deque<Notices> files;
    struct Cas
    {
        Notice notice;
        const char* legende;
    };
    const Cas cas[] = {
        {Notice(Notice::Kind::success, "Séance enregistrée", "Ajoutée au journal du jour.",
                std::filesystem::path("/tmp/journal.json")),
         "Succès, avec détail et fichier"},
        {Notice(Notice::Kind::error, "Le son n'a pas pu démarrer.",
                "Aucune sortie audio n'est disponible sur cette machine pour le moment."),
         "Erreur, avec détail"},
        {Notice(Notice::Kind::info, "Rizaz activé"), "Information, titre seul"},
    };
    for (const Cas& c : cas) {
        // A deque keeps references to its elements valid when it grows at the end; a vector could
        // move the earlier queues away from their toasts. The plate is built once light and once
        // dark, so six queues exist by the end of the run.
        Notices& file = files.emplace_back();
        // Posted before the toast is built, so the toast finds its notice already in the queue.
        file.post(c.notice);
        colonne->addWidget(legende(c.legende));
        // The last argument receives a file path and ignores it: the gallery opens nothing, even
        // for the notice that carries a path.
        auto* toast = new NoticeToast({file, servicesBulle(atelier()), [](const std::filesystem::path&) {}});
        colonne->addWidget(toast, 0, Qt::AlignLeft);
    }
    return planche("Notices", colonne);
}

QWidget* onglets()
{
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(12);
    // The first field of each tab is its identifier, and the selections passed to the bars below
    // are compared with it by eye here: "sons" and "seance" are in the list, "ailleurs"
    // deliberately is not.
    const std::vector<Tab> tabs = {
        {"seance", "hourglass", "Séance", QString("La séance en cours ou la prochaine.")},
        {"journee", "pencil-square", "Aujourd'hui", QString("Les séances et les pensées du jour.")},
        {"sons", "music-note-circle", "Sons", QString("Les bruits et ambiances qui t'accompagnent.")},
        {"reglages", "cog", "Réglages", QString("Durées, apps qui te détournent, notifications.")},
    };
    colonne->addWidget(legende("PillTabBar, 300 points, « Sons » choisi"));
    auto* barre = new PillTabBar(tabs, "sons", atelier().environnement(), HintPanel::shared());
    barre->setFixedWidth(300);
    colonne->addWidget(barre);
    colonne->addWidget(legende("PillTabBar sans onglet : une capsule de 6 points"));
    // The two empty cases go together: no tabs, and no selection either.
    colonne->addWidget(new PillTabBar({}, std::nullopt, atelier().environnement(), HintPanel::shared()));
    colonne->addWidget(legende("PillTabBar dont la sélection n'est pas un onglet : pas de pilule"));
    auto* sansPilule = new PillTabBar(tabs, "ailleurs", atelier().environnement(), HintPanel::shared());
    sansPilule->setFixedWidth(300);
    colonne->addWidget(sansPilule);
    colonne->addWidget(legende("BarreOngletsReverie, « Séance » choisi, sur le fond de la page"));
    auto* reverie = new BarreOngletsReverie(tabs, "seance", atelier().environnement(), HintPanel::shared());
    colonne->addWidget(sur(reverie, Reverie::neige()), 0, Qt::AlignLeft);
    colonne->addWidget(legende("La bulle d'aide d'un onglet (240 points au plus, la largeur de la barre sinon)"));
    // The bubble stands alone in the plate, with the width worked out for the same 300 points as
    // the bars above.
    colonne->addWidget(new HintBubble("Sons", "Les bruits et ambiances qui t'accompagnent.", std::nullopt,
                                      SlidingPillBar::hintWidth(300)));
    return planche("Barres d'onglets", colonne);
}

QWidget* bulles()
{
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(28);
    grille->setVerticalSpacing(10);
    // Each bubble on clocks of its own, stopped at the moment the picture should show.
    static std::deque<Horloges> horloges;
    struct Cas
    {
        const char* nom;
        // What to do to the bubble before its clocks move. It may be empty, for the bubbles that
        // are shown without a change of mood.
        std::function<void(Bulle&)> preparer;
        // How far the bubble's own clocks are moved after `preparer` has run.
        double instant;
        Bulle::Entrees entrees;
    };
    // The variants below copy this base and change one thing each, so that any difference from the
    // "au repos" picture comes from that setting alone. The fixed `lookAt` belongs to the base for
    // the same reason.
    Bulle::Entrees base;
    base.size = 56;
    base.lookAt = QPointF(0, 0);
    Bulle::Entrees ciel = base;
    ciel.ciel = std::vector<Color>{Reverie::couleur(0xD6E4F7, 0xD6E4F7), Reverie::couleur(0xE5E0F7, 0xE5E0F7),
                                   Reverie::couleur(0xF7E3D9, 0xF7E3D9)};
    Bulle::Entrees contour = base;
    contour.body.outline = 0.05;
    Bulle::Entrees regard = base;
    regard.lookAt = QPointF(1, -0.3);
    // Several rows are the same movement stopped at different moments: the three jumps all call
    // setJoy(1) and are caught at 0.1, 0.34 and 0.604. Likewise setLove(1) is caught at 0.4 for
    // "chute : sommet" and at 1.9455 + 0.1 = 2.0455 for "amour".
    const std::vector<Cas> cas = {
        {"au repos", {}, 0.5, base},
        {"regard (1, -0,3)", {}, 0.5, regard},
        {"amour", [](Bulle& b) { b.setLove(1); }, 1.9455 + 0.1, base},
        {"saut : accroupie", [](Bulle& b) { b.setJoy(1); }, 0.1, base},
        {"saut : sommet", [](Bulle& b) { b.setJoy(1); }, 0.34, base},
        {"saut : écrasée", [](Bulle& b) { b.setJoy(1); }, 0.604, base},
        {"chute : sommet", [](Bulle& b) { b.setLove(1); }, 0.4, base},
        {"ciel de trois couleurs", {}, 0.5, ciel},
        {"contour 0,05", {}, 0.5, contour},
    };
    int i = 0;
    for (const Cas& c : cas) {
        // The timer below keeps this reference, which stays valid because a deque does not move
        // its elements when it grows at the end.
        Horloges& h = horloges.emplace_back();
        auto* bulle = new Bulle(c.entrees, servicesBulle(h));
        auto* cellule = new QVBoxLayout;
        auto* place = new QWidget;
        place->setFixedSize(100, 90);
        bulle->setParent(place);
        // No layout manages `place`, so the bubble keeps the position given here. For a widget 56
        // points wide, x = 22 leaves 22 on each side of the 100, and y = 28 leaves more room above
        // than below.
        bulle->move(22, 28);
        cellule->addWidget(place);
        cellule->addWidget(legende(QString::fromUtf8(c.nom)));
        // Nine cases fill a 3 × 3 grid row by row: i = 5 goes to row 1, column 2.
        grille->addLayout(cellule, i / 3, i % 3);
        // Shown for real first (its loops start then), then moved to its instant.
        QTimer::singleShot(0, bulle, [bulle, &h, c] {
            // The mood comes before the move, so `instant` counts from the start of the movement.
            // The test is needed because calling an empty std::function throws. `c` was captured
            // by copy since `cas` no longer exists when the timer fires. Moving atelier()
            // afterwards leaves these bubbles where they are, as they run on `h`.
            if (c.preparer) c.preparer(*bulle);
            h.avancer(c.instant);
        });
        ++i;
    }
    return planche("La mascotte : humeurs, sauts, remplissages", grille);
}

QWidget* ciels()
{
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(12);
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(16);
    // The two backgrounds share one sky and differ by the flag for the clouds and by their size,
    // which is fixed by hand on each.
    auto* avecNuages = new RozuriruveReverie::FondCiel(cielDesCartes(), true);
    avecNuages->setFixedSize(420, 300);
    auto* sansNuages = new RozuriruveReverie::FondCiel(cielDesCartes(), false);
    sansNuages->setFixedSize(300, 200);
    rangee->addWidget(avecNuages);
    rangee->addWidget(sansNuages, 0, Qt::AlignTop);
    rangee->addStretch(1);
    colonne->addWidget(legende("FondCiel 420 × 300 avec nuages ; 300 × 200 sans nuages"));
    colonne->addLayout(rangee);

    auto* contenu = new QWidget;
    auto* dans = new QVBoxLayout(contenu);
    // No vertical margin here: the frame that receives this content is given a minimum height of
    // its own.
    dans->setContentsMargins(24, 0, 24, 0);
    dans->addWidget(texte("Relire le chapitre 3", ReveriePolices::sans(17, 600), Reverie::encre()));
    auto* pastilles = new QHBoxLayout;
    // Each pill wraps a text widget of its own, and the stretch after the loop keeps the three
    // together on the left.
    for (const char* mot : {"Pomodoro", "2 sur 4", "25 min"})
        pastilles->addWidget(new RozuriruveReverie::PastilleCiel(
            texte(QString::fromUtf8(mot), ReveriePolices::sans(13, 500), Reverie::encre())));
    pastilles->addStretch(1);
    dans->addLayout(pastilles);
    auto* actions = new QHBoxLayout;
    actions->addWidget(new StyledButton({"Reprendre", {}}, BoutonPilule::pilulePleine(), atelier().environnement()));
    actions->addWidget(new StyledButton({"Terminer", {}}, BoutonPilule::piluleContour(), atelier().environnement()));
    actions->addStretch(1);
    dans->addLayout(actions);
    colonne->addWidget(
        legende("EncadreReverie (hauteur minimale 170, rayon 28) avec des PastilleCiel et des BoutonPilule"));
    // The caption above spells out 170 and 28, so these numbers and the caption have to change
    // together.
    colonne->addWidget(new RozuriruveReverie::EncadreReverie(cielDesCartes(), contenu, 170, 28));

    auto* carte = new QWidget;
    // Styles a plain widget in place; the layout and its texts are added afterwards. The 18 is
    // repeated in the first text of the card.
    RozuriruveReverie::carteReverie(*carte, 18);
    auto* dansCarte = new QVBoxLayout(carte);
    dansCarte->setContentsMargins(18, 14, 18, 14);
    dansCarte->addWidget(texte("carteReverie, rayon 18", ReveriePolices::sans(15, 600), Reverie::encre()));
    dansCarte->addWidget(texte("Papier, bord d'encre à 6 %.", Theme::themeFont(13, 400), Reverie::ardoise()));
    colonne->addWidget(carte);
    return planche("Ciels, cadres, pastilles et cartes", colonne);
}

} // namespace Galerie
