#include "Zidedevovozez/Verification/ChoixDuMode.hpp"

#include <algorithm>
#include <array>

namespace Zidedevovozez::Verification {

namespace {

/// The modes in the order they are looked for.
constexpr std::array ordre{Mode::essaiPanneauReel, Mode::essaiPremiereImage, Mode::capture,
                           Mode::filmGenie,        Mode::filmBalancement,    Mode::banc,
                           Mode::filmMascotte};

} // namespace

std::string_view option(Mode mode)
{
    switch (mode) {
    case Mode::essaiPanneauReel:
        return "--essai-panneau-reel";
    case Mode::essaiPremiereImage:
        return "--essai-premiere-image";
    case Mode::capture:
        return "--capture";
    case Mode::filmGenie:
        return "--film-genie";
    case Mode::filmBalancement:
        return "--film-balancement";
    case Mode::banc:
        return "--banc";
    case Mode::filmMascotte:
        return "--film-mascotte";
    }
    return {};
}

bool prendUnDossier(Mode mode)
{
    return mode != Mode::banc;
}

bool present(const std::vector<std::string>& arguments, std::string_view argument)
{
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
}

std::optional<Choix> choisirMode(const std::vector<std::string>& arguments)
{
    for (const Mode mode : ordre) {
        const auto trouve = std::find(arguments.begin(), arguments.end(), option(mode));
        if (trouve == arguments.end()) continue;
        if (!prendUnDossier(mode)) return Choix{mode, {}};
        if (std::next(trouve) != arguments.end()) return Choix{mode, *std::next(trouve)};
    }
    return std::nullopt;
}

std::optional<Mode> modeSansDossier(const std::vector<std::string>& arguments)
{
    for (const Mode mode : ordre) {
        if (!prendUnDossier(mode)) continue;
        const auto trouve = std::find(arguments.begin(), arguments.end(), option(mode));
        if (trouve != arguments.end() && std::next(trouve) == arguments.end()) return mode;
    }
    return std::nullopt;
}

} // namespace Zidedevovozez::Verification
