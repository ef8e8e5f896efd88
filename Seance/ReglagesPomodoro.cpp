/*
 * Picks the kind and length of Pomodoro pauses and maps the settings to and from JSON. Streams
 * print the same JSON.
 */
#include "Seance/ReglagesPomodoro.hpp"

#include "Fondation/Json.hpp"
#include "Seance/EntierJson.hpp"

namespace Seance {

namespace Json = Fondation::Json;

bool ReglagesPomodoro::estPauseLongue(int apresCycle) const
{
    // Below 1 there is no "every n-th cycle" to speak of, and the remainder would divide by zero.
    if (cyclesAvantPauseLongue < 1) return false;
    // With 4, the pauses after cycles 4 and 8 are long and the one after 6 is short.
    return apresCycle % cyclesAvantPauseLongue == 0;
}

double ReglagesPomodoro::duree(PauseGenre genre) const
{
    return genre == PauseGenre::longue ? pauseLongue : pauseCourte;
}

ReglagesPomodoro ReglagesPomodoro::depuisJson(const Json::Valeur& v)
{
    Json::objet(v, "reglages");
    ReglagesPomodoro r;
    r.travail = Json::lireNombre(v, "travail");
    r.pauseCourte = Json::lireNombre(v, "pauseCourte");
    r.pauseLongue = Json::lireNombre(v, "pauseLongue");
    r.cyclesAvantPauseLongue = EntierJson::lire(v, "cyclesAvantPauseLongue");
    // Assigned even when the key is absent, so the default of 4 planned cycles does not turn an
    // open-ended series into a finite one.
    r.cyclesPrevus = EntierJson::lireOptionnel(v, "cyclesPrevus");
    return r;
}

Json::Valeur versJson(const ReglagesPomodoro& r)
{
    Json::Valeur v{{"travail", r.travail},
                   {"pauseCourte", r.pauseCourte},
                   {"pauseLongue", r.pauseLongue},
                   {"cyclesAvantPauseLongue", r.cyclesAvantPauseLongue}};
    // An open-ended series leaves the key out instead of writing null.
    if (r.cyclesPrevus) v["cyclesPrevus"] = *r.cyclesPrevus;
    return v;
}

std::ostream& operator<<(std::ostream& os, const ReglagesPomodoro& reglages)
{
    return os << versJson(reglages).dump(-1, ' ', false, Fondation::Json::Valeur::error_handler_t::replace);
}

} // namespace Seance
