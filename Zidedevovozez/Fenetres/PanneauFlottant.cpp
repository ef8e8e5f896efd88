#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"

#include "Plateforme/BureauxVirtuels.hpp"
#include "Plateforme/Composition.hpp"
#include "Plateforme/EspaceEcran.hpp"
#include "Plateforme/EtatsDeFenetre.hpp"
#include "Plateforme/FenetreAccessoire.hpp"
#include "Plateforme/RegistreFenetres.hpp"
#include "Plateforme/X11DeQt.hpp"
#include "RozuriruveUI/Silhouette.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>

namespace Zidedevovozez {

namespace {

/// Every panel alive, in the order they were made.
std::vector<PanneauFlottant*>& panneaux()
{
    static auto* liste = new std::vector<PanneauFlottant*>; // never freed: panels may go at the process's end
    return *liste;
}

long prochainOrdre = 0;

Qt::WindowFlags drapeaux(bool prendClavier, PanneauFlottant::Plan plan)
{
    if (prendClavier) return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    // A window of the manager's, made a dock when shown (Plateforme::faireAccessoire): not a tool window, which
    // KWin hides while another application is active, nor one kept above the others, which KWin puts over the
    // bars' popups.
    if (plan == PanneauFlottant::Plan::flottant)
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
}

/// The first editable text field of `racine`, depth first, a widget before its children.
QWidget* premierChamp(QWidget& racine)
{
    auto editable = [](QWidget& w) {
        if (!w.isEnabled()) return false;
        if (auto* ligne = qobject_cast<QLineEdit*>(&w)) return !ligne->isReadOnly();
        if (auto* texte = qobject_cast<QTextEdit*>(&w)) return !texte->isReadOnly();
        if (auto* texte = qobject_cast<QPlainTextEdit*>(&w)) return !texte->isReadOnly();
        return false;
    };
    if (editable(racine)) return &racine;
    for (QObject* enfant : racine.children())
        if (auto* w = qobject_cast<QWidget*>(enfant); w != nullptr && !w->isWindow())
            if (QWidget* trouve = premierChamp(*w)) return trouve;
    return nullptr;
}

} // namespace

PanneauFlottant::PanneauFlottant(bool prendClavier, int niveau, const QString& identifiant, std::string_view role,
                                 Plan plan)
    : QWidget(nullptr, drapeaux(prendClavier, plan)), prendClavier_(prendClavier), niveau_(niveau), plan_(plan)
{
    setObjectName(identifiant);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    if (!prendClavier) setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(prendClavier ? Qt::StrongFocus : Qt::NoFocus);
    panneaux().push_back(this);
    Plateforme::RegistreFenetres::inscrire(*this, role.empty() ? identifiant.toStdString() : std::string(role), niveau,
                                           false);
}

PanneauFlottant::~PanneauFlottant()
{
    auto& liste = panneaux();
    liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
}

void PanneauFlottant::ignorerSouris(bool ignorer)
{
    if (ignorer == ignoreSouris_) return;
    ignoreSouris_ = ignorer;
    setAttribute(Qt::WA_TransparentForMouseEvents, ignorer);
    // On the window itself, not through QWidget::setWindowFlag, which would hide a visible window: the X11
    // window then gets an empty input shape and the clicks go to what lies below.
    if (QWindow* fenetre = windowHandle())
        fenetre->setFlag(Qt::WindowTransparentForInput, ignorer);
    else
        setWindowFlag(Qt::WindowTransparentForInput, ignorer);
}

void PanneauFlottant::decouper(const QPainterPath& forme)
{
    Plateforme::decouper(*this, forme);
}

void PanneauFlottant::decouperSelon(QWidget* contenu)
{
    if (contenuDecoupe_) contenuDecoupe_->removeEventFilter(this);
    silhouette_.deconnecter();
    contenuDecoupe_ = contenu;
    if (contenu == nullptr) return;
    contenu->installEventFilter(this);
    if (auto* forme = dynamic_cast<RozuriruveUI::Silhouette*>(contenu))
        silhouette_ = forme->changementSilhouette.connecter([this] { recouper(); });
    recouper();
}

void PanneauFlottant::recouper()
{
    if (contenuDecoupe_)
        decouper(RozuriruveUI::silhouetteDe(*contenuDecoupe_).translated(contenuDecoupe_->mapTo(this, QPoint())));
}

bool PanneauFlottant::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::Expose && placeAVerifier_ && objet == windowHandle() &&
        windowHandle()->isExposed()) {
        placeAVerifier_ = false;
        reprendrePlace();
    }
    if (objet == contenuDecoupe_.data() && (evenement->type() == QEvent::Move || evenement->type() == QEvent::Resize))
        recouper();
    return QWidget::eventFilter(objet, evenement);
}

