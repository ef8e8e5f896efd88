#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "Signaux/SourceDeSignaux.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Signaux {

class MoniteurPulse;

/// Whether some audio input is running, and the identities of the applications that record, polled.
///
/// From the sound server (PulseAudio, or PipeWire's pulse server): the recording streams that are not corked
/// and do not record a sink's monitor, each application's identity resolved like a window's. Without a sound
/// server: the kernel's capture devices in /proc/asound, running or not, with no identity. The connection to the
/// server is made by `demarrer` (or the first poll) and dropped by `arreter`; while it is being made, the
/// source reports nothing for up to two seconds.
class SourceMicro final : public SourceDeSignaux
{
public:
    /// `serveurPulse`: the server's address, libpulse's default when empty; `racineAsound` stands for
    /// /proc/asound. `planificateur` times the waits before a server that failed is looked for again (5 s,
    /// doubling up to 5 minutes: `Fondation::Relance`); it must outlive the source.
    SourceMicro(std::string serveurPulse, std::filesystem::path racineAsound,
                std::shared_ptr<Plateforme::ResolveurIdentite> resolveur, Fondation::Planificateur& planificateur);
    ~SourceMicro() override;

    void demarrer(Rappel rappel) override;
    void arreter() override;
    std::vector<Releve> releves() override;

    /// Whether some capture device is running according to the kernel's status files; absent when there is no
    /// capture device at all.
    static std::optional<bool> captureEnCours(const std::filesystem::path& racineAsound);

private:
    using Horloge = std::chrono::steady_clock;

    void assurerMoniteur();
    std::vector<Releve> selonAsound() const;

    std::string serveurPulse_;
    std::filesystem::path racineAsound_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur_;
    std::unique_ptr<MoniteurPulse> pulse_;
    Horloge::time_point derniereConnexion_;
    Fondation::Relance relance_;
    /// The failure of the current connection has been counted (once, when first seen).
    bool echecCompte_ = false;
};

} // namespace Signaux
