/*
 * Runs the pours of windows into and out of the notch. Both directions take the same path: end the
 * window's current pour, find the target, take the picture, choose the screen, then let `lancer`
 * create and register the overlay layer. If a step yields nothing, the window is hidden or shown
 * at once and the completion runs. Otherwise the layer's completion unregisters the pour and then
 * calls the caller's. `enCours_` holds the pours under way, and is how a new one finds the old.
 */
#include "Zidedevovozez/Fenetres/Genie.hpp"

#include "Plateforme/Composition.hpp"
#include "Plateforme/EspaceEcran.hpp"
#include "Zidedevovozez/Fenetres/CalqueGenie.hpp"
#include "Zidedevovozez/Fenetres/Encoche.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"

#include <QCoreApplication>
#include <QLayout>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace Zidedevovozez {

namespace {

/// Lays out a window that may never have been shown, so that its picture holds its content.
void mettreEnPage(QWidget& fenetre)
{
    // A hidden window may still have its style and layout pending: both are settled now, and
    // queued layout requests are delivered without waiting for the event loop.
    fenetre.ensurePolished();
    if (QLayout* l = fenetre.layout()) l->activate();
    QCoreApplication::sendPostedEvents(&fenetre, QEvent::LayoutRequest);
}

} // namespace

void montrerAuPremierPlan(QWidget& fenetre)
{
    fenetre.show();
    if (!fenetre.testAttribute(Qt::WA_ShowWithoutActivating)) fenetre.activateWindow();
}

Genie::Genie(const Bureau& bureau, const Preferences& preferences, Mascotte& mascotte)
    : bureau_(bureau), preferences_(preferences), mascotte_(mascotte)
{}

Genie::~Genie() = default;

std::optional<Fondation::Rectangle> Genie::cible() const
{
    const auto ecrans = bureau_.ecrans.liste();
    const auto aile = Encoche::cadreAile(ecrans);
    // A wing can exist without a notch width, when the left top area is missing; `mode` is then
    // false and the companion's frame is used.
    if (aile && Encoche::mode(preferences_.emplacement(), ecrans)) return Encoche::cible(*aile);
    return cadreCompagnon ? cadreCompagnon() : std::nullopt;
}

std::optional<QImage> Genie::photographier(QWidget& fenetre)
{
    mettreEnPage(fenetre);
    if (fenetre.width() <= 0 || fenetre.height() <= 0) return std::nullopt;
    const QPixmap photo = fenetre.grab();
    if (photo.isNull()) return std::nullopt;
    return photo.toImage();
}

Fondation::Rectangle Genie::cadreDe(const QWidget& fenetre)
{
    // Floating panels give their own frame; the geometry of other windows is converted from Qt's
    // coordinates.
    if (const auto* panneau = dynamic_cast<const PanneauFlottant*>(&fenetre)) return panneau->cadre();
    return Plateforme::EspaceEcran::courant().depuisQt(QRectF(fenetre.geometry()));
}

std::vector<std::shared_ptr<CalqueGenie>> Genie::calquesActifs() const
{
    std::vector<std::shared_ptr<CalqueGenie>> calques;
    for (const EnCours& e : enCours_)
        calques.push_back(e.calque);
    return calques;
}

std::shared_ptr<CalqueGenie> Genie::calquePour(const QWidget& fenetre) const
{
    for (const EnCours& e : enCours_)
        if (e.fenetre.data() == &fenetre) return e.calque;
    return nullptr;
}

void Genie::effetMascotte()
{
    mascotte_.membrane.sauter(elanSaut);
    mascotte_.membrane.onduler(amplitudeOndulation);
}

std::optional<Fondation::Rectangle> Genie::ecranPour(const Fondation::Rectangle& cadre) const
{
    const auto ecrans = bureau_.ecrans.liste();
    // The first screen that overlaps wins, even if another holds more of the window.
    for (const auto& ecran : ecrans)
        if (ecran.cadre.intersecte(cadre)) return ecran.cadre;
    if (ecrans.empty()) return std::nullopt;
    return ecrans.front().cadre;
}

