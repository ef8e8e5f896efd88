/*
 * Turns instants into local dates and times, and writes days without their year. dateLocale() and
 * texteHeure() share one conversion, so the day and the hour of an instant agree. For a day, the
 * locale's long format is cut into pieces, the year pieces are removed, and the rest is joined
 * again for QLocale to fill in.
 */
#include "Zidedevovozez/Panneau/Dates.hpp"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Zidedevovozez::Dates {

namespace {

QDateTime dateHeureLocale(Fondation::Instant instant)
{
    // A non-finite value becomes the epoch, since converting it to an integer is undefined.
    // Rounding down also holds before the epoch: -0.0005 s gives -1 ms, not 0.
    const double ms = std::isfinite(instant.secondes) ? std::floor(instant.secondes * 1000) : 0;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), QTimeZone::systemTimeZone());
}

/// A piece of a date format: a run of one pattern letter, or literal text (quoted or not).
struct Morceau
{
    QString texte;
    bool motif;
};

// Joining the pieces gives back the exact format, because literals keep their quotes. Neighbouring
// literals merge, so a separator is a single piece: "d 'de' MMMM" gives "d", " 'de' ", "MMMM".
std::vector<Morceau> decouper(const QString& format)
{
    std::vector<Morceau> morceaux;
    auto ajouterLitteral = [&](QStringView texte) {
        if (!morceaux.empty() && !morceaux.back().motif)
            morceaux.back().texte += texte;
        else
            morceaux.push_back({texte.toString(), false});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // A quoted literal runs to the next quote ('' inside stands for one quote).
            qsizetype fin = i + 1;
            while (fin < format.size()) {
                if (format[fin] == u'\'' && (fin + 1 >= format.size() || format[fin + 1] != u'\'')) break;
                fin += format[fin] == u'\'' ? 2 : 1;
            }
            // Without a closing quote, fin stops at the end of the format; the bound keeps the
            // slice inside it.
            ajouterLitteral(QStringView(format).mid(i, std::min(fin + 1, format.size()) - i));
            // Only ASCII letters are patterns; a letter such as "年" is literal text.
            i = fin + 1;
        } else if (c.isLetter() && c.unicode() < 128) {
            qsizetype fin = i;
            while (fin < format.size() && format[fin] == c)
                ++fin;
            morceaux.push_back({format.mid(i, fin - i), true});
            i = fin;
        } else {
            ajouterLitteral(QStringView(format).mid(i, 1));
            ++i;
        }
    }
    return morceaux;
}

} // namespace

QLocale locale()
{
    const QLocale systeme;
    if (systeme.language() == QLocale::C) return QLocale(QLocale::French, QLocale::France);
    return systeme;
}

QDate dateLocale(Fondation::Instant instant)
{
    return dateHeureLocale(instant).date();
}

// "dddd, MMMM d, yyyy" loses ", " and "yyyy" and becomes "dddd, MMMM d"; "yyyy年M月d日" loses "yyyy年"
// and becomes "M月d日".
QString formatSansAnnee(const QString& formatLong)
{
    std::vector<Morceau> morceaux = decouper(formatLong);
    const auto estAnnee = [](const Morceau& m) { return m.motif && m.texte.startsWith(u'y'); };
    // Searched again from the start after each removal, as erase() invalidates the iterators.
    for (auto annee = std::find_if(morceaux.begin(), morceaux.end(), estAnnee); annee != morceaux.end();
         annee = std::find_if(morceaux.begin(), morceaux.end(), estAnnee)) {
        // The literal that only joined the year to its neighbour goes with it: the one after a leading year,
        // the one before any other.
        auto debut = annee, fin = annee + 1;
        if (annee == morceaux.begin()) {
            if (fin != morceaux.end() && !fin->motif) ++fin;
        } else if (!(annee - 1)->motif) {
            --debut;
        }
        morceaux.erase(debut, fin);
    }
    QString format;
    for (const Morceau& m : morceaux)
        format += m.texte;
    return format.trimmed();
}

QString texteJour(const QDate& jour, const QLocale& locale)
{
    // Literal words are still quoted in the shortened format, so their letters are not read as
    // patterns.
    return locale.toString(jour, formatSansAnnee(locale.dateFormat(QLocale::LongFormat)));
}

QString texteHeure(Fondation::Instant instant, const QLocale& locale)
{
    return locale.toString(dateHeureLocale(instant).time(), QLocale::ShortFormat);
}

} // namespace Zidedevovozez::Dates
