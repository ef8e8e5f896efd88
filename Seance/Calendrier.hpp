#pragma once

#include "Fondation/Instant.hpp"

#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace Seance {

/// A calendar date (proleptic Gregorian), without a time zone.
struct DateCivile
{
    int annee = 1970;
    int mois = 1;
    int jour = 1;

    friend bool operator==(const DateCivile&, const DateCivile&) = default;
};

/// The Gregorian calendar in one time zone, read from the system's time-zone database.
///
/// A small value that the journal receives at construction, so that tests pick the zone ("Europe/Paris",
/// "UTC") whatever the machine says. Instants are converted to local dates and back with the daylight-saving
/// rules of the zone.
class Calendrier
{
public:
    /// The user's zone: `$TZ` (a zone name, with or without a leading ':'), else the system's current zone,
    /// else UTC.
    static Calendrier utilisateur();
    /// Universal time, with no database needed.
    static Calendrier utc();
    /// The named zone of the database; an unknown name throws `std::invalid_argument` with a French message.
    static Calendrier pourZone(std::string_view nom);

    /// The zone's name ("Europe/Paris", "UTC").
    std::string nomDeZone() const;

    /// The local date on which the instant falls.
    DateCivile date(Fondation::Instant instant) const;

    /// The instant at the given local wall-clock time on the given date. A time that the zone skips (the
    /// spring daylight-saving jump) gives the next existing time, that is the instant of the jump; a time
    /// that occurs twice (the autumn one) gives its first occurrence.
    Fondation::Instant instant(DateCivile date, int heure, int minute = 0, int seconde = 0) const;

    /// The date `jours` calendar days after `date` (before it when negative).
    static DateCivile ajouterJours(DateCivile date, int jours);

private:
    explicit Calendrier(const date::time_zone* zone) : zone_(zone) {}

    // Null stands for UTC computed without the database, which may be missing on a bare system.
    const date::time_zone* zone_ = nullptr;
};

} // namespace Seance
