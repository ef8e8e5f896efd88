/*
 * Turns a session's numbers and states into the strings a view shows. Durations pass through
 * borner before any division or integer conversion, so a NaN, infinite or negative value cannot
 * reach a cast. The phase, clock and caption functions read the same Instantane and take a
 * remaining time of exactly 0 as time run out. Counted texts go through the accords table:
 * cleAccordee swaps a plural key for its singular and texteAccorde looks the result up. Nothing is
 * kept between calls; the language comes from the current string table.
 */
#include "Zidedevovozez/Panneau/Mots.hpp"

#include "Fondation/Loc.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace Zidedevovozez {

namespace Loc = Fondation::Loc;

namespace {

/// A thousand centuries: any duration the panel could meet, and far below the integers' range.
constexpr double dureeMaximale = 1e5 * 365.25 * 86400;

/// The duration as the word functions read it: within 0 and the bound, 0 for what is not a finite number.
double borner(double secondes)
{
    // Infinity reads as 0, like NaN, and not as the upper bound; only a finite value beyond the
    // bound is cut to it.
    if (!std::isfinite(secondes) || secondes <= 0) return 0;
    return std::min(secondes, dureeMaximale);
}

/// Whole units of a bounded duration (truncated toward zero).
long long entier(double valeur)
{
    return static_cast<long long>(valeur);
}

// An absent remaining time does not count as run out, nor does a negative one; only exactly 0
// does.
bool tempsEcoule(const Seance::Instantane& i)
{
    return i.tempsRestant && *i.tempsRestant == 0;
}

} // namespace

std::string texteDuree(double secondes)
{
    const double d = borner(secondes);
    const long long minutes = entier(d / 60);
    // 3900 s gives 65 minutes, hence "1 h 05"; 3599 s gives 59 and stays in minutes.
    if (minutes >= 60) return Loc::texte("%lld h %@", {minutes / 60, fmt::format("{:02d}", minutes % 60)});
    if (minutes >= 1) return Loc::texte("%lld min", {minutes});
    return Loc::texte("%lld s", {entier(d)});
}

std::string texteMinuteur(double secondes)
{
    const long long s = entier(std::floor(borner(secondes)));
    // Hours are not wrapped into days. 3723 s is 1 hour, then 123 s, or 2 minutes and 3 seconds:
    // "1:02:03"; 90000 s reads "25:00:00".
    if (s < 3600) return fmt::format("{:02d}:{:02d}", (s % 3600) / 60, s % 60);
    return fmt::format("{}:{:02d}:{:02d}", s / 3600, (s % 3600) / 60, s % 60);
}

std::string textePhase(const Seance::Instantane& i)
{
    const Seance::Etat& etat = i.etat;
    if (const auto* travail = etat.si<Seance::Etat::Travail>()) {
        if (i.cyclesPrevus) {
            return Loc::texte(tempsEcoule(i) ? "Travail · %lld sur %lld · temps écoulé" : "Travail · %lld sur %lld",
                              {travail->cycle, *i.cyclesPrevus});
        }
        return Loc::texte(tempsEcoule(i) ? "Temps écoulé · tu continues" : "Travail");
    }
    if (etat.estSuspendue()) return Loc::texte("En pause");
    if (const auto* pause = etat.si<Seance::Etat::Pause>())
        return Loc::texte(pause->genre == Seance::PauseGenre::longue ? "Pause longue" : "Pause courte");
    return {};
}

std::string texteTemps(const Seance::Instantane& i)
{
    if (!i.tempsRestant) return texteMinuteur(i.tempsDansLaPhase);
    if (*i.tempsRestant == 0) return "+" + texteMinuteur(i.depassement);
    if (*i.tempsRestant > 0) return texteMinuteur(*i.tempsRestant);
    // Reached by a negative or NaN remaining time, which falls back to the time spent, as in an
    // open-ended phase.
    return texteMinuteur(i.tempsDansLaPhase);
}

