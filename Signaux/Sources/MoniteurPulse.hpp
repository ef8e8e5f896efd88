#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_source_info;
struct pa_source_output_info;

namespace Signaux {

/// A live view of the streams that record from the sound server (PulseAudio, or PipeWire's pulse server),
/// kept up to date by libpulse's own thread from the server's change notifications, and read from any thread
/// without waiting on the server.
class MoniteurPulse
{
public:
    /// One recording stream, with what it says of its application.
    struct Enregistrement
    {
        std::string idApplication;  ///< application.id, or the portal's app id of a sandboxed application
        std::string nomApplication; ///< application.name
        std::string binaire;        ///< application.process.binary
        friend bool operator==(const Enregistrement&, const Enregistrement&) = default;
    };

    enum class Etat
    {
        connexion,    ///< not connected yet
        pret,         ///< connected, and the list has been read at least once
        indisponible, ///< no server, or it went away
    };

    /// Connects at once to `serveur` ("unix:/run/user/1000/pulse/native"), or to libpulse's default server
    /// when empty. A server is never started for us.
    explicit MoniteurPulse(std::string serveur);
    ~MoniteurPulse();
    MoniteurPulse(const MoniteurPulse&) = delete;
    MoniteurPulse& operator=(const MoniteurPulse&) = delete;

    Etat etat() const;
    /// The streams that are not corked and record from a real source (a sink's monitor is not a microphone).
    std::vector<Enregistrement> enregistrements() const;
    /// Drops the connection and connects again (after the server went away).
    void reconnecter();

    // ------------------------------------------------------------------------------------------------------
private:
    // Called on libpulse's thread, with its lock held.
    void connecter();
    void deconnecter();
    void surEtatContexte();
    void relire();
    void surSource(const pa_source_info* info, int fin);
    void surSortie(const pa_source_output_info* info, int fin);
    void publier(Etat etat);

    std::string serveur_;
    pa_threaded_mainloop* boucle_ = nullptr;
    pa_context* contexte_ = nullptr;

    mutable std::mutex verrou_;
    Etat etat_ = Etat::connexion;
    std::vector<Enregistrement> enregistrements_;

    // A reading of the lists in progress (libpulse's thread only).
    bool lectureEnCours_ = false;
    bool aRelire_ = false;
    std::set<std::uint32_t> moniteurs_;
    std::vector<Enregistrement> collecte_;
};

} // namespace Signaux
