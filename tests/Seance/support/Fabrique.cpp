/*
 * Builds the parts of a session and then puts them together: heure gives instants on one day, the
 * slice and interval builders take those instants as their ends, and seance moves the results into
 * one record. An end that is left out is passed on as no end.
 */
#include "Seance/support/Fabrique.hpp"

namespace Fabrique {

using Fondation::Instant;
using namespace Seance;

Instant heure(int h, int m, double s)
{
    return Instant::depuisUnix(1796515200.0 + h * 3600.0 + m * 60.0 + s);
}

Tranche travail(int cycle, Instant debut, std::optional<Instant> fin)
{
    return Tranche{Tranche::Genre::travail(cycle), debut, fin};
}

Tranche suspension(int cycle, Instant debut, std::optional<Instant> fin)
{
    return Tranche{Tranche::Genre::suspension(cycle), debut, fin};
}

Tranche pause(PauseGenre genre, int apresCycle, Instant debut, std::optional<Instant> fin)
{
    return Tranche{Tranche::Genre::pause(genre, apresCycle), debut, fin};
}

Intervalle absence(Instant debut, std::optional<Instant> fin, RaisonAbsence raison)
{
    // An absence fills the reason and leaves the application unset; decrochage does the opposite,
    // so one type serves both.
    return Intervalle{debut, fin, raison, std::nullopt, false};
}

Intervalle decrochage(Instant debut, std::optional<Instant> fin, std::string app)
{
    return Intervalle{debut, fin, std::nullopt, std::move(app), false};
}

SeanceEnCours seance(ModeDeSeance mode, std::vector<Tranche> tranches, std::vector<Intervalle> absences,
                     std::vector<Intervalle> decrochages)
{
    SeanceEnCours s;
    s.id = Fondation::Uuid::aleatoire();
    s.intention = "Écrire le chapitre 3";
    s.mode = std::move(mode);
    // Read before tranches is moved from on the next line. With no slices the start falls back to
    // 09:00.
    s.debut = tranches.empty() ? heure(9) : tranches.front().debut;
    s.tranches = std::move(tranches);
    s.absences = std::move(absences);
    s.decrochages = std::move(decrochages);
    return s;
}

ModeDeSeance pomodoro(double travail)
{
    ReglagesPomodoro r = ReglagesPomodoro::parDefaut();
    r.travail = travail;
    return ModeDeSeance::pomodoro(r);
}

} // namespace Fabrique
