#pragma once

#include "Signaux/Sources/support/Processus.hpp"
#include "commun/DossierTemporaire.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Essai {

/// Writes a file, creating its folders.
void ecrire(const std::filesystem::path& chemin, const std::string& contenu);

/// Creates the Qt application once for the whole test program (the D-Bus connections and socket notifiers need
/// one).
void assurerApplicationQt();

/// Runs Qt's event loop until `condition` holds or `secondes` have passed; returns the condition.
bool attendreQue(const std::function<bool()>& condition, double secondes = 5);

/// Runs Qt's event loop for a while.
void tourner(double secondes);

/// Runs Qt's event loop for a while, calling `aChaqueTour` at each turn: a poll far more frequent than any real one,
/// for code that must not call a service more often however often it is polled.
void tourner(double secondes, const std::function<void()>& aChaqueTour);

/// A private X server (Xvfb) on a display number of its own.
class XvfbDeTest
{
public:
    /// Null, with the reason in `erreur`, when no Xvfb can be started. `ecran`: its screen's size, "LxH".
    static std::unique_ptr<XvfbDeTest> demarrer(std::string& erreur, const std::string& ecran = "640x480");
    const std::string& affichage() const { return affichage_; }

private:
    XvfbDeTest() = default;
    DossierTemporaire dossier_;
    std::unique_ptr<Processus> serveur_;
    std::string affichage_;
};

/// A private D-Bus daemon, listening on a socket in a temporary folder.
class BusDeTest
{
public:
    /// `services`: a folder of `.service` files, the programs the bus starts for the names they own.
    static std::unique_ptr<BusDeTest> demarrer(std::string& erreur, const std::filesystem::path& services = {});
    const std::string& adresse() const { return adresse_; }
    /// The daemon's process, for those who measure what it costs.
    pid_t pid() const { return daemon_->pid(); }

private:
    BusDeTest() = default;
    DossierTemporaire dossier_;
    std::unique_ptr<Processus> daemon_;
    std::string adresse_;
};

/// A private PulseAudio server with a null sink ("haut_parleur", whose monitor is "haut_parleur.monitor") and a
/// null source ("micro").
class PulseDeTest
{
public:
    /// `socket`: where it listens (its folders are made), as a desktop's server in the user's runtime folder;
    /// by default, in its own folder.
    static std::unique_ptr<PulseDeTest> demarrer(std::string& erreur, const std::filesystem::path& socket = {});
    /// "unix:/tmp/…/native".
    const std::string& serveur() const { return serveur_; }
    /// The server's process, for those who measure what it costs.
    pid_t pid() const { return serveurPulse_->pid(); }
    /// Starts `parec` recording `source`, with extra environment variables (PULSE_PROP…).
    std::unique_ptr<Processus> enregistrer(const std::string& source,
                                           std::map<std::string, std::string> environnement = {}) const;

private:
    PulseDeTest() = default;
    DossierTemporaire dossier_;
    std::unique_ptr<Processus> serveurPulse_;
    std::string serveur_;
};

} // namespace Essai
