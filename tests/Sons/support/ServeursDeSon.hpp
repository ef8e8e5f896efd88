#pragma once

// The sound servers the tests and benchmarks start for themselves, listening where a desktop's do (the runtime
// folder's "pulse/native"): a private PulseAudio, or a private PipeWire (its daemon, its session manager and its
// PulseAudio server) with a null sink, "haut_parleur", in both. Header only, for the programs that link the Linux
// sources' test support (its processes and its PulseAudio).
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnels.hpp"
#include "commun/Patienter.hpp"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace Sons::Essai {

/// Whether a server listens at the local socket `chemin`: one killed leaves its file behind, which refuses.
inline bool socketEcoute(const std::filesystem::path& chemin)
{
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    if (chemin.native().size() >= sizeof(adresse.sun_path)) return false;
    std::strcpy(adresse.sun_path, chemin.c_str());
    const int prise = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (prise < 0) return false;
    const bool ecoute = ::connect(prise, reinterpret_cast<const sockaddr*>(&adresse), sizeof(adresse)) == 0;
    ::close(prise);
    return ecoute;
}

/// A sound server a test starts, stops (SIGSTOP, SIGCONT) and kills as its own.
class ServeurDeSon
{
public:
    enum class Genre
    {
        pulseAudio,
        pipeWire,
    };
    virtual ~ServeurDeSon() = default;
    /// "unix:…/pulse/native": the socket the application reaches.
    virtual std::string serveur() const = 0;
    /// The process the application talks to (PulseAudio, or PipeWire's PulseAudio server).
    virtual pid_t pid() const = 0;
    /// Every process of the server, for those who measure what it costs.
    virtual std::vector<pid_t> pids() const = 0;

    void suspendre() const { ::kill(pid(), SIGSTOP); }
    void reprendre() const { ::kill(pid(), SIGCONT); }

    /// A server of that kind whose socket is `dossierExecution`/pulse/native; null, with the reason in `erreur`,
    /// when it cannot start.
    static std::unique_ptr<ServeurDeSon> demarrer(Genre genre, const std::filesystem::path& dossierExecution,
                                                  std::string& erreur);
};

/// A private PulseAudio.
class PulseAudioDeTest final : public ServeurDeSon
{
public:
    explicit PulseAudioDeTest(std::unique_ptr<::Essai::PulseDeTest> pulse) : pulse_(std::move(pulse)) {}
    std::string serveur() const override { return pulse_->serveur(); }
    pid_t pid() const override { return pulse_->pid(); }
    std::vector<pid_t> pids() const override { return {pulse_->pid()}; }

private:
    std::unique_ptr<::Essai::PulseDeTest> pulse_;
};

