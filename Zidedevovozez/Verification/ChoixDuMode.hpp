#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Which developer mode a command line asks for: a pure reading of the arguments, made before anything runs.
namespace Zidedevovozez::Verification {

/// The developer modes, in the order the command line is searched for them.
enum class Mode
{
    essaiPanneauReel,
    essaiPremiereImage,
    capture,
    filmGenie,
    filmBalancement,
    banc,
    filmMascotte,
};

/// The option that asks for `mode` ("--film-genie"…).
std::string_view option(Mode mode);
/// `mode` writes into a folder given after its option (all but the benchmark).
bool prendUnDossier(Mode mode);

/// A mode and the argument that followed its option, taken as it stands (empty for the benchmark).
struct Choix
{
    Mode mode;
    std::string dossier;
    friend bool operator==(const Choix&, const Choix&) = default;
};

/// The mode `arguments` (the whole command line, the program's path included) ask for, or none.
///
/// The options are looked for in a fixed order, not in the order they are given: "--essai-panneau-reel",
/// "--essai-premiere-image", "--capture", "--film-genie" and "--film-balancement", each counting only when an
/// argument follows its first occurrence (that argument is the folder, even when it starts with "--"); then
/// "--banc" anywhere; then "--film-mascotte" as the first five. An option given last is skipped as if absent.
std::optional<Choix> choisirMode(const std::vector<std::string>& arguments);

/// The first mode, in the order they are looked for, whose option's first occurrence is the last argument: it
/// lacks its folder. None when every mode option given has its folder (the benchmark takes none).
std::optional<Mode> modeSansDossier(const std::vector<std::string>& arguments);

/// `argument` is one of `arguments`, exactly and whole (the extras "transparente", "--calques", "--encoche"…).
bool present(const std::vector<std::string>& arguments, std::string_view argument);

} // namespace Zidedevovozez::Verification
