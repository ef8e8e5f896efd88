#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/InstanceUnique.hpp"
#include "Plateforme/PresenceBarre.hpp"
#include "Plateforme/RaccourciGlobalDuBureau.hpp"
#include "Plateforme/SignauxUnix.hpp"
#include "Plateforme/VeilleLogind.hpp"
#include "RozuriruveUI/CurseurAuRepos.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Zidedevovozez/Carnet/Carnet.hpp"
#include "Zidedevovozez/Carnet/FenetreCarnet.hpp"
#include "Zidedevovozez/Carnet/PremierPlanX11.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Fenetres/FenetresFlottantes.hpp"
#include "Zidedevovozez/Panneau/FileDesAvis.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Commandes.hpp"
#include "Zidedevovozez/VevedavevuzirAde/CompagnonRelais.hpp"
#include "Zidedevovozez/VevedavevuzirAde/ElementBarre.hpp"
#include "Zidedevovozez/VevedavevuzirAde/EssaisDeLancement.hpp"
#include "Zidedevovozez/VevedavevuzirAde/FenetrePrincipale.hpp"
#include "Zidedevovozez/VevedavevuzirAde/ProtocoleDeSortie.hpp"
#include "Zidedevovozez/VevedavevuzirAde/RespirationRelais.hpp"
#include "Zidedevovozez/VevedavevuzirAde/ToucheQuitter.hpp"

#include <QIcon>
#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Zidedevovozez {

/// The running application, once the Qt application exists and this process holds the single instance: the
/// coordinator (which restores a session left running), the floating windows on its mascot, the notebook, the
/// main window, the tray item, and the ways out (quit commands, termination signals, the system's power-off),
/// all tied together. The main panel comes back by the tray item, a click on the companion window, or a second
/// launch; the application's commands are the same actions in every menu. While a session runs, the system's
/// power-off and sleep wait for it to be written. Built on the main thread, kept for the life of the process.
class Application
{
public:
    /// `lancement`: when the process started, for the start-up's timing line.
    Application(std::vector<std::string> arguments, std::chrono::steady_clock::time_point lancement);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The launch sequence: the updater, the hot key, the companion, the main window in window mode, in notch
    /// mode the session panel 0.7 s later, and last the launch scenarios the command line asks for.
    void lancer();
    /// What a later launch of the application asks, and what came of it: the notebook does not open outside a
    /// session.
    Plateforme::ReponseInstance recevoir(Plateforme::MessageInstance message);
    /// Any way out: the deferred termination.
    void quitter() { sortie_.demander(); }

private:
    bool modeEncoche() const;
    /// The tray item's icon in the desktop's ink, named for the hosts when the icon is in the user's theme.
    QIcon iconeBarre() const;
    ServicesPanneau services();
    void reouvrir();
    void installerRaccourci();
    void suivreEmplacement();
    EssaisDeLancement::Parties partiesDesEssais();
    EssaisDeLancement::EtatCarnet etatCarnet();

    std::vector<std::string> arguments_;
    Fondation::Planificateur& planificateur_;
    std::shared_ptr<CompagnonRelais> compagnon_;
    std::shared_ptr<RespirationRelais> respiration_;
    Orchestre& orchestre_;
    Preferences& prefs_;
    /// The notices of the session panel, whose content is made afresh at each opening: they wait here meanwhile.
    FileDesAvis avisPanneauSeance_;
    Bureau bureau_;
    std::shared_ptr<Plateforme::ConnexionX11> x11_;
    std::unique_ptr<FenetresFlottantes> fenetres_;
    FenetreCarnet fenetreCarnet_;
    PremierPlanX11 premierPlan_;
    Carnet carnet_;
    std::unique_ptr<FenetrePrincipale> fenetre_;
    std::unique_ptr<ElementBarre> barre_;
    ProtocoleDeSortie sortie_;
    Commandes commandes_;
    Plateforme::SignauxUnix signaux_;
    Plateforme::VeilleLogind veille_;
    Plateforme::PresenceBarre presenceBarre_;
    /// The symbolic icon's name in the user's theme; empty when it cannot be put there.
    QString nomIcone_;
    Plateforme::RaccourciGlobalDuBureau* raccourci_ = nullptr;
    ToucheQuitter toucheQuitter_{[this] { quitter(); }};
    RozuriruveUI::CurseurAuRepos curseurAuRepos_;
    std::vector<Fondation::Connexion> connexions_;
    std::unique_ptr<EssaisDeLancement> essais_;
    std::unique_ptr<Signaux::SourcePremierPlan> devant_;
};

} // namespace Zidedevovozez
