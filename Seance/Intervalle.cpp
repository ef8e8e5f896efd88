/*
 * Resolves an interval into a range at a given instant and converts it to and from JSON; the
 * stream output prints that same JSON form.
 */
#include "Seance/Intervalle.hpp"

#include "Fondation/Json.hpp"

namespace Seance {

namespace Json = Fondation::Json;
using Fondation::Instant;

Plage Intervalle::plage(Instant a) const
{
    // With `debut` at 100 and no `fin`, `a` = 90 gives 100 to 100, and `a` = 130 gives 100 to 130.
    return Plage{debut, Fondation::plusTard(debut, fin.value_or(a))};
}

Intervalle Intervalle::depuisJson(const Json::Valeur& v)
{
    Json::objet(v, "intervalle");
    Intervalle i;
    i.debut = Json::lireInstant(v, "debut");
    i.fin = Json::lireInstantOptionnel(v, "fin");
    if (const Json::Valeur* raison = Json::optionnel(v, "raison"))
        i.raison = Json::cas<RaisonAbsence>(*raison, "raison");
    i.app = Json::lireTexteOptionnel(v, "app");
    i.prolongementAnnonce = Json::lireBooleen(v, "prolongementAnnonce");
    return i;
}

Json::Valeur versJson(const Intervalle& i)
{
    Json::Valeur v{{"debut", Json::valeur(i.debut)}, {"prolongementAnnonce", i.prolongementAnnonce}};
    // Absent values write no key, which `depuisJson` reads back as absent.
    if (i.fin) v["fin"] = Json::valeur(*i.fin);
    if (i.raison) v["raison"] = Json::valeur(*i.raison);
    if (i.app) v["app"] = *i.app;
    return v;
}

std::ostream& operator<<(std::ostream& os, const Intervalle& i)
{
    // `replace` substitutes invalid UTF-8, as an application's name may hold; the default handler
    // would throw while printing.
    return os << versJson(i).dump(-1, ' ', false, Json::Valeur::error_handler_t::replace);
}

} // namespace Seance
