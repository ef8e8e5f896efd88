/*
 * Converts between instants, counted in seconds since 1970, and civil dates in one time zone. A
 * null zone stands for UTC throughout and bypasses the zone database. The small converters at the
 * top keep the date library's types inside this code, and the public methods chain them around the
 * zone's offset rules.
 */
#include "Seance/Calendrier.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <date/date.h>
#include <date/tz.h>
#include <stdexcept>

namespace Seance {

namespace {

using std::chrono::seconds;

// For example, -0.5 becomes -1, which is still 31 December 1969, while a plain cast would give 0
// and the next day.
date::sys_seconds versSecondesSysteme(Fondation::Instant instant)
{
    // Floor, so that 23:59:59.5 stays on its own date, and instants before 1970 too.
    return date::sys_seconds{seconds{static_cast<long long>(std::floor(instant.secondes))}};
}

Fondation::Instant versInstant(date::sys_seconds s)
{
    return Fondation::Instant{static_cast<double>(s.time_since_epoch().count())};
}

date::year_month_day versAnneeMoisJour(DateCivile d)
{
    return date::year{d.annee} / date::month{static_cast<unsigned>(d.mois)} / date::day{static_cast<unsigned>(d.jour)};
}

DateCivile versDateCivile(date::year_month_day ymd)
{
    return DateCivile{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// "$TZ" may hold ":Europe/Paris" or a path into the zone folder; a POSIX rule string names no zone here.
std::string nomDansTZ(std::string nom)
{
    // The colon goes first, so that ":/usr/share/zoneinfo/Europe/Paris" is then seen as a path and
    // reduced to "Europe/Paris".
    if (!nom.empty() && nom.front() == ':') nom.erase(0, 1);
    const std::string dossier = "zoneinfo/";
    if (auto position = nom.find(dossier); !nom.empty() && nom.front() == '/' && position != std::string::npos)
        nom.erase(0, position + dossier.size());
    return nom;
}

} // namespace

Calendrier Calendrier::utilisateur()
{
    // Tries "$TZ", then the system's zone, then UTC. A failed lookup throws, and the empty
    // handlers let the next choice run, so an unknown name in "$TZ" is not an error.
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        try {
            return Calendrier(date::locate_zone(nomDansTZ(tz)));
        } catch (const std::exception&) {
        }
    }
    try {
        return Calendrier(date::current_zone());
    } catch (const std::exception&) {
    }
    return utc();
}

Calendrier Calendrier::utc()
{
    return Calendrier(nullptr);
}

Calendrier Calendrier::pourZone(std::string_view nom)
{
    try {
        return Calendrier(date::locate_zone(std::string(nom)));
    } catch (const std::exception&) {
        throw std::invalid_argument("Fuseau horaire inconnu : " + std::string(nom));
    }
}

std::string Calendrier::nomDeZone() const
{
    return zone_ != nullptr ? zone_->name() : "UTC";
}

DateCivile Calendrier::date(Fondation::Instant instant) const
{
    // Before "::" only namespaces and types are looked up, so "date::" still means the library
    // inside a method named date.
    const date::sys_seconds s = versSecondesSysteme(instant);
    if (zone_ == nullptr) return versDateCivile(date::year_month_day{date::floor<date::days>(s)});
    const date::local_seconds local = zone_->to_local(s);
    return versDateCivile(date::year_month_day{date::floor<date::days>(local)});
}

Fondation::Instant Calendrier::instant(DateCivile jour, int heure, int minute, int seconde) const
{
    // The parts are added as durations, so hour 24 is midnight of the following day.
    const date::local_seconds local = date::local_days{versAnneeMoisJour(jour)} + std::chrono::hours{heure} +
                                      std::chrono::minutes{minute} + seconds{seconde};
    if (zone_ == nullptr) return versInstant(date::sys_seconds{local.time_since_epoch()});
    const date::local_info info = zone_->get_info(local);
    switch (info.result) {
    case date::local_info::unique:
    case date::local_info::ambiguous:
        // For a repeated time, `first` holds the offset in force before the change: its first occurrence.
        return versInstant(date::sys_seconds{local.time_since_epoch()} - info.first.offset);
    case date::local_info::nonexistent:
        // The first time that exists after the skipped stretch is the instant of the change itself.
        return versInstant(info.first.end);
    }
    return versInstant(date::sys_seconds{local.time_since_epoch()} - info.first.offset);
}

DateCivile Calendrier::ajouterJours(DateCivile jour, int jours)
{
    // Counts whole days without any zone, so days of 23 or 25 hours do not matter: 28 February
    // 2024 plus 2 is 1 March. A negative count goes back.
    return versDateCivile(date::year_month_day{date::sys_days{versAnneeMoisJour(jour)} + date::days{jours}});
}

} // namespace Seance
