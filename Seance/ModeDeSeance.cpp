#include "Seance/ModeDeSeance.hpp"

#include "Fondation/Json.hpp"

#include <cmath>

namespace Seance {

namespace Json = Fondation::Json;

namespace {

// A duration that a session can be planned with: a NaN fails every comparison, and an infinite one could never
// be reached nor written back as JSON.
bool estDureeValide(double d)
{
    return std::isfinite(d) && d > 0;
}

} // namespace

const ReglagesPomodoro* ModeDeSeance::reglages() const
{
    if (const Pomodoro* p = si<Pomodoro>()) return &p->reglages;
    return nullptr;
}

bool ModeDeSeance::estValide() const
{
    if (const Libre* l = si<Libre>()) return !l->duree || estDureeValide(*l->duree);
    const ReglagesPomodoro& r = std::get<Pomodoro>(cas).reglages;
    // The planned figures too: finite settings may add up past any number (1e308 s of work, twice), and a
    // summary with such a figure could not be written.
    const auto fini = [](std::optional<double> d) { return !d || std::isfinite(*d); };
    return estDureeValide(r.travail) && estDureeValide(r.pauseCourte) && estDureeValide(r.pauseLongue) &&
           r.cyclesAvantPauseLongue >= 1 && (!r.cyclesPrevus || *r.cyclesPrevus > 0) && fini(travailPrevu()) &&
           fini(dureePrevue());
}

std::optional<double> ModeDeSeance::dureePrevue() const
{
    if (const auto* libre = si<Libre>()) return libre->duree;
    const ReglagesPomodoro& r = std::get<Pomodoro>(cas).reglages;
    if (!r.cyclesPrevus) return std::nullopt;
    const long long n = *r.cyclesPrevus;
    double total = static_cast<double>(n) * r.travail;
    if (n >= 2) {
        // Counted rather than walked: a cycle count from an altered file may be huge. Settings below one cycle
        // per long pause make every pause short, as `estPauseLongue` does.
        const long long pauses = n - 1;
        const long long longues = r.cyclesAvantPauseLongue >= 1 ? pauses / r.cyclesAvantPauseLongue : 0;
        total += static_cast<double>(longues) * r.pauseLongue + static_cast<double>(pauses - longues) * r.pauseCourte;
    }
    return total;
}

std::optional<double> ModeDeSeance::travailPrevu() const
{
    if (const auto* libre = si<Libre>()) return libre->duree;
    const ReglagesPomodoro& r = std::get<Pomodoro>(cas).reglages;
    if (!r.cyclesPrevus) return std::nullopt;
    return r.travail * *r.cyclesPrevus;
}

std::optional<double> ModeDeSeance::travailParCycle() const
{
    if (const Libre* l = si<Libre>()) return l->duree;
    return std::get<Pomodoro>(cas).reglages.travail;
}

ModeDeSeance ModeDeSeance::depuisJson(const Json::Valeur& v)
{
    std::string_view cle = Json::cleDuCas(v, {"pomodoro", "libre"});
    const Json::Valeur& interieur = Json::objet(Json::requis(v, cle), cle);
    if (cle == "pomodoro") return pomodoro(ReglagesPomodoro::depuisJson(Json::requis(interieur, "reglages")));
    return libre(Json::lireNombreOptionnel(interieur, "duree"));
}

std::string ModeDeSeance::description() const
{
    return versJson(*this).dump(-1, ' ', false, Fondation::Json::Valeur::error_handler_t::replace);
}

Json::Valeur versJson(const ModeDeSeance& mode)
{
    if (const ReglagesPomodoro* r = mode.reglages())
        return Json::Valeur{{"pomodoro", Json::Valeur{{"reglages", versJson(*r)}}}};
    Json::Valeur interieur = Json::Valeur::object();
    if (auto d = mode.si<ModeDeSeance::Libre>()->duree) interieur["duree"] = *d;
    return Json::Valeur{{"libre", interieur}};
}

std::ostream& operator<<(std::ostream& os, const ModeDeSeance& mode)
{
    return os << mode.description();
}

} // namespace Seance
