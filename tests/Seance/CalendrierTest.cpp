/*
 * Checks the conversion between instants and civil dates in given time zones, day arithmetic, and
 * the choice of the user's zone from the TZ variable. Instants are written as ISO 8601 text, read
 * by utc and written back by texte, so a wrong conversion shows a readable time. The TZ cases
 * change the environment of the whole process, one scope at a time, and each scope restores it
 * before the next begins.
 */
#include "Seance/Calendrier.hpp"

#include "Fondation/Iso8601.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

using Fondation::Instant;
using Seance::Calendrier;
using Seance::DateCivile;

namespace {

Instant utc(const char* texte)
{
    auto lu = Fondation::Iso8601::lire(texte);
    EXPECT_TRUE(lu.has_value()) << texte;
    // A text that cannot be read fails the test but still yields a value, so an empty optional is
    // not dereferenced.
    return lu.value_or(Instant{});
}

std::string texte(Instant i)
{
    return Fondation::Iso8601::ecrire(i);
}

// Sets an environment variable for the life of the object, then puts the old value back.
class VariableTemporaire
{
public:
    VariableTemporaire(const char* nom, const char* valeur) : nom_(nom)
    {
        // The old value is copied before setenv runs, since that call may invalidate the pointer
        // from getenv.
        if (const char* ancienne = std::getenv(nom)) ancienne_ = ancienne;
        if (valeur != nullptr)
            ::setenv(nom, valeur, 1);
        else
            ::unsetenv(nom);
    }
    ~VariableTemporaire()
    {
        if (ancienne_)
            ::setenv(nom_, ancienne_->c_str(), 1);
        else
            ::unsetenv(nom_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* nom_;
    // Empty when the variable was not set, in which case the destructor unsets it rather than
    // leaving an empty value.
    std::optional<std::string> ancienne_;
};

} // namespace

TEST(Calendrier, DateLocaleDUnInstantSelonLaZone)
{
    struct Cas
    {
        const char* zone;
        const char* instant;
        DateCivile date;
    };
    const Cas cas[] = {
        {"UTC", "2026-12-06T23:59:59.999Z", {2026, 12, 6}},
        {"Europe/Paris", "2026-12-06T23:00:00.000Z", {2026, 12, 7}}, // 00:00 in Paris in winter
        {"Europe/Paris", "2026-12-06T22:59:59.000Z", {2026, 12, 6}},
        {"Europe/Paris", "2026-07-01T22:00:00.000Z", {2026, 7, 2}}, // summer time: UTC+2
        {"America/New_York", "2026-01-01T03:00:00.000Z", {2025, 12, 31}},
        {"UTC", "1969-12-31T23:59:59.500Z", {1969, 12, 31}},
    };
    // New York is five hours behind UTC in January: 03:00 UTC is 22:00 the evening before, still
    // in 2025. The last row lies half a second before the epoch, where rounding towards zero would
    // give 1970-01-01.
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.instant);
        EXPECT_EQ(Calendrier::pourZone(c.zone).date(utc(c.instant)), c.date);
    }
}

TEST(Calendrier, HeureLocaleVersInstantAvecLesChangementsDHeure)
{
    struct Cas
    {
        DateCivile date;
        int heure;
        int minute;
        const char* attendu;
    };
    // Paris 2026: clocks jump from 02:00 to 03:00 on 29 March and fall back from 03:00 to 02:00 on 25 October.
    const Cas cas[] = {
        {{2026, 12, 7}, 4, 0, "2026-12-07T03:00:00.000Z"},
        {{2026, 3, 29}, 1, 59, "2026-03-29T00:59:00.000Z"},
        {{2026, 3, 29}, 2, 0, "2026-03-29T01:00:00.000Z"},  // skipped: the next existing time is 03:00
        {{2026, 3, 29}, 2, 30, "2026-03-29T01:00:00.000Z"}, // likewise
        {{2026, 3, 29}, 3, 0, "2026-03-29T01:00:00.000Z"},
        {{2026, 10, 25}, 2, 0, "2026-10-25T00:00:00.000Z"}, // twice: first occurrence, still summer time
        {{2026, 10, 25}, 2, 30, "2026-10-25T00:30:00.000Z"},
        {{2026, 10, 25}, 3, 0, "2026-10-25T02:00:00.000Z"},
    };
    const Calendrier paris = Calendrier::pourZone("Europe/Paris");
    // On 25 October 02:30 is taken at UTC+2 and 03:00 at UTC+1, so thirty minutes on the clock are
    // ninety real minutes, from 00:30 to 02:00 UTC.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(texte(paris.instant(c.date, c.heure, c.minute)), c.attendu);
    }
}

