#pragma once

#include "Plateforme/FenetresApplications.hpp"
#include "Plateforme/GestionnaireFichiers.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "Zidedevovozez/Coeur/Compagnon.hpp"
#include "Zidedevovozez/Coeur/ControleurMisesAJour.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Raccourcis.hpp"
#include "Zidedevovozez/Panneau/ServicesReglages.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"

#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QWidget;

/// What the tests of the journal, sounds and settings tabs share: the panel's fixture, a coordinator on its time
/// and settings (journal in a folder of its own, an offline mixer, no signal source), and
/// the desktop played by recorders: the companion, the running applications, the file manager, the updater.
namespace Essai {

/// The companion: notes each call ("montrer", "cacher(0)", "actualiser"...).
class CompagnonNote final : public Zidedevovozez::Compagnon
{
public:
    void montrer() override { appels.push_back("montrer"); }
    void cacher(double apres) override;
    void actualiser() override { appels.push_back("actualiser"); }
    void quitter(Suite) override { appels.push_back("quitter"); }
    void rentrerPanneaux(Suite) override { appels.push_back("rentrerPanneaux"); }
    void rentrerFenetresTitrees(Suite) override { appels.push_back("rentrerFenetresTitrees"); }
    double largeurEncoche() const override { return largeur; }

    std::vector<std::string> appels;
    double largeur = 0;
};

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

class BancOnglets : public BancPanneau
{
protected:
    /// `dossierSons`: the ambiences of the catalogue; none: the three noises only.
    explicit BancOnglets(std::filesystem::path dossierSons = {});
    ~BancOnglets() override;

    Zidedevovozez::Orchestre& o() { return *orchestre; }
    /// The settings' services on the recorders above; `version` as given. The shortcuts runner is made at the
    /// first call, on `outilRaccourcis`.
    Zidedevovozez::ServicesReglages reglages(std::string version = "0.1.0");
    /// The same over other running applications and another resolver.
    Zidedevovozez::ServicesReglages reglagesSur(Plateforme::FenetresApplications& desFenetres,
                                                Plateforme::ResolveurIdentite& unResolveur,
                                                std::string version = "0.1.0");
    /// Writes a desktop entry in the resolver's folder.
    void entree(const std::string& id, const std::string& contenu);

    DossierTemporaire dossierJournal;
    DossierTemporaire dossierEntrees;
    CompagnonNote compagnon;
    FenetresFactices fenetres;
    Plateforme::ResolveurIdentite resolveur{{dossierEntrees.chemin()}};
    GestionnaireFichiersNote fichiers;
    MisesAJourNote misesAJour;
    /// The shortcuts tool, when a test gives one (`outilRaccourcis`) before building the settings' services.
    std::filesystem::path outilRaccourcis = "/nonexistent/zidedevovozez-raccourcis";
    std::unique_ptr<Zidedevovozez::Raccourcis> raccourcis;
    std::unique_ptr<Zidedevovozez::Orchestre> orchestre;
};

/// The texts shown inside `racine` by the kit's text widget, visible ones only, top to bottom then left to
/// right.
std::vector<QString> textesVisibles(const QWidget& racine);
/// Whether `texte` is one of them.
bool montre(const QWidget& racine, const QString& texte);

} // namespace Essai