std::string texteSousLeTemps(const Seance::Instantane& i)
{
    if (tempsEcoule(i)) return Loc::texte("au-delà du temps prévu");
    if (i.tempsPrevuDeLaPhase && *i.tempsPrevuDeLaPhase > 0) {
        // Rounded, where texteDuree truncates: 90 s gives 1.5, hence 2 min, and less than 30 s
        // gives 0 min.
        const long long minutes = std::llround(borner(*i.tempsPrevuDeLaPhase) / 60);
        if (i.etat.estPause()) return Loc::texte("de pause sur %lld min", {minutes});
        // « elle » : la mascotte, qui fond doucement à mesure que le travail avance.
        if (i.etat.estTravail()) return Loc::texte("sur %lld min · elle fond doucement", {minutes});
        return Loc::texte("sur %lld min", {minutes});
    }
    return Loc::texte(i.etat.estSuspendue() ? "en attente, reprends quand tu veux" : "depuis le début");
}

std::string texteJournee(const std::vector<Seance::Bilan>& seancesDuJour)
{
    if (seancesDuJour.empty()) return Loc::texte("Aucune séance aujourd'hui");
    double concentre = 0;
    // Each session is bounded before it is added, so one NaN cannot spoil the sum; two sessions of
    // 1500 s give 50 min.
    for (const Seance::Bilan& bilan : seancesDuJour)
        concentre += borner(bilan.tempsConcentre);
    return texteAccorde("%lld séances · %@ concentrée", {seancesDuJour.size(), texteDuree(concentre)});
}

bool formeSinguliere(long long compte, std::string_view langue)
{
    if (compte == 1) return true;
    if (compte != 0) return false;
    // The separator is part of the prefix, so a longer code such as "frr" is not taken for French.
    return langue == "fr" || langue.starts_with("fr_") || langue.starts_with("fr-");
}

bool formeSinguliere(long long compte)
{
    return formeSinguliere(compte, Loc::tableCourante().langue());
}

std::string texteCompte(long long compte, std::string_view singulier, std::string_view pluriel)
{
    return Loc::texte(formeSinguliere(compte) ? singulier : pluriel);
}

std::string texteDecrochages(long long compte)
{
    return texteCompte(compte, "décrochage", "décrochages");
}

std::string texteSeances(long long compte)
{
    return texteCompte(compte, "séance", "séances");
}

std::string textePensees(long long compte)
{
    return texteCompte(compte, "pensée de côté", "pensées de côté");
}

std::string_view cleAccordee(std::string_view cle, std::span<const Loc::Argument> arguments, std::string_view langue)
{
    for (const Accord& accord : accords) {
        if (accord.pluriel != cle) continue;
        // An index past the values given, or a value that is not an integer, leaves the plural key
        // as it stands.
        if (accord.compte >= arguments.size()) return cle;
        const std::optional<long long> compte = arguments[accord.compte].entier();
        return compte && formeSinguliere(*compte, langue) ? accord.singulier : cle;
    }
    return cle;
}

std::string texteAccorde(std::string_view cle, std::initializer_list<Loc::Argument> arguments)
{
    // One table serves both the choice of form and the lookup, so the two cannot disagree on the
    // language.
    const Loc::Table& table = Loc::tableCourante();
    const std::span<const Loc::Argument> valeurs(arguments.begin(), arguments.size());
    return table.texte(cleAccordee(cle, valeurs, table.langue()), valeurs);
}

std::string resumeSons(const std::vector<std::string>& actifs, const std::vector<Sonotheque::SonPropose>& catalogue)
{
    std::string resume;
    for (const std::string& id : actifs) {
        const auto son = std::find_if(catalogue.begin(), catalogue.end(),
                                      [&](const Sonotheque::SonPropose& s) { return s.id == id; });
        if (son == catalogue.end()) continue;
        // Tests the text built so far, not the position, so skipping the first identifier leaves
        // no leading " + ".
        if (!resume.empty()) resume += " + ";
        resume += son->titre;
    }
    return resume.empty() ? Loc::texte("Silence") : resume;
}

} // namespace Zidedevovozez
