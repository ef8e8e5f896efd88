#include "Zidedevovozez/VevedavevuzirAde/Application.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/Loc.hpp"
#include "Plateforme/Apparence.hpp"
#include "Plateforme/FenetresX11.hpp"
#include "Plateforme/RegistreFenetres.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "Zidedevovozez/Coeur/DossierRaccourcis.hpp"
#include "Zidedevovozez/Coeur/MisesAJour.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Fenetres/Encoche.hpp"
#include "Zidedevovozez/Fenetres/MoniteurImages.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/SuiviImages.hpp"
#include "Zidedevovozez/Panneau/CentreDeNotifications.hpp"
#include "Zidedevovozez/Verification/FenetresEnPhoto.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Arguments.hpp"
#include "Zidedevovozez/VevedavevuzirAde/FabriquePanneau.hpp"
#include "Zidedevovozez/VevedavevuzirAde/IconeBarre.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Lancement.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdlib>
#include <fmt/format.h>
#include <iostream>

namespace Zidedevovozez {

namespace {

/// The main window's height cap and corners.
constexpr double hauteurMaxPanneau = 460;
constexpr double arrondiPanneau = 0;

} // namespace

Application::Application(std::vector<std::string> arguments, std::chrono::steady_clock::time_point lancement)
    : arguments_(std::move(arguments)), planificateur_(RozuriruveUI::planificateurDuKit()),
      compagnon_(std::make_shared<CompagnonRelais>(planificateur_)),
      respiration_(std::make_shared<RespirationRelais>()),
      orchestre_(Orchestre::partage(planificateur_, compagnon_, respiration_)), prefs_(orchestre_.prefs()),
      avisPanneauSeance_(orchestre_), bureau_(Bureau::application(planificateur_)),
      x11_(Plateforme::ConnexionX11::ouvrir()),
      fenetres_(std::make_unique<FenetresFlottantes>(
          bureau_, prefs_, orchestre_.mascotte(),
          [this](double hauteurMax, double arrondi) {
              ServicesPanneau services = this->services();
              services.avis = &avisPanneauSeance_;
              return fabriquerPanneau(orchestre_, prefs_, std::move(services), hauteurMax, arrondi);
          },
          x11_ ? std::make_shared<Plateforme::FenetresX11>(x11_, Plateforme::ResolveurIdentite::duBureau()) : nullptr)),
      fenetreCarnet_(bureau_, RozuriruveUI::HintPanel::shared()), premierPlan_(x11_),
      carnet_({[this] { return !orchestre_.seance().etat().estAucuneSeance(); },
               [this](const std::string& texte) { orchestre_.noter(texte); }},
              fenetres_->panneauSeance, fenetreCarnet_, &premierPlan_, planificateur_, bureau_.horloge),
      sortie_(planificateur_,
              {[this] { return !orchestre_.seance().etat().estAucuneSeance(); }, [this] { orchestre_.terminer(); },
               [this](ProtocoleDeSortie::Suite puis) { compagnon_->rentrerFenetresTitrees(std::move(puis)); },
               [this](ProtocoleDeSortie::Suite puis) { compagnon_->quitter(std::move(puis)); },
               [this] { orchestre_.seance().reessayerLesEcritures(); }, [this] { prefs_.vider(); },
               [] { QCoreApplication::exit(0); }, [] { return verificationEnCours; }}),
      // The updater is made here even for a developer run (which does not start it): its answers have one way to
      // the user from the first check, whichever menu or button asks.
      commandes_(MisesAJour::partage().controleur(), [this] { quitter(); }),
      veille_(QDBusConnection::systemBus(), planificateur_, QStringLiteral("Zidedevovozez"),
              QString::fromStdString(Fondation::Loc::texte("Enregistrer la séance en cours"))),
      presenceBarre_(QDBusConnection::sessionBus(), planificateur_)
{
    // The coordinator was built before the windows that show its mascot: from now on it reaches them.
    compagnon_->relier(&fenetres_->compagnon);
    respiration_->relier(&fenetres_->respiration);

    fenetre_ = std::make_unique<FenetrePrincipale>(
        fabriquerPanneau(orchestre_, prefs_, services(), hauteurMaxPanneau, arrondiPanneau), commandes_.liste());
    // The tray is asked for once the window has painted (or at launch, without a window then): making the tray item
    // has Qt wait on the desktop's tray watcher, which must never hold the first window back.
    fenetre_->quandPremiereImage = [this, lancement, mesure = mesureDemandee()] {
        if (mesure) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lancement).count();
            ecrireSurErreur(fmt::format("première image du panneau : {:.1f} ms\n", ms));
        }
        presenceBarre_.demarrer();
    };
    // The symbolic icon goes into the user's theme (when it is not installed) now, before any window maps, whether
    // or not the desktop turns out to have a tray: a shell notices a new file in its icon theme only when it looks
    // into the theme's folders again, at most every few seconds. GNOME's tray, given the name of a file put there
    // just before the item was made, drew the item's picture instead.
    nomIcone_ = IconeBarre::nomPourLesHotes(Fondation::dossierRessources());
    barre_ = std::make_unique<ElementBarre>(
        ElementBarre::Actions{[this] { fenetre_->basculer(); }, [this] { fenetre_->ramener(); }}, commandes_.liste(),
        iconeBarre());
    connexions_.push_back(
        Plateforme::Apparence::partagee().changement.connecter([this] { barre_->definirIcone(iconeBarre()); }));
    // The tray item is made once the desktop is known to show a tray; until then (and without one) the main window
    // and the companion are the way in.
    connexions_.push_back(
        presenceBarre_.changement.connecter([this](bool presente) { barre_->barreDuBureau(presente); }));
    // Without a tray (GNOME without its extension, a bare window manager) the companion window is the way back, by
    // the tray's own rule.
    fenetres_->compagnon.quandClique = [this] { fenetre_->basculer(); };
    fenetres_->compagnon.definirCommandes(commandes_.liste());

    QCoreApplication::instance()->installEventFilter(&toucheQuitter_);
    connexions_.push_back(signaux_.recu.connecter([this](int) { quitter(); }));
    // The power-off: nothing may wait any more, and the session must be on disk before the system goes.
    connexions_.push_back(veille_.extinctionAnnoncee.connecter([this] {
        sortie_.annoncerExtinction();
        quitter();
    }));
    // Back from sleep: an elapsed phase is told at once rather than at the follow loop's next wake-up.
    connexions_.push_back(veille_.veille.connecter([this](bool endormi) {
        if (!endormi) orchestre_.seance().actualiser();
    }));
    // The power-off and the sleep wait while a session runs (a restored one too), until it is on disk.
    veille_.retenir(orchestre_.seance().seance().has_value());
    connexions_.push_back(orchestre_.seance().changementSeance().connecter(
        [this](const std::optional<Seance::SeanceEnCours>& seance) { veille_.retenir(seance.has_value()); }));
    // The do-not-disturb shortcuts are there as soon as the user asks for them.
    connexions_.push_back(prefs_.couperNotifications.changement().connecter([](const bool& couper) {
        if (couper) poserRaccourcisLivres();
    }));
}

