#include "Zidedevovozez/Fenetres/CompagnonQt.hpp"

#include "Zidedevovozez/Fenetres/AileEncoche.hpp"
#include "Zidedevovozez/Fenetres/Encoche.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/MoniteurImages.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"
#include "Zidedevovozez/Fenetres/VueMascotte.hpp"

#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <cmath>
#include <numbers>
#include <utility>

namespace Zidedevovozez {

namespace {

const QString identifiantEncoche = QStringLiteral("encoche");
const QString identifiantFenetre = QStringLiteral("fenetre");
/// The companion window's title, which no one sees but the window manager's lists.
const QString nomFenetre = QStringLiteral("Tavo Rizaz");
/// The name the companion window's frame is remembered under.
constexpr std::string_view nomCadre = "compagnon";
/// Without a remembered frame: this far left of the visible frame's right edge, this far above its bottom.
constexpr double retraitDroite = 200;
constexpr double retraitBas = 40;
/// The bar line lies this far under the wing's bottom edge; the wing zone is grown by this much.
constexpr double ligneBarre = 1;
constexpr double margeZone = 4;
/// The balancing: sub-steps of one tick, and the squash's scale.
constexpr int sousPas = 4;
constexpr double echelleEcrasement = 0.095;

} // namespace

CompagnonQt::CompagnonQt(const Bureau& bureau, Preferences& preferences, Mascotte& mascotte,
                         PanneauSeanceQt& panneauSeance, Genie& genie)
    : bureau_(bureau), preferences_(preferences), mascotte_(mascotte), panneauSeance_(panneauSeance), genie_(genie),
      decalage_(bureau.images, 0)
{
    decalage_.surChangement = [this] {
        if (aile_ == nullptr) return;
        aile_->setDecalage(decalage_.valeur());
        panneau_->decouper(FormeAile{}.chemin(QRectF(aile_->rect())).translated(decalage_.valeur(), 0));
    };
    genie_.cadreCompagnon = [this] { return cadreVisible(); };
}

CompagnonQt::~CompagnonQt()
{
    vie_.finir();
    genie_.cadreCompagnon = nullptr;
    for (auto* tache : {&cacheDiffere_, &minuterieBalancement_, &minuterieSouris_})
        tache->annuler();
}

std::function<void()> CompagnonQt::tantQueVivant(std::function<void()> f)
{
    return [temoin = vie_.temoin(), f = std::move(f)] { temoin.pendant(f); };
}

// -- Rules ---------------------------------------------------------------------------------------------------------

RozuriruveUI::Animation CompagnonQt::ressortAile(bool rentree, bool retour)
{
    if (rentree) return RozuriruveUI::Animation::ressort(0.22, 0.86);
    return RozuriruveUI::Animation::ressort(retour ? 0.3 : 0.42, 0.68);
}

bool CompagnonQt::dansLaBarre(Fondation::Point pointeur, const Fondation::Rectangle& aile)
{
    return pointeur.y >= aile.minY() - ligneBarre;
}

Fondation::Rectangle CompagnonQt::zoneAile(const Fondation::Rectangle& aile)
{
    const Fondation::Rectangle cible = Encoche::cible(aile);
    return {cible.x - margeZone, cible.y - margeZone, cible.largeur + 2 * margeZone, cible.hauteur + 2 * margeZone};
}

bool CompagnonQt::modeEncoche() const
{
    return Encoche::mode(preferences_.emplacement(), bureau_.ecrans.liste());
}

double CompagnonQt::largeurEncoche() const
{
    return Encoche::largeur(bureau_.ecrans.liste());
}

// -- Showing -------------------------------------------------------------------------------------------------------

void CompagnonQt::montrer()
{
    cacheDiffere_.annuler();
    const bool encoche = modeEncoche();
    const QString voulu = encoche ? identifiantEncoche : identifiantFenetre;
    const bool nouveau = !panneau_ || panneau_->identifiant() != voulu;
    if (nouveau) construire(voulu);
    if (encoche && !quitte_) {
        // Followed, the pointer tells its movements: the watch reads it only after one and stops while it stays
        // put, instead of asking the display server where it is a dozen times a second.
        if (!suiviSouris_.estConnectee())
            suiviSouris_ = bureau_.pointeur.suivre(tantQueVivant([this] {
                mouvementEntendu_ = true;
                surveiller();
            }));
        surveiller();
    }
    panneau_->show();
    if (nouveau && encoche)
        bureau_.planificateur.prochainTour(tantQueVivant([this] { animerAile(false, false, nullptr); }));
}

void CompagnonQt::definirCommandes(QList<QAction*> commandes)
{
    if (panneau_)
        for (QAction* commande : std::as_const(commandes_))
            panneau_->removeAction(commande);
    commandes_ = std::move(commandes);
    if (panneau_) panneau_->addActions(commandes_);
}

void CompagnonQt::construire(const QString& identifiant)
{
    if (panneau_) panneau_->hide();
    aile_ = nullptr;
    vueFenetre_ = nullptr;
    appui_.reset();
    minuterieBalancement_.annuler();
    const auto ecrans = bureau_.ecrans.liste();
    const auto aile = Encoche::cadreAile(ecrans);
    std::unique_ptr<PanneauFlottant> panneau;
    if (modeEncoche() && aile) {
        panneau = std::make_unique<PanneauFlottant>(false, PanneauFlottant::niveauBarre, identifiant);
        aile_ = new AileEncoche(mascotte_, bureau_, panneau.get());
        aile_->setGeometry(0, 0, static_cast<int>(aile->largeur), static_cast<int>(aile->hauteur));
        aile_->quandTouchee = [this] { toucher(); };
        // A new wing starts in, behind the notch, and slides out once shown.
        aileRentree_ = true;
        rentree_ = false;
        horsBarreDepuis_.reset();
        panneau->placer(*aile);
        panneau->addActions(commandes_);
        panneau->setContextMenuPolicy(Qt::ActionsContextMenu);
        panneau_ = std::move(panneau);
        decalage_.fixer(AileEncoche::decalageRentre); // and cuts the new wing to its shape
        return;
    }
    // Window mode, or notch mode without a wing: the window, under the identifier asked for.
    // Among the desktop's windows: the tray's menu and the notifications come over it.
    panneau = std::make_unique<PanneauFlottant>(false, PanneauFlottant::niveauFlottant, identifiant, std::string_view(),
                                                PanneauFlottant::Plan::flottant);
    // A name of its own, the mascot's: KWin numbers windows of one name, and the main window's title bar would say
    // "Zidedevovozez <2>".
    panneau->setWindowTitle(nomFenetre);
    vueFenetre_ = new VueMascotte(mascotte_, bureau_, panneau.get());
    vueFenetre_->setGeometry(0, 0, static_cast<int>(tailleFenetre.largeur), static_cast<int>(tailleFenetre.hauteur));
    panneau->decouperSelon(vueFenetre_); // only the mascot shows, where no compositor runs
    panneau->installEventFilter(this);
    auto cadre = preferences_.cadreMemorise(nomCadre);
    // A remembered place on no screen any more (a screen unplugged) would leave the window out of reach.
    if (cadre && std::none_of(ecrans.begin(), ecrans.end(), [&](const auto& e) { return e.cadre.intersecte(*cadre); }))
        cadre.reset();
    if (!cadre && !ecrans.empty()) {
        const Fondation::Rectangle& v = ecrans.front().cadreVisible;
        cadre = Fondation::Rectangle{v.maxX() - retraitDroite, v.minY() + retraitBas, 0, 0};
    }
    if (cadre)
        panneau->placer({cadre->x, cadre->y, tailleFenetre.largeur, tailleFenetre.hauteur});
    else
        panneau->resize(static_cast<int>(tailleFenetre.largeur), static_cast<int>(tailleFenetre.hauteur));
    panneau->addActions(commandes_);
    panneau->setContextMenuPolicy(Qt::ActionsContextMenu);
    panneau_ = std::move(panneau);
}

void CompagnonQt::cacher(double apres)
{
    if (modeEncoche()) return;
    cacheDiffere_.annuler();
    cacheDiffere_ = bureau_.planificateur.apres(apres, tantQueVivant([this] {
                                                    if (panneau_) panneau_->hide();
                                                }));
}

void CompagnonQt::actualiser()
{
    const bool etaitVisible = panneau_ && panneau_->isVisible();
    if (panneau_) panneau_->hide();
    panneau_.reset();
    aile_ = nullptr;
    vueFenetre_ = nullptr;
    panneauSeance_.fermer();
    if (etaitVisible || modeEncoche()) montrer();
}

std::optional<Fondation::Rectangle> CompagnonQt::cadreVisible() const
{
    if (!panneau_ || !panneau_->isVisible() || modeEncoche()) return std::nullopt;
    return panneau_->cadre();
}

void CompagnonQt::toucher()
{
    if (panneauSeance_.visible()) {
        panneauSeance_.fermer();
    } else if (bureau_.horloge.maintenant() - panneauSeance_.fermeLe() > delaiTouche) {
        panneauSeance_.ouvrir();
    }
}

// -- The wing's movements ------------------------------------------------------------------------------------------

void CompagnonQt::animerAile(bool rentree, bool retour, std::function<void()> puis)
{
    if (!panneau_) {
        if (puis) puis();
        return;
    }
    panneau_->ignorerSouris(rentree);
    aileRentree_ = rentree;
    const double cible = rentree ? AileEncoche::decalageRentre : 0;
    if (bureau_.apparence.reduireMouvements()) {
        decalage_.fixer(cible);
        if (puis) puis();
        return;
    }
    dernierRessort_ = ressortAile(rentree, retour);
    decalage_.animer(cible, dernierRessort_, std::move(puis));
    balancer(rentree ? -elanBalancement : elanBalancement, dernierRessort_.response, dernierRessort_.dampingFraction);
}

void CompagnonQt::balancer(double de, double reponse, double amortissement)
{
    minuterieBalancement_.annuler();
    struct Simulation
    {
        double x;
        double v = 0;
        int tics = 0;
    };
    auto s = std::make_shared<Simulation>(Simulation{-de});
    const double omega = 2 * std::numbers::pi / reponse;
    const double zeta = amortissement;
    minuterieBalancement_ =
        bureau_.planificateur.repeter(periodeBalancement, tantQueVivant([this, s, omega, zeta] {
                                          // The wing's displacement from its target, as the spring moves it: its
                                          // acceleration, fed to the body as a sideways shear, makes the mascot lag
                                          // behind and wobble. Velocity first, then position.
                                          const double u = s->v;
                                          const double h = periodeBalancement / sousPas;
                                          for (int k = 0; k < sousPas; ++k) {
                                              s->v += (-omega * omega * s->x - 2 * zeta * omega * s->v) * h;
                                              s->x += s->v * h;
                                          }
                                          const double a = (s->v - u) / periodeBalancement;
                                          mascotte_.membrane.ecraser(a / echelleEcrasement, periodeBalancement);
                                          ++ecrasements_;
                                          // Counted in whole ticks: 72 of 1/60 s, never one more for a sum of sixtieths
                                          // that rounds short.
                                          if (++s->tics >= ticsBalancement) minuterieBalancement_.annuler();
                                      }));
}

void CompagnonQt::surveiller()
{
    if (quitte_ || minuterieSouris_.estValide()) return;
    minuterieSouris_ = bureau_.planificateur.repeter(periodeSouris, tantQueVivant([this] { surveillerSouris(); }));
}

void CompagnonQt::surveillerSouris()
{
    const bool entendu = std::exchange(mouvementEntendu_, false);
    // No wing to watch for: the next showing of one follows the pointer again.
    const auto aile = Encoche::cadreAile(bureau_.ecrans.liste());
    if (quitte_ || !modeEncoche() || !panneau_ || !panneau_->isVisible() || !aile) {
        minuterieSouris_.annuler();
        suiviSouris_.deconnecter();
        return;
    }
    // The session panel may close with the pointer still: the watch goes on while it is open.
    if (panneauSeance_.visible()) return;
    const Fondation::Point p = bureau_.pointeur.position();
    // A still pointer with no wait under way changes nothing until it moves again.
    const auto finDuTour = [this, entendu] {
        if (!entendu && !horsBarreDepuis_) minuterieSouris_.annuler();
    };
    const bool barre = dansLaBarre(p, *aile);
    if (!rentree_) {
        if (barre && !zoneAile(*aile).contient(p)) {
            rentree_ = true;
            horsBarreDepuis_.reset();
            animerAile(true, true, nullptr);
        }
        return finDuTour();
    }
    if (barre) {
        horsBarreDepuis_.reset();
        return finDuTour();
    }
    const double maintenant = bureau_.horloge.monotone();
    if (!horsBarreDepuis_) horsBarreDepuis_ = maintenant;
    if (maintenant - *horsBarreDepuis_ > attenteHorsBarre) {
        rentree_ = false;
        horsBarreDepuis_.reset();
        animerAile(false, true, nullptr);
    }
    finDuTour();
}

// -- The end -------------------------------------------------------------------------------------------------------

void CompagnonQt::quitter(Suite puis)
{
    minuterieSouris_.annuler();
    suiviSouris_.deconnecter();
    quitte_ = true;
    if (!(modeEncoche() && panneau_ && panneau_->isVisible())) {
        if (puis) bureau_.planificateur.prochainTour(std::move(puis));
        return;
    }
    // Whichever comes first, the spring's end or the timer, runs the continuation (at the next turn: never
    // within this call, even when the wing moves at once under reduce motion); the other finds nothing to run.
    auto reste = std::make_shared<Suite>(std::move(puis));
    auto uneFois = [reste, &planificateur = bureau_.planificateur] {
        if (auto f = std::exchange(*reste, nullptr)) planificateur.prochainTour(std::move(f));
    };
    MoniteurImages::mesurer(bureau_, panneau_.get(), "aile qui rentre (quitter)", dureeMesureQuitter);
    animerAile(true, true, uneFois);
    bureau_.planificateur.apres(delaiQuitter, uneFois);
}

void CompagnonQt::rentrerPanneaux(Suite puis)
{
    panneauSeance_.rentrerPanneaux(std::move(puis));
}

void CompagnonQt::rentrerFenetresTitrees(Suite puis)
{
    panneauSeance_.rentrerFenetresTitrees(std::move(puis));
}

// -- Clicking and dragging the window ------------------------------------------------------------------------------

bool CompagnonQt::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != panneau_.get() || vueFenetre_ == nullptr) return false;
    switch (evenement->type()) {
    // A second click soon after the first comes as a double click: it is a click all the same.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (souris->button() != Qt::LeftButton) return false;
        appui_ = Appui{souris->globalPosition().toPoint(), panneau_->pos()};
        return true;
    }
    case QEvent::MouseMove: {
        if (!appui_) return false;
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        const QPoint ecart = souris->globalPosition().toPoint() - appui_->depart;
        // A hand's tremor during a click moves nothing: the window follows once the pointer has gone as far as
        // the desktop asks of a drag, and from then on to the pointer's every position.
        if (!appui_->glisse && ecart.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return true;
        appui_->glisse = true;
        panneau_->move(appui_->position + ecart);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!appui_ || static_cast<QMouseEvent*>(evenement)->button() != Qt::LeftButton) return false;
        const bool glisse = std::exchange(appui_, std::nullopt)->glisse;
        if (glisse) {
            preferences_.memoriserCadre(nomCadre, panneau_->cadre());
        } else if (quandClique) {
            quandClique();
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace Zidedevovozez
