#include "Fondation/Iso8601.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace Fondation::Iso8601 {

namespace {

using namespace std::chrono;

// Whole milliseconds at or before the instant. The product s × 1000 is rounded by the double arithmetic, so
// the candidate is corrected against the grid of instants that `lire` produces (m / 1000.0): the result is the
// largest m whose instant does not lie after s, which makes ecrire(lire(x)) == x for every x.
std::int64_t millisecondesEntieres(double s)
{
    double produit = std::floor(s * 1000.0);
    if (!std::isfinite(produit) || std::fabs(produit) > 9.0e15) return 0;
    auto m = static_cast<std::int64_t>(produit);
    while (static_cast<double>(m + 1) / 1000.0 <= s)
        ++m;
    while (static_cast<double>(m) / 1000.0 > s)
        --m;
    return m;
}

bool lireChiffres(std::string_view texte, std::size_t debut, std::size_t nombre, int& valeur)
{
    valeur = 0;
    for (std::size_t i = debut; i < debut + nombre; ++i) {
        char c = texte[i];
        if (c < '0' || c > '9') return false;
        valeur = valeur * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::string ecrire(Instant instant)
{
    std::int64_t ms = millisecondesEntieres(instant.secondes);
    std::int64_t jours = ms >= 0 ? ms / 86'400'000 : -((-ms + 86'399'999) / 86'400'000);
    std::int64_t resteMs = ms - jours * 86'400'000;
    year_month_day date{sys_days{days{jours}}};
    auto heures = resteMs / 3'600'000;
    auto minutes = resteMs / 60'000 % 60;
    auto secondes = resteMs / 1000 % 60;
    auto millis = resteMs % 1000;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), heures, minutes,
                       secondes, millis);
}

std::optional<Instant> lire(std::string_view t)
{
    // YYYY-MM-DDTHH:MM:SS.mmmZ
    if (t.size() != 24) return std::nullopt;
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != '.' || t[23] != 'Z')
        return std::nullopt;
    int an, mois, jour, heure, minute, seconde, milli;
    if (!lireChiffres(t, 0, 4, an) || !lireChiffres(t, 5, 2, mois) || !lireChiffres(t, 8, 2, jour) ||
        !lireChiffres(t, 11, 2, heure) || !lireChiffres(t, 14, 2, minute) || !lireChiffres(t, 17, 2, seconde) ||
        !lireChiffres(t, 20, 3, milli))
        return std::nullopt;
    year_month_day date{year{an}, month{static_cast<unsigned>(mois)}, day{static_cast<unsigned>(jour)}};
    if (!date.ok() || heure > 23 || minute > 59 || seconde > 59) return std::nullopt;
    std::int64_t jours = sys_days{date}.time_since_epoch().count();
    std::int64_t ms = ((jours * 24 + heure) * 60 + minute) * 60'000 + seconde * 1000 + milli;
    return Instant{static_cast<double>(ms) / 1000.0};
}

} // namespace Fondation::Iso8601