void PanneauFlottant::placer(const Fondation::Rectangle& cadre)
{
    cadre_ = cadre;
    geometriePlacee_ = Plateforme::EspaceEcran::courant().versQtArrondi(cadre);
    cadreConnu_ = true;
    setGeometry(geometriePlacee_);
}

Fondation::Rectangle PanneauFlottant::cadre() const
{
    if (cadreConnu_ && geometry() == geometriePlacee_) return cadre_;
    return Plateforme::EspaceEcran::courant().depuisQt(QRectF(geometry()));
}

std::vector<PanneauFlottant*> PanneauFlottant::pile()
{
    std::vector<PanneauFlottant*> visibles;
    for (PanneauFlottant* p : panneaux())
        if (p->isVisible()) visibles.push_back(p);
    std::stable_sort(visibles.begin(), visibles.end(), [](const PanneauFlottant* a, const PanneauFlottant* b) {
        return a->niveau_ != b->niveau_ ? a->niveau_ < b->niveau_ : a->ordre_ < b->ordre_;
    });
    return visibles;
}

void PanneauFlottant::relever()
{
    // The offscreen platform activates a window that is raised: the tests' keyboard would move with it.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    for (PanneauFlottant* p : pile())
        p->raise();
}

void PanneauFlottant::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    // No panel is a task of the user's: none shows in the taskbar or the pager, whatever the window manager makes of
    // its type (KWin lists a tool window). The tool-tip panels are override-redirect: no window manager places them,
    // they are on every workspace, and no taskbar lists them, but they say it all the same.
    if (plan_ == Plan::flottant && !prendClavier_) {
        Plateforme::faireAccessoire(*this);
    } else {
        if (prendClavier_) Plateforme::surTousLesBureaux(*this);
        Plateforme::horsDeLaBarreDesTaches(*this);
    }
    ordre_ = ++prochainOrdre;
    if (QWindow* fenetre = windowHandle()) {
        fenetre->setFlag(Qt::WindowTransparentForInput, ignoreSouris_);
        // Qt reads the place of a window the manager takes in its frame when it handles the first configure
        // event, which may come while the manager has reparented it but not yet moved the frame: Qt then keeps
        // the frame's corner for the window's place. Moving the frame tells the window nothing, and Openbox sends
        // no synthetic event when the window ends where it asked to be. A reparenting manager maps the frame only
        // once it stands in place, so the first exposure is when the server's word is sure.
        placeAVerifier_ = true;
        fenetre->installEventFilter(this); // once: a filter installed again replaces itself
    }
    relever();
}

void PanneauFlottant::moveEvent(QMoveEvent* evenement)
{
    QWidget::moveEvent(evenement);
    // Only what the window system says: a move of ours (a drag) is on its way to the server, which still has the
    // window where it was.
    if (evenement->spontaneous() && isVisible()) reprendrePlace();
}

void PanneauFlottant::reprendrePlace()
{
    if (!cadreConnu_ || geometry() == geometriePlacee_) return;
    // When a window manager takes a window in its frame, Qt may believe the window moved to where it lies in that
    // frame (0, 0 under Openbox) and no later event may say otherwise: the panel's own idea of its place, which
    // the hints beside its controls and its pours read, would be off by its whole position. The X server tells
    // where it stands; when that is where it was put, Qt is told again.
    xcb_connection_t* connexion = Plateforme::connexionDeQt();
    if (connexion == nullptr) return;
    const auto position = Plateforme::positionSurLaRacine(connexion, static_cast<xcb_window_t>(winId()));
    if (position && QPoint(position->first, position->second) == geometriePlacee_.topLeft())
        setGeometry(geometriePlacee_);
}

void PanneauFlottant::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    if (evenement->type() != QEvent::ActivationChange) return;
    const bool actif = isActiveWindow();
    const bool perdu = actif_ && !actif;
    actif_ = actif;
    if (perdu && quandPerdClavier) quandPerdClavier();
}

void PanneauFlottant::keyPressEvent(QKeyEvent* evenement)
{
    if (evenement->key() == Qt::Key_Escape) {
        if (quandEchap) quandEchap();
        evenement->accept();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void donnerLeClavier(QWidget& panneau, Fondation::Planificateur& planificateur)
{
    QPointer<QWidget> garde(&panneau);
    planificateur.apres(delaiClavier, [garde] {
        if (!garde) return;
        QWidget* champ = premierChamp(*garde);
        if (champ == nullptr) return;
        garde->activateWindow();
        champ->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace Zidedevovozez
