/*
 * Measures slices of session time at a given instant and converts them to and from JSON and text.
 * Reading goes from the outer object to the kind and then to its cycle, and a malformed value
 * leaves by exception, so the caller never receives a half-filled slice. Writing uses the same
 * keys as reading: a key changed on one side must be changed on the other, or saved slices can no
 * longer be read.
 */
#include "Seance/Tranche.hpp"

#include "Fondation/Iso8601.hpp"
#include "Fondation/Json.hpp"
#include "Seance/EntierJson.hpp"

#include <fmt/format.h>
#include <limits>

namespace Seance {

namespace Json = Fondation::Json;
using Fondation::Instant;

int Tranche::Genre::cycle() const
{
    if (auto* t = si<Travail>()) return t->cycle;
    if (auto* s = si<Suspension>()) return s->cycle;
    // Two of the three cases are ruled out by now, so `std::get` finds a `Pause`. A fourth case
    // added to `Cas` would still compile and throw `std::bad_variant_access` here.
    return std::get<Pause>(cas).apresCycle;
}

Etat Tranche::Genre::etat() const
{
    if (auto* t = si<Travail>()) return Etat::travail(t->cycle);
    if (auto* s = si<Suspension>()) return Etat::suspendue(s->cycle);
    const Pause& p = std::get<Pause>(cas);
    return Etat::pause(p.genre, p.apresCycle);
}

namespace {

// The engine moves to cycle n + 1 from cycle n: the largest int would overflow there.
int lireCycle(const Json::Valeur& o, std::string_view cle)
{
    const int cycle = EntierJson::lire(o, cle);
    if (cycle == std::numeric_limits<int>::max())
        throw Json::ErreurJson(fmt::format("Le numéro de cycle « {} » est trop grand.", cle));
    return cycle;
}

} // namespace

Tranche::Genre Tranche::Genre::depuisJson(const Json::Valeur& v)
{
    // Relies on the key being one of the three listed: whatever is neither "travail" nor
    // "suspension" is read as a pause below.
    std::string_view cle = Json::cleDuCas(v, {"travail", "suspension", "pause"});
    const Json::Valeur& interieur = Json::objet(Json::requis(v, cle), cle);
    if (cle == "travail") return travail(lireCycle(interieur, "cycle"));
    if (cle == "suspension") return suspension(lireCycle(interieur, "cycle"));
    return pause(Json::cas<PauseGenre>(Json::requis(interieur, "_0"), "_0"), lireCycle(interieur, "apresCycle"));
}

std::string Tranche::Genre::description() const
{
    if (auto* t = si<Travail>()) return "travail(cycle: " + std::to_string(t->cycle) + ")";
    if (auto* s = si<Suspension>()) return "suspension(cycle: " + std::to_string(s->cycle) + ")";
    const Pause& p = std::get<Pause>(cas);
    return "pause(" + std::string(texte(p.genre)) + ", apresCycle: " + std::to_string(p.apresCycle) + ")";
}

double Tranche::duree(Instant a) const
{
    return plage(a).longueur();
}

Plage Tranche::plage(Instant a) const
{
    // A closed slice ignores `a`. With `debut` at 100 and no `fin`, `a` = 130 gives 100 to 130,
    // while `a` = 90 gives the empty range 100 to 100.
    return Plage{debut, Fondation::plusTard(debut, fin.value_or(a))};
}

Tranche Tranche::depuisJson(const Json::Valeur& v)
{
    Json::objet(v, "tranche");
    Tranche t;
    t.genre = Genre::depuisJson(Json::requis(v, "genre"));
    t.debut = Json::lireInstant(v, "debut");
    // The order of the two instants is not checked here: a `fin` before `debut` is kept as read,
    // and `plage` turns it into an empty range.
    t.fin = Json::lireInstantOptionnel(v, "fin");
    return t;
}

Json::Valeur versJson(const Tranche::Genre& genre)
{
    if (auto* t = genre.si<Tranche::Genre::Travail>()) return Json::Valeur{{"travail", {{"cycle", t->cycle}}}};
    if (auto* s = genre.si<Tranche::Genre::Suspension>()) return Json::Valeur{{"suspension", {{"cycle", s->cycle}}}};
    const auto& p = std::get<Tranche::Genre::Pause>(genre.cas);
    return Json::Valeur{{"pause", {{"_0", Json::valeur(p.genre)}, {"apresCycle", p.apresCycle}}}};
}

Json::Valeur versJson(const Tranche& tranche)
{
    Json::Valeur v{{"genre", versJson(tranche.genre)}, {"debut", Json::valeur(tranche.debut)}};
    if (tranche.fin) v["fin"] = Json::valeur(*tranche.fin);
    return v;
}

std::ostream& operator<<(std::ostream& os, const Tranche::Genre& genre)
{
    return os << genre.description();
}

std::ostream& operator<<(std::ostream& os, const Tranche& t)
{
    os << t.genre << " " << Fondation::Iso8601::ecrire(t.debut) << " → ";
    if (t.fin) return os << Fondation::Iso8601::ecrire(*t.fin);
    return os << "ouverte";
}

} // namespace Seance
