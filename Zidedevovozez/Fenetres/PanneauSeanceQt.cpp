#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"

#include "Zidedevovozez/Coeur/CourtDelai.hpp"
#include "Zidedevovozez/Fenetres/CalqueGenie.hpp"
#include "Zidedevovozez/Fenetres/Encoche.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace Zidedevovozez {

namespace {

/// Under the wing: this far below it, and this far inside the screen's sides.
constexpr double ecartSousLAile = 4;
constexpr double margeEcran = 8;
/// Where a panel is parked in capture mode.
constexpr Fondation::Point horsDeLEcran{-20000, -20000};
/// The height cap: a share of the first screen's visible height less the panel's own chrome, with a floor.
constexpr double partHauteur = 0.7;
constexpr double chrome = 170;
constexpr double hauteurMaxMinimale = 240;
constexpr double hauteurMaxSansEcran = 390;

bool estVide(Fondation::Taille t)
{
    return t.largeur == 0 && t.hauteur == 0;
}

/// A count shared by the pours of one sweep; the last one down runs the continuation.
std::function<void()> decompte(int n, std::function<void()> fin)
{
    auto reste = std::make_shared<int>(n);
    return [reste, fin = std::move(fin)] {
        if (--*reste == 0 && fin) fin();
    };
}

} // namespace

PanneauSeanceQt::PanneauSeanceQt(const Bureau& bureau, Genie& genie, FabriqueContenu fabrique)
    : bureau_(bureau), genie_(genie), fabrique_(std::move(fabrique)), fermeLe_(Mascotte::passeLointain)
{}

PanneauSeanceQt::~PanneauSeanceQt()
{
    vie_.finir();
    retrecir_.annuler();
}

double PanneauSeanceQt::hauteurMax(const std::vector<Plateforme::Ecran>& ecrans)
{
    if (ecrans.empty()) return hauteurMaxSansEcran;
    return std::max(hauteurMaxMinimale, partHauteur * ecrans.front().cadreVisible.hauteur - chrome);
}

Fondation::Rectangle PanneauSeanceQt::cadre(Fondation::Taille taille, const std::vector<Plateforme::Ecran>& ecrans,
                                            bool horsEcran, Fondation::Point origine)
{
    const double w = taille.largeur, h = taille.hauteur;
    if (horsEcran) return {horsDeLEcran.x, horsDeLEcran.y, w, h};
    if (ecrans.empty()) return {origine.x, origine.y, w, h};
    // Centred on the wing, or without one on the screen's free area, and kept inside the screen's sides.
    auto auMilieu = [w](double milieu, const Fondation::Rectangle& limites) {
        const double x = std::max(milieu - w / 2, limites.minX() + margeEcran);
        return std::min(x, limites.maxX() - w - margeEcran);
    };
    if (const auto aile = Encoche::cadreAile(ecrans))
        return {auMilieu(aile->midX(), ecrans.front().cadre), aile->minY() - ecartSousLAile - h, w, h};
    // It hangs from the top of the free area as it hangs from the wing: it grows and shrinks at its foot.
    const Fondation::Rectangle& libre = ecrans.front().cadreVisible;
    return {auMilieu(libre.midX(), libre), libre.maxY() - ecartSousLAile - h, w, h};
}

bool PanneauSeanceQt::visible() const
{
    if (!panneau_) return false;
    // Pouring out, it counts as open (a second tap closes it); pouring in, as closed (hiding it for the pour
    // takes the keyboard from it, which must not close it a second time).
    const auto calque = genie_.calquePour(*panneau_);
    if (calque && !calque->termine()) return calque->sortie();
    return panneau_->isVisible();
}

void PanneauSeanceQt::ouvrir()
{
    if (!panneau_) {
        panneau_ = std::make_unique<PanneauFlottant>(true, PanneauFlottant::niveauBarre, QString(), "panneau-seance");
        Plateforme::Apparence::forcerSombre(*panneau_);
        disposition_ = new QVBoxLayout(panneau_.get());
        disposition_->setContentsMargins(marge, marge, marge, marge);
        disposition_->setSpacing(0);
        // The content never resizes the window: the panel follows the size it reports, on its own terms.
        disposition_->setSizeConstraint(QLayout::SetNoConstraint);
        disposition_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        panneau_->installEventFilter(this);
        const auto temoin = vie_.temoin();
        auto fermerSiVivant = [this, temoin] { temoin.pendant([this] { fermer(); }); };
        panneau_->quandPerdClavier = fermerSiVivant;
        panneau_->quandEchap = fermerSiVivant;
    }
    retirerContenu();
    const double hauteur = hauteurMax(bureau_.ecrans.liste());
    contenu_ = fabrique_ ? fabrique_(hauteur, arrondi).release() : new QWidget;
    disposition_->addWidget(contenu_, 0, Qt::AlignTop | Qt::AlignHCenter);
    // Only the content shows, without its padding: where no compositor runs, the rest would be black.
    panneau_->decouperSelon(contenu_);
    derniereMesure_ = {};
    taille_ = {};
    ouverture_ = true;
    placer(taillePremiere);

    if (horsEcran) {
        ouverture_ = false;
        panneau_->show();
        panneau_->activateWindow();
        donnerLeClavier(*panneau_, bureau_.planificateur);
        return;
    }
    attendreMiseEnPage(toursDeMiseEnPage, [this] {
        ouverture_ = false;
        QPointer<QWidget> panneau(panneau_.get());
        genie_.sortir(*panneau_, [this, panneau, temoin = vie_.temoin()] {
            temoin.pendant([&] {
                if (panneau) donnerLeClavier(*panneau, bureau_.planificateur);
            });
        });
    });
}

