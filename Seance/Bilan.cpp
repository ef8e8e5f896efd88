#include "Seance/Bilan.hpp"

#include "Fondation/Json.hpp"
#include "Seance/EntierJson.hpp"

#include <cmath>

namespace Seance {

namespace Json = Fondation::Json;

// Reads session summaries from JSON, writes them back, and can replace figures that JSON cannot
// express. Reading and writing use the same key names, so a key renamed on one side must be
// renamed on the other. Writing does not clean the figures itself: a caller holding doubtful ones
// calls enNombresFinis() first and writes the copy it returns.
Bilan Bilan::depuisJson(const Json::Valeur& v)
{
    Json::objet(v, "bilan");
    Bilan b;
    b.id = Json::lireUuid(v, "id");
    b.journee = Json::lireTexte(v, "journee");
    b.intention = Json::lireTexte(v, "intention");
    // Nested values go through their own readers, so an error in one of them abandons the whole
    // summary and no partly filled one is returned.
    b.mode = ModeDeSeance::depuisJson(Json::requis(v, "mode"));
    b.aboutissement = Json::cas<Aboutissement>(Json::requis(v, "aboutissement"), "aboutissement");
    b.debut = Json::lireInstant(v, "debut");
    b.fin = Json::lireInstant(v, "fin");
    b.travailPrevu = Json::lireNombreOptionnel(v, "travailPrevu");
    b.dureePrevue = Json::lireNombreOptionnel(v, "dureePrevue");
    b.dureeReelle = Json::lireNombre(v, "dureeReelle");
    b.tempsDeTravail = Json::lireNombre(v, "tempsDeTravail");
    b.tempsDePause = Json::lireNombre(v, "tempsDePause");
    b.tempsConcentre = Json::lireNombre(v, "tempsConcentre");
    b.tempsAbsent = Json::lireNombre(v, "tempsAbsent");
    b.decrochages = EntierJson::lire(v, "decrochages");
    b.tempsDecroche = Json::lireNombre(v, "tempsDecroche");
    b.depassement = Json::lireNombre(v, "depassement");
    b.cyclesTermines = EntierJson::lire(v, "cyclesTermines");
    b.pensees = Json::lireTableau(v, "pensees", Pensee::depuisJson);
    b.ceQueJaiFait = Json::lireTexteOptionnel(v, "ceQueJaiFait");
    return b;
}

// Works on a copy and leaves this summary untouched. Only infinities and NaN are replaced; a
// finite negative figure is kept as it is. The two counters are integers and need no check.
Bilan Bilan::enNombresFinis() const
{
    Bilan b = *this;
    // An absent figure is skipped before it is dereferenced. An infinite travailPrevu becomes
    // absent rather than 0, which would read as a plan of no work.
    for (std::optional<double>* prevu : {&b.travailPrevu, &b.dureePrevue})
        if (*prevu && !std::isfinite(**prevu)) prevu->reset();
    for (double* mesure : {&b.dureeReelle, &b.tempsDeTravail, &b.tempsDePause, &b.tempsConcentre, &b.tempsAbsent,
                           &b.tempsDecroche, &b.depassement})
        if (!std::isfinite(*mesure)) *mesure = 0;
    return b;
}

Json::Valeur versJson(const Bilan& b)
{
    // Created as an array at once, so that a summary without thoughts writes [] and not null.
    Json::Valeur pensees = Json::Valeur::array();
    for (const Pensee& p : b.pensees)
        pensees.push_back(versJson(p));
    Json::Valeur v{{"id", Json::valeur(b.id)},
                   {"journee", b.journee},
                   {"intention", b.intention},
                   {"mode", versJson(b.mode)},
                   {"aboutissement", Json::valeur(b.aboutissement)},
                   {"debut", Json::valeur(b.debut)},
                   {"fin", Json::valeur(b.fin)},
                   {"dureeReelle", b.dureeReelle},
                   {"tempsDeTravail", b.tempsDeTravail},
                   {"tempsDePause", b.tempsDePause},
                   {"tempsConcentre", b.tempsConcentre},
                   {"tempsAbsent", b.tempsAbsent},
                   {"decrochages", b.decrochages},
                   {"tempsDecroche", b.tempsDecroche},
                   {"depassement", b.depassement},
                   {"cyclesTermines", b.cyclesTermines},
                   {"pensees", std::move(pensees)}};
    // Absent figures leave no key at all, rather than a null. A planned figure of 0 is present and
    // is therefore written.
    if (b.travailPrevu) v["travailPrevu"] = *b.travailPrevu;
    if (b.dureePrevue) v["dureePrevue"] = *b.dureePrevue;
    if (b.ceQueJaiFait) v["ceQueJaiFait"] = *b.ceQueJaiFait;
    return v;
}

std::ostream& operator<<(std::ostream& os, const Bilan& bilan)
{
    // Prints on one line (indent -1). Invalid UTF-8 is replaced by the substitution character,
    // where the default handler would throw in the middle of the output.
    return os << versJson(bilan).dump(-1, ' ', false, Fondation::Json::Valeur::error_handler_t::replace);
}

} // namespace Seance
