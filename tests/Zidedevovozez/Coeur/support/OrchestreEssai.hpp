#pragma once

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/SourceDeSignaux.hpp"
#include "Sons/Melangeur.hpp"
#include "Zidedevovozez/Coeur/Compagnon.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Coeur/Respiration.hpp"
#include "Zidedevovozez/Coeur/Sonotheque.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/TempsManuel.hpp"
#include "commun/VariableTemporaire.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The coordinator's tests: its neighbours and the operating system played by recorders, the rest real.
namespace Essai {

/// A companion that notes what it is asked ("montrer", "cacher(1.5)", "rentrerPanneaux(puis)"...) and runs a
/// pour's continuation `delaiRentree` seconds later, or keeps it when that delay is negative.
class CompagnonEnregistreur final : public Zidedevovozez::Compagnon
{
public:
    explicit CompagnonEnregistreur(Fondation::Planificateur& planificateur) : planificateur_(planificateur) {}
    using Compagnon::rentrerPanneaux;

    void montrer() override { appels.push_back("montrer"); }
    void cacher(double apres) override;
    void actualiser() override { appels.push_back("actualiser"); }
    void quitter(Suite puis) override;
    void rentrerPanneaux(Suite puis) override;
    void rentrerFenetresTitrees(Suite puis) override;
    double largeurEncoche() const override { return largeur; }

    /// How many of the calls are `appel`.
    int nombre(const std::string& appel) const;

    std::vector<std::string> appels;
    double delaiRentree = 0.05;
    double largeur = 0;
    std::vector<Suite> suitesGardees;

private:
    void suivre(Suite puis);
    Fondation::Planificateur& planificateur_;
};

/// A breathing card that notes each showing and closing, and keeps the application it is shown for.
class RespirationEnregistreuse final : public Zidedevovozez::Respiration
{
public:
    struct Montree
    {
        Signaux::FicheApp app;
        std::string intention;
        friend bool operator==(const Montree&, const Montree&) = default;
    };

    void montrer(const Signaux::FicheApp& app, const std::string& intention) override
    {
        montrees.push_back({app, intention});
        app_ = app;
    }
    void fermer() override
    {
        ++fermetures;
        app_.reset();
    }
    const std::optional<Signaux::FicheApp>& app() const override { return app_; }

    std::vector<Montree> montrees;
    int fermetures = 0;

private:
    std::optional<Signaux::FicheApp> app_;
};

/// A polled source of the application in front, which the test sets; counts its starts and stops.
class SourcePremierPlanFactice final : public Signaux::SourceDeSignaux
{
public:
    void demarrer(Rappel) override { ++demarrages; }
    void arreter() override { ++arrets; }
    std::vector<Signaux::Releve> releves() override { return {Signaux::Releve::premierPlan(app)}; }

    std::optional<Signaux::FicheApp> app;
    int demarrages = 0;
    int arrets = 0;
};

/// A coordinator on the test's time: the journal and the settings in folders of their own, an offline mixer (or a
/// real-time one on `sortieSons`) made by the sound library when it first needs one, the recorders above, a
/// front-application source, and the shortcuts noted by name (`raccourcis`) unless `lancerRaccourci` is set before
/// `construire`.
struct BancOrchestre
{
    BancOrchestre();
    ~BancOrchestre();
    BancOrchestre(const BancOrchestre&) = delete;
    BancOrchestre& operator=(const BancOrchestre&) = delete;

    /// Builds the coordinator (again: on the same folders, as after a restart).
    Zidedevovozez::Orchestre& construire();
    Zidedevovozez::Orchestre& o() { return *orchestre; }
    void avancer(double secondes) { temps.avancer(secondes); }

    /// The mixer, made on demand by a synchronisation of the sound library when there is none yet.
    Sons::Melangeur& melangeur();

    /// Journal days in UTC, whatever the machine's zone.
    VariableTemporaire fuseau{"TZ", "UTC"};
    TempsManuel temps;
    DossierTemporaire dossierJournal;
    DossierTemporaire dossierReglages;
    Zidedevovozez::Preferences prefs;
    std::shared_ptr<CompagnonEnregistreur> compagnon;
    std::shared_ptr<RespirationEnregistreuse> respiration;
    std::shared_ptr<SourcePremierPlanFactice> premierPlan;
    /// The observer's sources; none (the default): `premierPlan` alone.
    std::vector<std::shared_ptr<Signaux::SourceDeSignaux>> sources;
    /// The engine's clock, and the system's (the same one unless a test gives another).
    std::shared_ptr<Fondation::Horloge> horloge;
    std::shared_ptr<Fondation::Horloge> horlogeSysteme;
    std::vector<std::string> raccourcis;
    Zidedevovozez::Orchestre::LanceurDeRaccourci lancerRaccourci;
    /// The sound library's ambiences and their loader; none (the default): the three noises only.
    std::filesystem::path dossierSons;
    Zidedevovozez::Sonotheque::Chargeur chargeurSons;
    /// The output of a real-time mixer; none (the default): the mixer renders offline.
    Sons::Melangeur::FabriqueSortie sortieSons;
    std::unique_ptr<Zidedevovozez::Orchestre> orchestre;
};

/// The root mean square of both channels of `tampon` from `de` to `a` seconds.
double niveau(const Sons::TamponPCM& tampon, double de, double a);

/// Sets `verificationEnCours` for the life of the object, then puts it back.
class VerificationEnCours
{
public:
    VerificationEnCours();
    ~VerificationEnCours();
    VerificationEnCours(const VerificationEnCours&) = delete;
    VerificationEnCours& operator=(const VerificationEnCours&) = delete;

private:
    bool avant_;
};

} // namespace Essai