Application::~Application()
{
    QCoreApplication::instance()->removeEventFilter(&toucheQuitter_);
    compagnon_->relier(nullptr);
    respiration_->relier(nullptr);
}

QIcon Application::iconeBarre() const
{
    // Hosts that look the symbolic icon up by name draw it in their own panel's colours, but only when they load
    // it: it is given again when the desktop turns light or dark. Hosts that take pictures get the face drawn in
    // the desktop's ink.
    return IconeBarre::icone(Plateforme::Apparence::partagee().estSombre(nullptr) ? Qt::white : Qt::black, nomIcone_);
}

bool Application::modeEncoche() const
{
    return Encoche::mode(prefs_.emplacement(), bureau_.ecrans.liste());
}

ServicesPanneau Application::services()
{
    ServicesPanneau services = ServicesPanneau::application();
    services.ouvrirCarnet = [this] { carnet_.ouvrir(); };
    services.quitter = [this] { quitter(); };
    // A developer run is watched from outside: the notices the panels show are among what it says.
    if (Arguments::contientUnEssai(arguments_))
        services.rapporterAvis = [](const std::string& ligne) { ecrireSurErreur(ligne); };
    return services;
}

void Application::lancer()
{
    Lancement::Parties parties{arguments_,
                               [this] { return modeEncoche(); },
                               [this] { return !orchestre_.seance().etat().estAucuneSeance(); },
                               [this] { return prefs_.mascotteToujours(); },
                               [] { MisesAJour::partage().demarrer(); },
                               [this] { installerRaccourci(); },
                               *compagnon_,
                               fenetres_->panneauSeance};
    Lancement::lancer(planificateur_, parties);
    suivreEmplacement();
    // The window opens at launch except in notch mode, where the session panel under the wing is the way in.
    if (!modeEncoche() || verificationEnCours)
        fenetre_->presenter();
    else
        presenceBarre_.demarrer();
    // Last: the scenarios find the application as a user would.
    essais_ = std::make_unique<EssaisDeLancement>(partiesDesEssais());
    essais_->demarrer(analyserScenarios(arguments_));
}