TEST(Calendrier, AjouterDesJoursTraverseMoisAnneesEtBissextiles)
{
    EXPECT_EQ(Calendrier::ajouterJours({2026, 12, 31}, 1), (DateCivile{2027, 1, 1}));
    EXPECT_EQ(Calendrier::ajouterJours({2028, 2, 28}, 1), (DateCivile{2028, 2, 29}));
    EXPECT_EQ(Calendrier::ajouterJours({2026, 2, 28}, 1), (DateCivile{2026, 3, 1}));
    EXPECT_EQ(Calendrier::ajouterJours({2026, 3, 1}, -1), (DateCivile{2026, 2, 28}));
    EXPECT_EQ(Calendrier::ajouterJours({2026, 1, 1}, 365), (DateCivile{2027, 1, 1}));
}

TEST(Calendrier, UtcSansBaseEtUtcDeLaBaseDonnentLesMemesDates)
{
    const Calendrier base = Calendrier::pourZone("UTC");
    const Calendrier interne = Calendrier::utc();
    // The first two instants fall on days when Paris changes its clocks, which UTC must ignore;
    // the third is on a leap day.
    for (const char* i : {"2026-03-29T01:30:00.000Z", "2026-10-25T00:00:00.000Z", "2000-02-29T12:00:00.000Z"}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(base.date(utc(i)), interne.date(utc(i)));
        const DateCivile d = base.date(utc(i));
        EXPECT_EQ(base.instant(d, 13, 5, 7), interne.instant(d, 13, 5, 7));
    }
    EXPECT_EQ(interne.nomDeZone(), "UTC");
}

TEST(Calendrier, ZoneInconnueRefuseeEnFrancais)
{
    try {
        (void)Calendrier::pourZone("Nulle/Part");
        FAIL() << "une zone inconnue doit être refusée";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "Fuseau horaire inconnu : Nulle/Part");
    }
}

TEST(Calendrier, ZoneDeLUtilisateurLueDansTZ)
{
    {
        // A plain name, a name after a colon and a full path must each come down to the bare zone
        // name.
        VariableTemporaire tz("TZ", "Europe/Paris");
        EXPECT_EQ(Calendrier::utilisateur().nomDeZone(), "Europe/Paris");
    }
    {
        VariableTemporaire tz("TZ", ":Asia/Tokyo");
        EXPECT_EQ(Calendrier::utilisateur().nomDeZone(), "Asia/Tokyo");
    }
    {
        VariableTemporaire tz("TZ", "/usr/share/zoneinfo/America/New_York");
        EXPECT_EQ(Calendrier::utilisateur().nomDeZone(), "America/New_York");
    }
    // A name the database does not know falls back to the system's zone, whatever that is here.
    std::string systeme;
    {
        // The system's zone varies by machine, so it is only checked to be non-empty and then
        // serves as the expected fallback.
        VariableTemporaire tz("TZ", nullptr);
        systeme = Calendrier::utilisateur().nomDeZone();
    }
    EXPECT_FALSE(systeme.empty());
    {
        VariableTemporaire tz("TZ", "Nulle/Part");
        EXPECT_EQ(Calendrier::utilisateur().nomDeZone(), systeme);
    }
}
