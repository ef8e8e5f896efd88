#pragma once

#include "Signaux/Sources/support/Processus.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Essai {

/// Some of the desktop's services played on one bus by one process (tests/commun/bus/service-factice.py, whose
/// header lists the roles: "logind", "portail", "barre", "mutter", "kwin", "gnome"), in one manner. It leaves the bus
/// with the object, or at `arreter`; its log stays, for the calls it received and the answers it sent.
class ServiceFactice
{
public:
    enum class Maniere
    {
        /// Answers at once.
        ok,
        /// Answers every call with an error.
        erreur,
        /// Answers every call `delaiLent` seconds late.
        lent,
        /// Never answers; its names stay owned.
        muet,
    };
    /// Past the five seconds a slow service takes, so that a caller whose own limit is five seconds gives up rather
    /// than racing the answer.
    static constexpr double delaiLent = 5.5;

    /// One line of the log: `quoi` is "appel" (a call received), "reponse" (its answer sent), "relache" (a lock
    /// let go by its holder), "presse" (the hot key pressed); `instant` on the steady clock, in seconds.
    struct Evenement
    {
        double instant = 0;
        std::string quoi;
        std::string membre;
        std::string interface;
    };

    struct Options
    {
        Maniere maniere = Maniere::ok;
        /// How late a slow service answers, in seconds.
        double delai = delaiLent;
        /// The portal presses the hot key once it is bound.
        bool activer = false;
        /// More of the program's options: what the portal's settings say ("--schema", "--animations"...).
        std::vector<std::string> autres;
    };

    /// Starts the process on the bus at `adresse` with its log at `journal`; returns once every name is owned, or
    /// after a few seconds (`estPret` tells).
    ServiceFactice(const std::string& adresse, const std::vector<std::string>& roles, std::filesystem::path journal,
                   const Options& options);

    /// Whether the fake can run here: the system's python3 with dbus-python and PyGObject.
    static bool disponible();

    bool estPret() const { return pret_; }
    /// Leaves the bus, as a service that stops or crashes: its names go, its calls on the way get no answer.
    void arreter();
    std::vector<Evenement> evenements() const;
    /// How many events of that kind concern the member `membre`.
    std::size_t nombre(const std::string& quoi, const std::string& membre) const;

private:
    std::filesystem::path journal_;
    std::unique_ptr<Processus> processus_;
    bool pret_ = false;
};

} // namespace Essai
