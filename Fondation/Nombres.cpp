#include "Fondation/Nombres.hpp"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace Fondation::Nombres {

std::string formater(double valeur, int decimales)
{
    if (decimales < 0) decimales = 0;
    std::string texte = fmt::format("{:.{}f}", valeur, decimales);
    if (texte.front() == '-' && texte.find_first_not_of("-0.") == std::string::npos) texte.erase(0, 1); // no "-0"
    return texte;
}

std::string formaterExact(double valeur)
{
    if (valeur == 0) return "0";
    return fmt::format("{}", valeur);
}

std::string formaterReel(double valeur)
{
    std::string texte = fmt::format("{}", valeur);
    // An exponent, "inf" or "nan" already say it is no integer text.
    if (texte.find_first_of(".en") == std::string::npos) texte += ".0";
    return texte;
}

std::optional<double> lire(std::string_view texte)
{
    if (texte.empty() || texte.front() == '+') return std::nullopt;
    double valeur = 0;
    auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (erreur != std::errc{} || fin != texte.data() + texte.size() || !std::isfinite(valeur)) return std::nullopt;
    return valeur;
}

} // namespace Fondation::Nombres
