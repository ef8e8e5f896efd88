#include "Zidedevovozez/Verification/PanneauReel.hpp"

#include "RozuriruveUI/Hint.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"
#include "Zidedevovozez/Panneau/CentreDeNotifications.hpp"
#include "Zidedevovozez/Panneau/MenuBarre.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWindow>
#include <fmt/format.h>

namespace Zidedevovozez::Verification {

namespace {

/// Turns the event loop until `ms` milliseconds after `depuis` started (nothing when that time has passed).
void attendreJusqua(const QElapsedTimer& depuis, double ms)
{
    attendre((ms - static_cast<double>(depuis.nsecsElapsed()) / 1e6) / 1000);
}

/// One left button event at `position` (the window's points, from its top left), handed straight to `fenetre`'s
/// own dispatch, which passes it to the widget under it as a real click would.
void envoyerBouton(QWidget& fenetre, QEvent::Type type, QPointF position)
{
    QWindow* natif = fenetre.windowHandle();
    if (natif == nullptr) return;
    const Qt::MouseButtons boutons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent evenement(type, position, position, fenetre.mapToGlobal(position), Qt::LeftButton, boutons,
                          Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    evenement.setTimestamp(static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()));
    QCoreApplication::sendEvent(natif, &evenement);
}

} // namespace

std::string nomOuverture(int ms)
{
    return fmt::format("a-{:04d}ms", ms);
}

std::string nomClic(int ms)
{
    return fmt::format("b-clic-{:04d}ms", ms);
}

std::string nomOnglet(OngletRizaz onglet)
{
    return "c-" + std::string(brut(onglet));
}

void essaiPanneauReel(const std::filesystem::path& dossier, std::ostream& sortie)
{
    // Before anything makes the shared coordinator, which reads it once; no adjustable clock.
    dossierEssai = dossierJournalJetable();
    const ServicesPanneau services = ServicesPanneau::application();
    const Bureau& bureau = *services.bureau;
    Orchestre& orchestre = Orchestre::partage(RozuriruveUI::planificateurDuKit());
    Genie genie(bureau, orchestre.prefs(), orchestre.mascotte());
    PanneauSeanceQt panneau(bureau, genie, [&orchestre, &services](double hauteurMax, double arrondi) {
        return std::make_unique<MenuBarre>(orchestre, orchestre.prefs(), services, hauteurMax, arrondi);
    });
    panneau.horsEcran = true;
    panneau.ouvrir();

    QElapsedTimer ouverture;
    ouverture.start();
    for (const int ms : instantsOuverture) {
        attendreJusqua(ouverture, ms);
        photographierPanneau(nomOuverture(ms), panneau, dossier, sortie);
    }

    // Placed from the window as it stands now, after its opening: always in the tab bar.
    if (PanneauFlottant* fenetre = panneau.panneau()) {
        const QPointF position(xClic, sousLeHautClic);
        envoyerBouton(*fenetre, QEvent::MouseButtonPress, position);
        envoyerBouton(*fenetre, QEvent::MouseButtonRelease, position);
    }
    QElapsedTimer clic;
    clic.start();
    for (const int ms : instantsClic) {
        attendreJusqua(clic, ms);
        photographierPanneau(nomClic(ms), panneau, dossier, sortie);
    }

    for (const OngletRizaz onglet : ongletsVisites) {
        CentreDeNotifications::defaut().poster(notificationChangerOnglet, std::string(brut(onglet)));
        attendre(attenteOnglet);
        photographierPanneau(nomOnglet(onglet), panneau, dossier, sortie);
    }
}

} // namespace Zidedevovozez::Verification