/// A private PipeWire: the daemon with a null sink, WirePlumber to link the streams to it (on a session bus of its
/// own, without which it does not run), and its PulseAudio server, all in the given runtime folder (as a
/// desktop's), their settings and state in a folder of their own. Without its PulseAudio server, it is a session
/// that only PipeWire's own clients reach.
class PipeWireDeTest final : public ServeurDeSon
{
public:
    /// Without its session manager (`avecGestionnaire` false), it takes its clients in and links no stream: a
    /// stream asked for over its PulseAudio server is never made.
    static std::unique_ptr<PipeWireDeTest> demarrer(const std::filesystem::path& dossierExecution, std::string& erreur,
                                                    bool avecPulse = true, bool avecGestionnaire = true)
    {
        const std::vector<const char*> programmes =
            avecPulse ? std::vector{"pipewire", "wireplumber", "pipewire-pulse", "pactl", "pw-dump"}
                      : std::vector{"pipewire", "wireplumber", "pw-dump"};
        for (const char* programme : programmes)
            if (!::Essai::programmeDisponible(programme)) {
                erreur = std::string(programme) + " est introuvable : pas de serveur PipeWire pour l'essai";
                return nullptr;
            }
        std::unique_ptr<PipeWireDeTest> pw(new PipeWireDeTest);
        pw->bus_ = ::Essai::BusDeTest::demarrer(erreur);
        if (!pw->bus_) return nullptr;
        const auto& dossier = pw->dossier_.chemin();
        // Everything it reads or writes stays in its folders (its runtime folder is the one given, as a desktop's).
        auto dossiers = ::Essai::DossiersPersonnels::dans(dossier);
        dossiers.execution = dossierExecution;
        std::filesystem::create_directories(dossiers.configuration / "pipewire" / "pipewire.conf.d");
        std::filesystem::create_directories(dossierExecution);
        std::ofstream(dossiers.configuration / "pipewire" / "pipewire.conf.d" / "haut-parleur.conf")
            << "context.objects = [\n"
               "  { factory = adapter\n"
               "    args = { factory.name = support.null-audio-sink node.name = \"haut_parleur\"\n"
               "             media.class = \"Audio/Sink\" audio.position = \"FL,FR\" } }\n"
               "]\n";
        // It must find no desktop's bus nor display.
        std::map<std::string, std::string>& environnement = pw->environnement_;
        environnement = dossiers.variables();
        environnement.insert({
            {"DBUS_SESSION_BUS_ADDRESS", pw->bus_->adresse()},
            {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (dossier / "pas-de-bus").string()},
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
        });
        if (avecPulse) pw->serveur_ = "unix:" + (dossierExecution / "pulse" / "native").string();
        pw->pipewire_ = std::make_unique<::Essai::Processus>(std::vector<std::string>{"pipewire"}, environnement,
                                                             (dossier / "pipewire.log").string());
        // Its clients are started once it answers: a daemon killed before it left its socket's file there.
        if (!::Essai::patienter([&] { return socketEcoute(dossierExecution / "pipewire-0"); }, 10)) {
            erreur = "pipewire n'a pas démarré (voir son journal)";
            return nullptr;
        }
        if (avecGestionnaire)
            pw->wireplumber_ = std::make_unique<::Essai::Processus>(std::vector<std::string>{"wireplumber"},
                                                                    environnement,
                                                                    (dossier / "wireplumber.log").string());
        // Ready once the session manager has taken the sink in and made it the default: it links the streams from
        // then on. A stream that comes sooner may be linked to a sink it has not set up yet, and never play.
        const auto gere = [&] { return pw->decrire().find("\"default.audio.sink\"") != std::string::npos; };
        if (avecGestionnaire && !::Essai::patienter(gere, 15)) {
            erreur = "wireplumber n'a pas pris en charge le haut-parleur de pipewire (voir son journal)";
            return nullptr;
        }
        if (!avecPulse) return pw;
        pw->pulse_ = std::make_unique<::Essai::Processus>(std::vector<std::string>{"pipewire-pulse"}, environnement,
                                                          (dossier / "pipewire-pulse.log").string());
        const auto pret = [&] {
            ::Essai::Processus puits({"pactl", "--server=" + pw->serveur_, "list", "short", "sinks"});
            while (const auto ligne = puits.lireLigne(2))
                if (ligne->find("haut_parleur") != std::string::npos) return true;
            return false;
        };
        if (!::Essai::patienter(pret, 15)) {
            erreur = "le serveur PulseAudio de PipeWire ne répond pas (voir ses journaux)";
            return nullptr;
        }
        return pw;
    }

    /// Empty without its PulseAudio server.
    std::string serveur() const override { return serveur_; }
    /// PipeWire's daemon without its PulseAudio server.
    pid_t pid() const override { return pulse_ ? pulse_->pid() : pipewire_->pid(); }
    std::vector<pid_t> pids() const override
    {
        std::vector<pid_t> resultat{pipewire_->pid()};
        if (wireplumber_) resultat.push_back(wireplumber_->pid());
        if (pulse_) resultat.push_back(pulse_->pid());
        return resultat;
    }

    /// What the daemon holds now (its nodes, links, clients…), as pw-dump writes it: JSON.
    std::string decrire() const
    {
        ::Essai::Processus dump({"pw-dump"}, environnement_);
        std::string json;
        while (const auto ligne = dump.lireLigne(2))
            json += *ligne + "\n";
        return json;
    }

private:
    PipeWireDeTest() = default;
    ::Essai::DossierTemporaire dossier_;
    std::unique_ptr<::Essai::BusDeTest> bus_;
    /// Its clients' environment (their runtime folder, their bus).
    std::map<std::string, std::string> environnement_;
    std::string serveur_;
    // Stopped in the reverse order: the PulseAudio server first.
    std::unique_ptr<::Essai::Processus> pipewire_;
    std::unique_ptr<::Essai::Processus> wireplumber_;
    std::unique_ptr<::Essai::Processus> pulse_;
};

inline std::unique_ptr<ServeurDeSon> ServeurDeSon::demarrer(Genre genre, const std::filesystem::path& dossierExecution,
                                                            std::string& erreur)
{
    if (genre == Genre::pipeWire) return PipeWireDeTest::demarrer(dossierExecution, erreur);
    auto pulse = ::Essai::PulseDeTest::demarrer(erreur, dossierExecution / "pulse" / "native");
    if (!pulse) return nullptr;
    return std::make_unique<PulseAudioDeTest>(std::move(pulse));
}

} // namespace Sons::Essai
