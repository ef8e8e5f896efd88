/*
 * Compares the panel's French wording, string for string, with tables of inputs covering unit
 * changes, overruns, plurals and values that are not real durations. The session texts read
 * snapshots that `instantane` fills by hand, so no engine or clock runs and the figures in a row
 * decide its result. Plural texts take two steps: `cleAccordee` picks a key from the count and the
 * language, then a `Loc::Table` looks that key up and puts the values in. Loops over several texts
 * or keys open a trace, so that a failure names its row.
 */
#include "Zidedevovozez/Panneau/Mots.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using namespace Zidedevovozez;
using Seance::Etat;
using Seance::Instantane;
using Seance::PauseGenre;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// Within this unnamed namespace the name hides the `nan` function that <cmath> may declare
// globally. Used outside the namespace, it could be ambiguous.
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(MotsTest, UneDureeSEcritEnSecondesMinutesOuHeures)
{
    // Every unit is cut down, not rounded: 1499 s is 24.98 minutes and reads "24 min", and 5999 s
    // leaves 2399 s after the hour, hence "1 h 39". The pairs around 60 and 3600 hold the exact
    // points where the unit changes. From one hour on, the minutes take two digits, so 3900 s
    // gives "1 h 05".
    const struct
    {
        double secondes;
        const char* attendu;
    } cas[] = {
        {0, "0 s"},
        {42.8, "42 s"},
        {59, "59 s"},
        {59.99, "59 s"},
        {60, "1 min"},
        {1499, "24 min"},
        {1500, "25 min"},
        {3599, "59 min"},
        {3600, "1 h 00"},
        {3900, "1 h 05"},
        {5999, "1 h 39"},
        {7200, "2 h 00"},
        {36000 + 59 * 60, "10 h 59"},
        // What no caller should pass reads as nothing rather than as an undefined conversion.
        {-5, "0 s"},
        {nan, "0 s"},
        {-inf, "0 s"},
        {inf, "0 s"},
        // A finite but absurd duration stays a number of hours.
        {1e300, "876600000 h 00"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(texteDuree(c.secondes), c.attendu) << c.secondes;
}

TEST(MotsTest, UnMinuteurSEcritEnMinutesPuisEnHeures)
{
    // Below an hour the minutes are padded to two digits, and from 3600 s an unpadded hour comes
    // in front: 3723 = 3600 + 2 × 60 + 3 gives "1:02:03". Fractions are dropped, so 3599.9 still
    // shows "59:59" and does not reach the hour early.
    const struct
    {
        double secondes;
        const char* attendu;
    } cas[] = {
        {0, "00:00"},      {0.99, "00:00"},   {299.6, "04:59"},  {300, "05:00"},
        {3599.9, "59:59"}, {3600, "1:00:00"}, {3723, "1:02:03"}, {36000 + 61, "10:01:01"},
        {-1, "00:00"},     {nan, "00:00"},    {inf, "00:00"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(texteMinuteur(c.secondes), c.attendu) << c.secondes;
}

/// A snapshot in `etat` with the phase's times.
Instantane instantane(Etat etat, std::optional<int> cyclesPrevus, double dansLaPhase, std::optional<double> prevu)
{
    Instantane i;
    i.etat = etat;
    i.intention = "Écrire";
    // A state without a cycle is recorded as cycle 0.
    i.cycle = etat.cycle().value_or(0);
    i.cyclesPrevus = cyclesPrevus;
    i.tempsDansLaPhase = dansLaPhase;
    i.tempsPrevuDeLaPhase = prevu;
    // Without a planned time, the remaining time and the overrun keep the values a new
    // `Instantane` starts with, which is how the endless sessions are built.
    if (prevu) {
        // Clamping both sides keeps at most one of them above zero: 1692 s spent out of 1500 gives
        // 0 remaining and 192 over, shown as "+03:12". At exactly 1500 both are zero.
        i.tempsRestant = std::max(0.0, *prevu - dansLaPhase);
        i.depassement = std::max(0.0, dansLaPhase - *prevu);
    }
    return i;
}

TEST(MotsTest, LaCarteEnCoursDitLaPhaseLeTempsEtLaLigneDessous)
{
    // A planned phase counts down, and its fraction of a second is dropped: 1500 - 300.4 = 1199.6
    // shows "19:59". Once nothing remains, even at the very instant, the time turns into an
    // overrun with a plus sign. Without a plan it counts up from the start.
    const struct
    {
        const char* nom;
        Instantane i;
        // The cycle is named only when a number of cycles is planned: "Travail · 2 sur 4" against
        // plain "Travail". Running over changes the label of a work phase, but that of a pause
        // stays the same.
        const char* phase;
        const char* temps;
        // The planned length is rounded to the nearest minute here, unlike in `texteDuree`: 90 s
        // is 1.5 minutes and reads "2 min". A suspended session keeps its planned length if it has
        // one and otherwise invites the user to resume.
        const char* dessous;
    } cas[] = {
        {"travail au début d'un cycle", instantane(Etat::travail(2), 4, 0, 1500), "Travail · 2 sur 4", "25:00",
         "sur 25 min · elle fond doucement"},
        {"travail en cours", instantane(Etat::travail(1), 4, 300.4, 1500), "Travail · 1 sur 4", "19:59",
         "sur 25 min · elle fond doucement"},
        {"temps écoulé à l'instant", instantane(Etat::travail(1), 4, 1500, 1500), "Travail · 1 sur 4 · temps écoulé",
         "+00:00", "au-delà du temps prévu"},
        {"dépassement", instantane(Etat::travail(3), 4, 1692, 1500), "Travail · 3 sur 4 · temps écoulé", "+03:12",
         "au-delà du temps prévu"},
        {"séance libre de 45 min", instantane(Etat::travail(1), std::nullopt, 60, 2700), "Travail", "44:00",
         "sur 45 min · elle fond doucement"},
        {"séance libre écoulée", instantane(Etat::travail(1), std::nullopt, 2701, 2700), "Temps écoulé · tu continues",
         "+00:01", "au-delà du temps prévu"},
        {"sans fin", instantane(Etat::travail(1), std::nullopt, 3723, std::nullopt), "Travail", "1:02:03",
         "depuis le début"},
        {"sans fin suspendue", instantane(Etat::suspendue(1), std::nullopt, 61, std::nullopt), "En pause", "01:01",
         "en attente, reprends quand tu veux"},
        {"suspendue dans un cycle", instantane(Etat::suspendue(2), 4, 100, 1500), "En pause", "23:20", "sur 25 min"},
        {"pause courte de 90 s (1,5 arrondi vers le haut)", instantane(Etat::pause(PauseGenre::courte, 1), 4, 30, 90),
         "Pause courte", "01:00", "de pause sur 2 min"},
        {"pause longue", instantane(Etat::pause(PauseGenre::longue, 4), 4, 0, 900), "Pause longue", "15:00",
         "de pause sur 15 min"},
        {"pause écoulée", instantane(Etat::pause(PauseGenre::courte, 1), 4, 320, 300), "Pause courte", "+00:20",
         "au-delà du temps prévu"},
        {"aucune séance", Instantane::vide(), "", "00:00", "depuis le début"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(textePhase(c.i), c.phase);
        EXPECT_EQ(texteTemps(c.i), c.temps);
        EXPECT_EQ(texteSousLeTemps(c.i), c.dessous);
    }
}

TEST(MotsTest, UnTempsRestantNegatifMontreLeTempsPasseDansLaPhase)
{
    // The helper gives 0 remaining and 25 over; the next line then forces a remainder that it
    // would never produce itself.
    Instantane i = instantane(Etat::travail(1), std::nullopt, 125, 100);
    i.tempsRestant = -25;
    // A negative remainder is not taken for an overrun: the time falls back to the 125 s spent,
    // "02:05", instead of "+00:25". The line below keeps its running form, with 100 s rounded to 2
    // minutes.
    EXPECT_EQ(texteTemps(i), "02:05");
    EXPECT_EQ(texteSousLeTemps(i), "sur 2 min · elle fond doucement");
}

Seance::Bilan bilan(double concentre)
{
    Seance::Bilan b;
    b.tempsConcentre = concentre;
    return b;
}

TEST(MotsTest, LaJourneeResumeLesSeancesEtLeurTempsConcentre)
{
    // An empty day has a sentence of its own, with neither count nor duration.
    EXPECT_EQ(texteJournee({}), "Aucune séance aujourd'hui");
    EXPECT_EQ(texteJournee({bilan(1500)}), "1 séance · 25 min concentrée");
    // The times are added before they are put into words: 1500 + 1500 + 900.5 = 3900.5 s, cut down
    // to "1 h 05".
    EXPECT_EQ(texteJournee({bilan(1500), bilan(1500), bilan(900.5)}), "3 séances · 1 h 05 concentrée");
    // A time that is not a number still counts as a session but adds nothing to the total, which
    // would otherwise be lost as a whole.
    EXPECT_EQ(texteJournee({bilan(40), bilan(nan)}), "2 séances · 40 s concentrée");
}

TEST(MotsTest, ZeroPrendLeSingulierEnFrancaisSeulement)
{
    // Zero is singular for "fr" and for a regional form such as "fr_CA", but "frisian" must not
    // match, so comparing the first two letters is not enough. A negative count is plural, and the
    // last row would turn singular if the count were narrowed to 32 bits.
    const struct
    {
        long long compte;
        const char* langue;
        bool singulier;
    } cas[] = {
        {0, "fr", true},
        {0, "fr_CA", true},
        {0, "en", false},
        {0, "", false},
        {0, "frisian", false},
        {1, "fr", true},
        {1, "en", true},
        {2, "fr", false},
        {2, "en", false},
        {-1, "fr", false},
        {4294967297LL, "fr", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(formeSinguliere(c.compte, c.langue), c.singulier) << c.compte << " en « " << c.langue << " »";
}

TEST(MotsTest, LesComptesChoisissentLeurMotEtLeurCle)
{
    // The tests read the French table: no file for the language of the environment falls back to French.
    EXPECT_EQ(texteDecrochages(0), "décrochage");
    EXPECT_EQ(texteDecrochages(1), "décrochage");
    // These functions return the word alone, without the number.
    EXPECT_EQ(texteDecrochages(3), "décrochages");
    EXPECT_EQ(texteSeances(1), "séance");
    EXPECT_EQ(texteSeances(2), "séances");
    EXPECT_EQ(textePensees(0), "pensée de côté");
    EXPECT_EQ(textePensees(5), "pensées de côté");
    EXPECT_EQ(texteCompte(2, "pensée", "pensées"), "pensées");
    // Beyond the integers of 32 bits: 2^32 + 1 is not 1.
    EXPECT_EQ(texteSeances(4294967297LL), "séances");
}

TEST(MotsTest, ChaqueCleQuiPorteUnCompteSAccordeAvecLui)
{
    const struct
    {
        const char* cle;
        // The same values serve twice: the first one chooses the form, then all of them fill the
        // key. In {1, 5} the 1 gives "cycle" and the 5 has no say in the word "minutes".
        std::vector<Fondation::Loc::Argument> valeurs;
        const char* attendu;
    } cas[] = {
        {"%lld cycles de %lld minutes", {1, 5}, "1 cycle de 5 minutes"},
        {"%lld cycles de %lld minutes", {0, 25}, "0 cycle de 25 minutes"},
        {"%lld cycles de %lld minutes", {2, 25}, "2 cycles de 25 minutes"},
        {"%lld cycles de %lld minutes", {12, 120}, "12 cycles de 120 minutes"},
        {"Séance de %lld cycles", {1}, "Séance de 1 cycle"},
        {"Séance de %lld cycles", {0}, "Séance de 0 cycle"},
        {"Séance de %lld cycles", {4}, "Séance de 4 cycles"},
        {"%lld séances · %@ concentrée", {1, "25 min"}, "1 séance · 25 min concentrée"},
        {"%lld séances · %@ concentrée", {2, "50 min"}, "2 séances · 50 min concentrée"},
        {"%lld pensées de côté", {1}, "1 pensée de côté"},
        {"%lld pensées de côté", {0}, "0 pensée de côté"},
        {"%lld pensées de côté", {2}, "2 pensées de côté"},
        {"%lld pensées de côté", {1000000}, "1000000 pensées de côté"},
        {"%lld décrochages", {1}, "1 décrochage"},
        {"%lld décrochages", {3}, "3 décrochages"},
        {"%lld décrochages", {-1}, "-1 décrochages"},
        {"et %lld autres, dans Aujourd'hui", {1}, "et 1 autre, dans Aujourd'hui"},
        {"et %lld autres, dans Aujourd'hui", {2}, "et 2 autres, dans Aujourd'hui"},
        // Counts past 32 bits are not cut down to 1.
        {"%lld pensées de côté", {4294967297LL}, "4294967297 pensées de côté"},
        {"Séance de %lld cycles", {9223372036854775807LL}, "Séance de 9223372036854775807 cycles"},
        // A key without a count, and a count key given a text or nothing where its count goes, stay as written.
        {"Travail : %lld min", {1}, "Travail : 1 min"},
        {"Séance de %lld cycles", {"1"}, "Séance de 1 cycles"},
        {"Séance de %lld cycles", {}, "Séance de %lld cycles"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cle);
        // A table without entries returns the key itself with its values put in, so the French key
        // is also the French text. A text such as "1" fills its place but is not read as a count,
        // which leaves "Séance de 1 cycles" in the plural.
        const Fondation::Loc::Table francais;
        EXPECT_EQ(francais.texte(cleAccordee(c.cle, c.valeurs, "fr"), c.valeurs), c.attendu);
    }
    // The panel's own way to it, in the language of the table the tests read (French).
    EXPECT_EQ(texteAccorde("%lld cycles de %lld minutes", {1, 5}), "1 cycle de 5 minutes");
    EXPECT_EQ(texteAccorde("%lld cycles de %lld minutes", {4, 25}), "4 cycles de 25 minutes");
}

TEST(MotsTest, ZeroSAccordeSelonLaLangueEtChaqueFormeEstUneCleDeLaTable)
{
    // The braces make lists of one count each. Written with parentheses, `zero(0)` would be an
    // empty list and would no longer test the count zero.
    const std::vector<Fondation::Loc::Argument> zero{0}, un{1}, deux{2};
    // The pairs come from the table that the code itself uses, so a pair added there is checked
    // here without a new row.
    for (const Accord& accord : accords) {
        SCOPED_TRACE(accord.pluriel);
        EXPECT_EQ(cleAccordee(accord.pluriel, zero, "fr"), accord.singulier);
        EXPECT_EQ(cleAccordee(accord.pluriel, zero, "en"), accord.pluriel);
        EXPECT_EQ(cleAccordee(accord.pluriel, un, "en"), accord.singulier);
        EXPECT_EQ(cleAccordee(accord.pluriel, deux, "fr"), accord.pluriel);
        // A translation of the singular is found under its own key.
        const Fondation::Loc::Table anglais(
            "en", {{std::string(accord.singulier), "one"}, {std::string(accord.pluriel), "many"}});
        EXPECT_EQ(anglais.texte(cleAccordee(accord.pluriel, un, anglais.langue()), un), "one");
        // The table's own language settles the form: zero is plural in English and finds "many",
        // where the same count in French would have asked for the singular key.
        EXPECT_EQ(anglais.texte(cleAccordee(accord.pluriel, zero, anglais.langue()), zero), "many");
    }
}

TEST(MotsTest, LesSonsActifsSeNommentDansLOrdreOuIlsOntEteChoisis)
{
    using Son = Sonotheque::SonPropose;
    const std::vector<Son> catalogue{{"bruit-blanc", "Bruit blanc", Sons::CouleurBruit::blanc, std::nullopt},
                                     {"bruit-rose", "Bruit rose", Sons::CouleurBruit::rose, std::nullopt},
                                     {"pluie-toit", "Pluie sur le toit", std::nullopt, std::nullopt}};
    // The names follow the order of the active sounds, not that of the catalogue: the rain comes
    // last in the catalogue but first in the text. Unknown identifiers are skipped without leaving
    // a stray " + ", and if none is known the text is "Silence".
    const struct
    {
        std::vector<std::string> actifs;
        const char* attendu;
    } cas[] = {
        {{}, "Silence"},
        {{"inconnu", "autre"}, "Silence"},
        {{"bruit-rose"}, "Bruit rose"},
        {{"pluie-toit", "inconnu", "bruit-blanc"}, "Pluie sur le toit + Bruit blanc"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(resumeSons(c.actifs, catalogue), c.attendu);
}

} // namespace
