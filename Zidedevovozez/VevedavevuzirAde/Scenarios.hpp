#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Which launch scenarios a command line asks for: a pure reading of the arguments, made once the application
/// has launched. Options are matched as whole arguments, letter case and accents as written.
namespace Zidedevovozez {

/// The scenarios asked for, each with what it needs. Several may be asked at once; they then run side by side.
struct ScenariosDemandes
{
    /// "--essai-fenetres D": the window check into folder D (as given: a relative path is relative to the
    /// process's current folder).
    std::optional<std::filesystem::path> fenetres;
    /// "--essai-onglets": the tab tour.
    bool onglets = false;
    /// "--essai-pensee": the notebook check.
    bool pensee = false;
    /// "--essai-commencer": the start loop.
    bool commencer = false;
    /// "--essai-fin": the end-of-session run.
    bool fin = false;
    /// "--essai-direct N": a session starts at once and ends after N seconds.
    std::optional<double> direct;
    /// "--photos D", looked for only after a valid "--essai-direct": the photo run into folder D.
    std::optional<std::filesystem::path> photos;

    friend bool operator==(const ScenariosDemandes&, const ScenariosDemandes&) = default;
};

/// The largest number of seconds "--essai-direct" takes, either way: the monotonic clock counts nanoseconds in a
/// signed 64-bit number, and a wait must stay within it.
inline constexpr double secondesDirectesMax = 9.2e9;

/// Reads `arguments` (the program's path excluded). An option that needs a value takes the argument right after
/// its first occurrence, whatever it is; given last, it asks for nothing. The seconds of "--essai-direct" read
/// the whole argument as a decimal number with a full stop, whatever the locale: no blank before it, nothing
/// left over, finite and within `secondesDirectesMax`; otherwise neither the session, nor the timed run, nor the
/// photo run starts.
ScenariosDemandes analyserScenarios(const std::vector<std::string>& arguments);

/// The tabs the tour visits without the variable "ONGLETS".
inline constexpr std::string_view ongletsParDefaut = "journee,sons,reglages,seance,sons,journee,seance";

/// The tour's tabs: `valeur` (the variable "ONGLETS", none when unset, else the default list) cut at each comma,
/// empty pieces dropped, names kept as written (blanks included), repeats visited again.
std::vector<std::string> ongletsDemandes(const std::optional<std::string>& valeur);

/// The variable "FIN" asks for the summary: exactly "bilan".
bool bilanDemande(const std::optional<std::string>& valeur);

} // namespace Zidedevovozez
