/*
 * Assembles the settings tab's services around the caller's companion, from statics that later
 * calls reuse. The session decides once where windows come from: the X11 source alone, or that
 * source joined with two compositor lists under Wayland. The same step records the KWin list,
 * which later decides whether scriptKWin is offered. The follower of the GNOME extension is not
 * made here but at the first subscription.
 */
#include "Zidedevovozez/Panneau/ServicesReglages.hpp"

#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/EcouteDBus.hpp"
#include "Plateforme/ExtensionGnome.hpp"
#include "Plateforme/FenetresDuBureau.hpp"
#include "Plateforme/FenetresX11.hpp"
#include "Plateforme/GestionnaireFichiersFreedesktop.hpp"
#include "Plateforme/RaccourciGlobalDuBureau.hpp"
#include "Plateforme/SuiviProprietaire.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "Zidedevovozez/Coeur/MisesAJour.hpp"
#include "Zidedevovozez/Coeur/Raccourcis.hpp"

#include <QDBusConnection>
#include <QDBusMessage>

namespace Zidedevovozez {

ServicesReglages ServicesReglages::application(Compagnon& compagnon)
{
    // Live as long as the process, like the desktop they stand for.
    Fondation::Planificateur& planificateur = RozuriruveUI::planificateurDuKit();
    static auto* const resolveur = Plateforme::ResolveurIdentite::duBureau().get();
    // Declared before fenetres because that initialiser fills it. It is static too: the
    // initialiser runs once, and later calls still need the pointer. It stays null outside
    // Wayland.
    static const Plateforme::ListeFenetresKWin* listeKWin = nullptr;
    static auto* const fenetres = [&planificateur]() -> Plateforme::FenetresApplications* {
        auto x11 = std::make_unique<Plateforme::FenetresX11>(Plateforme::ConnexionX11::ouvrir(),
                                                             Plateforme::ResolveurIdentite::duBureau());
        // Outside Wayland the X11 source is used alone; release gives it up to the static pointer,
        // which keeps it for the process.
        if (!Plateforme::SessionBureau::actuelle().wayland) return x11.release();
        // The native Wayland windows are known to the compositor alone: GNOME Shell's extension, KWin's script.
        std::vector<std::unique_ptr<Plateforme::ListeFenetresWayland>> compositeur;
        compositeur.push_back(
            std::make_unique<Plateforme::ListeFenetresGnome>(QDBusConnection::sessionBus(), planificateur));
        auto kwin = std::make_unique<Plateforme::ListeFenetresKWin>(QDBusConnection::sessionBus(), planificateur);
        // Taken before the move below empties `kwin`. The list then goes to the object kept in
        // fenetres, so this pointer observes and does not own.
        listeKWin = kwin.get();
        compositeur.push_back(std::move(kwin));
        return new Plateforme::FenetresDuBureau(std::move(x11), std::move(compositeur),
                                                Plateforme::ResolveurIdentite::duBureau());
    }();
    static auto* const fichiers =
        new Plateforme::GestionnaireFichiersFreedesktop(QDBusConnection::sessionBus(), planificateur);
    static const auto* const raccourcis = new Raccourcis(planificateur);
    MisesAJour& misesAJour = MisesAJour::partage();
    // Matched by position with the first seven fields of ServicesReglages; the optional ones are
    // assigned by name afterwards.
    ServicesReglages services{compagnon,
                              *fenetres,
                              *resolveur,
                              *fichiers,
                              *raccourcis,
                              misesAJour.controleur(),
                              MisesAJour::version(misesAJour.info())};
    services.raccourci = &Plateforme::RaccourciGlobalDuBureau::partage(planificateur).etat();
    services.session = Plateforme::SessionBureau::actuelle();
    // Both tests are needed. On GNOME under Wayland listeKWin is set, since both compositor lists
    // are made there, but the session is not KDE; on KDE under X11 the session matches but there
    // is no list. In both cases scriptKWin stays null.
    if (listeKWin && services.session.estBureau("KDE")) services.scriptKWin = &listeKWin->scriptAccepte();
    services.verifierExtensionGnome = [](QObject* contexte, std::function<void(bool)> reponse) {
        Plateforme::ExtensionGnome::verifier(QDBusConnection::sessionBus(), contexte, std::move(reponse));
    };
    services.suivreExtensionGnome = [](std::function<void(bool)> quand) {
        // One follower for the process, heard by every section that asks.
        static auto* const suivi = [] {
            struct Suivi
            {
                // First, because members are initialised in order and the callbacks below emit
                // through it. They capture `this`, so the object must stay at one address.
                Fondation::Signal<bool> changement;
                Plateforme::SuiviProprietaire shell{QDBusConnection::sessionBus(),
                                                    QString::fromLatin1(Plateforme::ExtensionGnome::service)};
                // A restart of the shell thus gives false when the old owner leaves and false
                // again when the new one arrives; true comes only once Changee is heard.
                Fondation::Connexion arrivee = shell.arrivee.connecter([this] { changement.emettre(false); });
                Fondation::Connexion depart = shell.depart.connecter([this] { changement.emettre(false); });
                // Heard from any sender: subscribing under the shell's name would first ask the bus for its owner,
                // and wait for the answer.
                Plateforme::EcouteDBus parle{QDBusConnection::sessionBus(),
                                             QString(),
                                             QString::fromLatin1(Plateforme::ExtensionGnome::chemin),
                                             QString::fromLatin1(Plateforme::ExtensionGnome::interface),
                                             QStringLiteral("Changee"),
                                             [this](const QDBusMessage&) { changement.emettre(true); }};
            };
            return new Suivi;
        }();
        return suivi->changement.connecter(std::move(quand));
    };
    return services;
}

} // namespace Zidedevovozez