void PanneauSeanceQt::forcerMiseEnPage()
{
    if (!panneau_) return;
    disposition_->activate();
    QCoreApplication::sendPostedEvents(panneau_.get(), QEvent::LayoutRequest);
}

void PanneauSeanceQt::attendreMiseEnPage(int tours, std::function<void()> puis)
{
    if (!panneau_) return;
    const QSize avant = panneau_->size();
    forcerMiseEnPage();
    bureau_.planificateur.prochainTour([this, tours, avant, puis = std::move(puis), temoin = vie_.temoin()]() mutable {
        temoin.pendant([&] {
            if (!panneau_) return;
            forcerMiseEnPage();
            if (tours < 1) return puis();
            if (estVide(taille_)) return attendreMiseEnPage(tours - 1, std::move(puis));
            if (panneau_->size() == avant) return puis();
            attendreMiseEnPage(tours - 1, std::move(puis));
        });
    });
}

Fondation::Taille PanneauSeanceQt::mesure() const
{
    if (!contenu_) return {};
    const QSize ideale = contenu_->sizeHint().expandedTo(contenu_->minimumSizeHint());
    const int hauteur = contenu_->hasHeightForWidth() ? contenu_->heightForWidth(ideale.width()) : ideale.height();
    if (ideale.width() <= 0 || hauteur <= 0) return {};
    return {ideale.width() + 2 * marge, hauteur + 2 * marge};
}

bool PanneauSeanceQt::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == panneau_.get() && evenement->type() == QEvent::LayoutRequest) {
        const Fondation::Taille t = mesure();
        if (!estVide(t) && !(t == derniereMesure_)) {
            derniereMesure_ = t;
            bureau_.planificateur.prochainTour(
                [this, t, temoin = vie_.temoin()] { temoin.pendant([&] { ajuster(t); }); });
        }
    }
    return false;
}

void PanneauSeanceQt::ajuster(Fondation::Taille taille)
{
    if (!(taille.largeur > 0) || !(taille.hauteur > 0)) return;
    taille_ = taille;
    retrecir_.annuler();
    if (!panneau_) return;
    if (!ouverture_ && panneau_->cadre().hauteur > taille.hauteur) {
        retrecir_ = bureau_.planificateur.apres(delaiRetrecissement, [this, taille, temoin = vie_.temoin()] {
            temoin.pendant([&] {
                if (taille_ == taille) placer(taille);
            });
        });
        return;
    }
    placer(taille);
}

void PanneauSeanceQt::placer(Fondation::Taille taille)
{
    if (!panneau_) return;
    const Fondation::Point origine = panneau_->cadre().origine();
    panneau_->placer(cadre(taille, bureau_.ecrans.liste(), horsEcran, origine));
}

void PanneauSeanceQt::fermerPuis(std::function<void()> fini)
{
    if (!visible()) {
        if (fini) fini();
        return;
    }
    fermeLe_ = bureau_.horloge.maintenant();
    retrecir_.annuler();
    // A pending shrink is applied before the pour, so that the drop leaves from the panel's true shape.
    if (!estVide(taille_) && !(taille_ == panneau_->cadre().taille())) placer(taille_);
    genie_.rentrer(*panneau_, std::move(fini));
    if (!panneau_->isVisible() && !genie_.calquePour(*panneau_)) {
        retirerContenu();
        derniereMesure_ = {};
    }
}

void PanneauSeanceQt::retirerContenu()
{
    if (!contenu_) return;
    // Later, not now: the content may be what asked for the close, still inside its own event (Return in the
    // intention field starts the session, which closes the panel at once where nothing is poured).
    contenu_->hide();
    disposition_->removeWidget(contenu_);
    contenu_->deleteLater();
    contenu_ = nullptr;
}

void PanneauSeanceQt::fermer()
{
    fermerPuis(nullptr);
}

void PanneauSeanceQt::fermer(Suite puis)
{
    fermerPuis([this, puis = std::move(puis), temoin = vie_.temoin()]() mutable {
        temoin.pendant([&] {
            if (puis) bureau_.planificateur.prochainTour(std::move(puis));
        });
    });
}

void PanneauSeanceQt::rentrer(const std::function<bool(const QWidget&)>& candidate, std::function<void()> fin)
{
    std::vector<QPointer<QWidget>> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != panneau_.get() && dynamic_cast<PanneauFlottant*>(w) == nullptr && candidate(*w))
            fenetres.emplace_back(w);
    auto compte = decompte(static_cast<int>(fenetres.size()) + 1, std::move(fin));
    fermerPuis(compte);
    for (const auto& fenetre : fenetres) {
        if (fenetre)
            genie_.rentrer(*fenetre, compte);
        else
            compte();
    }
}

void PanneauSeanceQt::rentrerPanneaux(Suite puis)
{
    rentrer([](const QWidget& w) { return w.objectName().startsWith(QLatin1String("panneau")); },
            [this, puis = std::move(puis), temoin = vie_.temoin()]() mutable {
                temoin.pendant([&] {
                    if (puis) apresUnCourtDelai(bureau_.planificateur, std::move(puis));
                });
            });
}

void PanneauSeanceQt::rentrerFenetresTitrees(Suite puis)
{
    rentrer(
        [](const QWidget& w) {
            const Qt::WindowType type = w.windowType();
            return (type == Qt::Window || type == Qt::Dialog) && !w.windowFlags().testFlag(Qt::FramelessWindowHint);
        },
        [this, puis = std::move(puis), temoin = vie_.temoin()]() mutable {
            temoin.pendant([&] {
                if (puis) bureau_.planificateur.prochainTour(std::move(puis));
            });
        });
}

} // namespace Zidedevovozez