// The local pointer keeps the layer alive while its completion takes it off the list.
void Genie::interrompre(const QWidget& fenetre)
{
    // Its completion runs now, before the new pour starts: the caller of the old one hears of its end.
    if (auto calque = calquePour(fenetre)) calque->terminer();
}

void Genie::retirer(const std::shared_ptr<CalqueGenie>& calque)
{
    enCours_.erase(
        std::remove_if(enCours_.begin(), enCours_.end(), [&](const EnCours& e) { return e.calque == calque; }),
        enCours_.end());
}

std::shared_ptr<CalqueGenie> Genie::lancer(QWidget& fenetre, QImage image, bool sortie,
                                           const Fondation::Rectangle& cible, const Fondation::Rectangle& ecran)
{
    const Fondation::Rectangle cadre = cadreDe(fenetre);
    // A null result means that nothing was registered or started, so the caller must finish the
    // job itself.
    if (CalqueGenie::cadre(cadre, cible, ecran).estVide()) return nullptr;
    // Without a compositor the overlay's clear parts would hide the screen under a black rectangle.
    if (!Plateforme::compositionActive()) return nullptr;
    auto calque =
        std::make_shared<CalqueGenie>(bureau_, std::move(image), sortie, bureau_.apparence.reduireMouvements(), cadre,
                                      cible, ecran, Encoche::rectangle(bureau_.ecrans.liste()));
    // Registered before the caller starts it, so that the completion finds an entry to remove.
    enCours_.push_back({&fenetre, calque});
    return calque;
}

void Genie::rentrer(QWidget& fenetre, Fini fini)
{
    interrompre(fenetre);
    // Holds `fini` by reference, so it serves only for the early returns; the animated path moves
    // `fini` away.
    auto finir = [&fenetre, &fini] {
        fenetre.hide();
        if (fini) fini();
    };
    if (!fenetre.isVisible()) return finir();
    const auto cible = this->cible();
    if (!cible) return finir();
    auto photo = photographier(fenetre);
    if (!photo) return finir();
    const auto ecran = ecranPour(cadreDe(fenetre));
    // The mascot still reacts when there is no screen for a drop to fly on.
    if (!ecran) {
        effetMascotte();
        return finir();
    }
    auto calque = lancer(fenetre, std::move(*photo), false, *cible, *ecran);
    if (!calque) return finir();
    // A weak pointer, so that the completion does not itself keep the layer alive.
    std::weak_ptr<CalqueGenie> faible = calque;
    calque->demarrer(
        [this, faible, fini = std::move(fini)] {
            // Taken off the list before `fini` runs, so that `fini` may pour the same window again
            // without meeting this finished pour.
            if (auto c = faible.lock()) retirer(c);
            effetMascotte();
            if (fini) fini();
        },
        &fenetre);
}

void Genie::sortir(QWidget& fenetre, Fini fini)
{
    interrompre(fenetre);
    auto montrer = [&fenetre, &fini] {
        montrerAuPremierPlan(fenetre);
        if (fini) fini();
    };
    const auto cible = this->cible();
    if (!cible) return montrer();
    // The window stays hidden during the pour: its picture is taken off screen.
    auto photo = photographier(fenetre);
    if (!photo) return montrer();
    // Here the mascot reacts as the drop leaves, before the flight; in `rentrer` it waits for the
    // landing.
    effetMascotte();
    const auto ecran = ecranPour(cadreDe(fenetre));
    if (!ecran) return montrer();
    // The window may have been visible already; it is hidden after its picture is taken and before
    // the drop flies.
    fenetre.hide();
    auto calque = lancer(fenetre, std::move(*photo), true, *cible, *ecran);
    if (!calque) return montrer();
    std::weak_ptr<CalqueGenie> faible = calque;
    // The window may be destroyed during the flight: it is then not shown, but `fini` still runs.
    QPointer<QWidget> garde(&fenetre);
    calque->demarrer([this, faible, garde, fini = std::move(fini)] {
        if (auto c = faible.lock()) retirer(c);
        if (garde) montrerAuPremierPlan(*garde);
        if (fini) fini();
    });
}

} // namespace Zidedevovozez