EssaisDeLancement::Parties Application::partiesDesEssais()
{
    using Vue = EssaisDeLancement::Vue;
    auto& panneau = fenetres_->panneauSeance;
    return {
        planificateur_,
        bureau_.horloge,
        [](const std::string& ligne) { ecrireSurErreur(ligne); },
        [](const char* nom) -> std::optional<std::string> {
            const char* valeur = std::getenv(nom);
            return valeur != nullptr ? std::optional<std::string>(valeur) : std::nullopt;
        },
        [](const std::filesystem::path& dossier, const std::string& nom) {
            Verification::capturerFenetre(dossier, nom);
        },
        [] {
            for (const auto& f : Plateforme::RegistreFenetres::liste())
                if (f.titree && f.fenetre && f.fenetre->isVisible()) f.fenetre->close(); // its owner may refuse
        },
        [&panneau] { panneau.ouvrir(); },
        [&panneau] { panneau.fermer(); },
        [&panneau]() -> std::optional<Fondation::Rectangle> {
            if (panneau.panneau() == nullptr) return std::nullopt;
            return Verification::cadreDe(*panneau.panneau());
        },
        [](const std::string& onglet) { CentreDeNotifications::defaut().poster(notificationChangerOnglet, onglet); },
        [this](Vue vue, const std::string& nom, double duree) {
            const QWidget* fenetre = vue == Vue::panneauSeance
                                         ? static_cast<const QWidget*>(fenetres_->panneauSeance.panneau())
                                         : static_cast<const QWidget*>(fenetres_->compagnon.panneau());
            MoniteurImages::mesurer(bureau_, fenetre, nom, duree);
        },
        [this] { carnet_.ouvrir(); },
        [this] { return etatCarnet(); },
        [this](std::string_view intention) { orchestre_.lancer(intention); },
        [this] { orchestre_.terminer(); },
        [this](bool fort) { orchestre_.mascotte().reveiller(fort); },
        [this] { orchestre_.mascotte().endormir(); },
        horlogeEssai ? std::function<void(double)>([horloge = horlogeEssai](double s) { horloge->avancer(s); })
                     : nullptr,
        [this] { quitter(); },
    };
}

EssaisDeLancement::EtatCarnet Application::etatCarnet()
{
    EssaisDeLancement::EtatCarnet etat;
    const PanneauFlottant* panneau = fenetres_->panneauSeance.panneau();
    etat.panneauOuvert = panneau != nullptr && panneau->isVisible();
    if (const QWidget* cle = QApplication::activeWindow()) {
        etat.cle = EssaisDeLancement::FenetreCle{Verification::classeDe(*cle), Verification::cadreDe(*cle)};
        etat.active = true;
    }
    // The notebook is known by what it is, not by its size.
    const QWidget* carnet = Plateforme::RegistreFenetres::premiere(Plateforme::RegistreFenetres::roleCarnet);
    etat.carnetVisible = carnet != nullptr && carnet->isVisible();
    if (!devant_ && x11_ && x11_->estValide())
        devant_ = std::make_unique<Signaux::SourcePremierPlan>(x11_, Plateforme::ResolveurIdentite::duBureau());
    if (devant_)
        if (const auto app = devant_->applicationActive()) etat.devant = app->nom;
    return etat;
}

void Application::suivreEmplacement()
{
    // The tray item is there exactly while the mascot does not live in the notch.
    barre_->montrer(!modeEncoche());
    connexions_.push_back(prefs_.emplacement.changement().connecter(
        [this](const Preferences::Emplacement&) { barre_->montrer(!modeEncoche()); }));
}

void Application::installerRaccourci()
{
    if (!raccourci_) {
        // The desktop's global shortcuts service where there is one, else the X server's grab.
        raccourci_ = &Plateforme::RaccourciGlobalDuBureau::partage(planificateur_);
        connexions_.push_back(
            raccourci_->inscriptionChangee.connecter([](const Plateforme::RaccourciGlobal::Inscription& inscription) {
                if (const auto ligne = inscription.message(); !ligne.empty()) std::cerr << ligne << std::endl;
            }));
    }
    raccourci_->definirAction([this] { carnet_.ouvrir(); });
    const auto inscription = raccourci_->inscrire();
    if (const auto ligne = inscription.message(); !ligne.empty()) std::cerr << ligne << std::endl;
}

Plateforme::ReponseInstance Application::recevoir(Plateforme::MessageInstance message)
{
    switch (message) {
    case Plateforme::MessageInstance::rouvrir:
        reouvrir();
        break;
    case Plateforme::MessageInstance::ouvrirCarnet:
        if (!carnet_.ouvrir()) return Plateforme::ReponseInstance::horsSeance;
        break;
    }
    return Plateforme::ReponseInstance::fait;
}

void Application::reouvrir()
{
    switch (Lancement::reouverture(modeEncoche(), fenetres_->panneauSeance.visible())) {
    case Lancement::Reouverture::rien:
        return;
    case Lancement::Reouverture::ouvrirPanneauSeance:
        fenetres_->panneauSeance.ouvrir();
        return;
    case Lancement::Reouverture::montrerFenetre:
        fenetre_->ramener();
        return;
    }
}

} // namespace Zidedevovozez
