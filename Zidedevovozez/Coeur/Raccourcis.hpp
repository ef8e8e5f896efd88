#pragma once

#include "Fondation/Planificateur.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

/// Runs the user's shortcuts and lists them, through the helper tool "zidedevovozez-raccourcis" (`run NAME`,
/// `list`) that ships beside the application's executable.
///
/// Nothing here is ever reported: a missing tool, a failed launch, an unknown or failing shortcut leave no trace.
/// Neither operation can hold the main thread: `lancer` starts the tool and returns without waiting for it, and
/// `lister` reads the tool's output on a thread of its own, within a time limit.
class Raccourcis
{
public:
    /// The helper tool's file name.
    static constexpr std::string_view nomOutil = "zidedevovozez-raccourcis";
    /// Seconds `lister` waits for the tool before killing it.
    static constexpr double delaiListe = 10.0;

    /// `outil`: the helper tool (by default the one beside the running executable). `planificateur` brings the
    /// listing back to the main thread; it must outlive every listing. `delaiListeMaximal`: seconds before a
    /// listing tool is killed.
    explicit Raccourcis(Fondation::Planificateur& planificateur, std::filesystem::path outil = outilParDefaut(),
                        double delaiListeMaximal = delaiListe);

    /// The helper tool beside the running executable.
    static std::filesystem::path outilParDefaut();

    /// Runs the shortcut `nom`, trimmed of white space and line breaks at both ends (blanks inside stay); a blank
    /// name runs nothing. The tool gets "run" and the name as two arguments, without a shell, with its output
    /// sent to the null device. The child is started before this returns (a shortcut asked for just before the
    /// application quits still runs) and is never waited for here; its status is not looked at.
    void lancer(std::string_view nom) const;

    /// Lists the user's shortcuts in the background and hands the names to `quandListe` on the main thread: the
    /// tool's output split by `decouper`. A tool that cannot be started gives an empty list; one that has not
    /// finished after the time limit is killed and what it wrote so far is used.
    void lister(std::function<void(std::vector<std::string>)> quandListe) const;

    /// The tool's output as names: decoded as UTF-8 (an invalid byte becomes U+FFFD), split at each line feed,
    /// empty pieces dropped, nothing else trimmed.
    static std::vector<std::string> decouper(std::string_view sortie);

private:
    Fondation::Planificateur& planificateur_;
    std::filesystem::path outil_;
    double delaiListeMaximal_;
};

} // namespace Zidedevovozez
