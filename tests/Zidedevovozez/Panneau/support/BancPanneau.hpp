#pragma once

#include "Plateforme/Apparence.hpp"
#include "Plateforme/EcransFixes.hpp"
#include "Plateforme/FenetresApplications.hpp"
#include "Plateforme/GestionnaireFichiers.hpp"
#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "RozuriruveUI/Environnement.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "Zidedevovozez/Coeur/ControleurMisesAJour.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Coeur/Raccourcis.hpp"
#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/Panneau/ServicesReglages.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/TempsManuel.hpp"

#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

/// What the panel's tests share: the kit's fonts and the application's palette installed, French dates, and a
/// coordinator on the test's time (`Essai::BancOrchestre`: the journal and the settings in folders of their own,
/// journal days in UTC, recorders for the companion and the breathing card, an offline mixer, a front-application
/// source), with one manual time for the scheduler, the adjustable clock and the frame clock, an appearance,
/// fixed screens, a still pointer and a hint panel of their own (the desktop of the cards' living mascot), the
/// notebook, the quit and the errors noted, and the settings' desktop played by recorders (the running
/// applications, the file manager, the updater) with a resolver on a folder of desktop entries of its own.
namespace Essai {

/// The running applications, as the test sets them, in the window manager's order.
class FenetresFactices final : public Plateforme::FenetresApplications
{
public:
    std::vector<Plateforme::ResolveurIdentite::Identite> applicationsOuvertes() override { return ouvertes; }
    std::size_t iconifier(const std::string&) override { return 0; }

    std::vector<Plateforme::ResolveurIdentite::Identite> ouvertes;
};

/// The file manager: notes the folders and files it is asked to show.
class GestionnaireFichiersNote final : public Plateforme::GestionnaireFichiers
{
public:
    void ouvrirDossier(const std::filesystem::path& dossier) override { dossiers.push_back(dossier); }
    void montrerFichier(const std::filesystem::path& fichier) override { fichiers.push_back(fichier); }

    std::vector<std::filesystem::path> dossiers;
    std::vector<std::filesystem::path> fichiers;
};

/// The updater: counts the checks asked for.
class MisesAJourNote final : public Zidedevovozez::ControleurMisesAJour
{
public:
    void demarrer() override { ++demarrages; }
    void rechercher() override { ++recherches; }

    int demarrages = 0;
    int recherches = 0;
};

class BancPanneau : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    BancPanneau();
    ~BancPanneau() override;

    /// The kit's collaborators on the test's clocks and appearance.
    RozuriruveUI::Environnement environnement() { return {temps.planificateur, images, apparence}; }
    /// The panel's services on this desktop and this hint panel; the notebook, the quit and the errors noted; the
    /// settings' services of `reglages()`.
    Zidedevovozez::ServicesPanneau services();
    /// The settings' services on the recorders below, the coordinator's companion and `version`. The shortcuts
    /// runner is made at the first call, on `outilRaccourcis`.
    Zidedevovozez::ServicesReglages reglages(std::string version = "0.1.0");
    /// The same over other running applications and another resolver.
    Zidedevovozez::ServicesReglages reglagesSur(Plateforme::FenetresApplications& desFenetres,
                                                Plateforme::ResolveurIdentite& unResolveur,
                                                std::string version = "0.1.0");
    /// Writes a desktop entry in the resolver's folder.
    void entree(const std::string& id, const std::string& contenu);
    /// Moves the scheduler, the adjustable clock and the frame clock forward together, in steps shorter than a
    /// frame, then runs the turns posted meanwhile.
    void avancer(double secondes);

    /// Lets the widgets settle without moving time: the events posted in chain (a child's layout, then its
    /// parent's), the deferred deletions, and the scheduler's turns.
    void poser();

    /// The desktop of the mascot's views: these clocks, screens, appearance and pointer; a mascot's frame clock,
    /// whatever rate it asks for, relays the frames of `images`.
    Zidedevovozez::Bureau bureau();

    Zidedevovozez::Orchestre& orchestre() { return banc.o(); }
    Seance::MoteurDeSeance& moteur() { return banc.o().seance(); }
    CompagnonEnregistreur& compagnon() { return *banc.compagnon; }

    BancOrchestre banc;
    TempsManuel& temps = banc.temps;
    Zidedevovozez::Preferences& prefs = banc.prefs;
    Plateforme::HorlogeImagesManuelle images{60};
    Plateforme::Apparence apparence;
    Plateforme::EcransFixes ecrans;
    RozuriruveUI::HintPanel bulles;
    PointeurFixe pointeur;
    Zidedevovozez::Bureau bureau_ = bureau();
    int carnetsOuverts = 0;
    int demandesDeQuitter = 0;
    /// The errors the views showed themselves.
    std::vector<std::string> erreursSignalees;

    DossierTemporaire dossierEntrees;
    FenetresFactices fenetres;
    Plateforme::ResolveurIdentite resolveur{{dossierEntrees.chemin()}};
    GestionnaireFichiersNote fichiers;
    MisesAJourNote misesAJour;
    /// The shortcuts tool, when a test gives one before the settings' services are first asked for.
    std::filesystem::path outilRaccourcis = "/nonexistent/zidedevovozez-raccourcis";
    std::unique_ptr<Zidedevovozez::Raccourcis> raccourcis;

private:
    std::optional<Zidedevovozez::ServicesReglages> reglages_;
};

/// The texts shown inside `racine` by the kit's text widget, visible ones only, top to bottom then left to
/// right.
std::vector<QString> textesVisibles(const QWidget& racine);
/// Whether `texte` is one of them.
bool montre(const QWidget& racine, const QString& texte);

/// Types `texte` into `widget`, one key press per character, accented letters included.
void taper(QWidget& widget, const QString& texte);

/// Shows `widget` as a window of `largeur` at its height for that width, and lets it lay out and paint.
void montrer(QWidget& widget, int largeur);

} // namespace Essai
