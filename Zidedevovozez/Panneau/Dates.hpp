#pragma once

#include "Fondation/Instant.hpp"

#include <QDate>
#include <QLocale>
#include <QString>

/// How the panel writes dates and times: in the user's locale and time zone, French where the system's locale is
/// C or POSIX (a desktop session without a language says nothing about how the user reads dates).
namespace Zidedevovozez::Dates {

/// The locale of the panel's dates and times.
QLocale locale();

/// The date of `instant` in the user's time zone.
QDate dateLocale(Fondation::Instant instant);

/// A day as the locale writes it in full, without its year: the weekday and the month in words, the day in
/// digits ("samedi 6 décembre", "Saturday, December 6"). No capital beyond the locale's own.
QString texteJour(const QDate& jour, const QLocale& locale = Dates::locale());

/// The locale's long date format with its year and the separators that only served the year taken out
/// ("dddd d MMMM yyyy" → "dddd d MMMM").
QString formatSansAnnee(const QString& formatLong);

/// The time of day of `instant` in the user's time zone, in the locale's short form ("14:05", "9:05 AM").
QString texteHeure(Fondation::Instant instant, const QLocale& locale = Dates::locale());

} // namespace Zidedevovozez::Dates
