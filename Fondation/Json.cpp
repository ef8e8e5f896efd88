#include "Fondation/Json.hpp"

#include "Fondation/Iso8601.hpp"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <vector>

namespace Fondation::Json {

namespace {

std::string cite(std::string_view quoi)
{
    return fmt::format("« {} »", quoi);
}

[[noreturn]] void typeInattendu(std::string_view quoi, std::string_view attendu)
{
    throw ErreurJson(fmt::format("La valeur de {} n'est pas {}.", cite(quoi), attendu));
}

void indenter(std::string& sortie, std::size_t profondeur)
{
    sortie.append(profondeur * 2, ' ');
}

void ecrireScalaire(const Valeur& v, std::string& sortie)
{
    // nlohmann would write a NaN or an infinity as null, which would not read back as a number.
    if (v.is_number_float() && !std::isfinite(v.get<double>()))
        throw ErreurJson("Un nombre à écrire n'est pas fini (NaN ou infini).");
    sortie += v.dump(-1, ' ', false, Valeur::error_handler_t::replace);
}

/// Whether `texte` opens more than `profondeurMaximale` objects and arrays inside one another. Only brackets
/// outside texts count; for a text that is not JSON, the parser says what is wrong if this finds nothing. A plain
/// pass over the bytes: checking through the parser's callback instead builds the value the slow way, about twice
/// the parse's time.
bool depasseLaProfondeur(std::string_view texte)
{
    int profondeur = 0;
    bool dansUnTexte = false;
    bool echappe = false;
    for (const char c : texte) {
        if (dansUnTexte) {
            if (echappe)
                echappe = false;
            else if (c == '\\')
                echappe = true;
            else if (c == '"')
                dansUnTexte = false;
        } else if (c == '"') {
            dansUnTexte = true;
        } else if (c == '[' || c == '{') {
            if (++profondeur > profondeurMaximale) return true;
        } else if (c == ']' || c == '}') {
            --profondeur;
        }
    }
    return false;
}

} // namespace

Valeur analyser(std::string_view texte)
{
    // The parser keeps a stack of its own, but copying, comparing or printing a value recurses into it: a
    // document nested past the bound is refused before anything is built.
    if (depasseLaProfondeur(texte))
        throw ErreurJson(fmt::format("Le texte n'est pas du JSON valide : il s'imbrique sur plus de {} niveaux.",
                                     profondeurMaximale));
    try {
        return Valeur::parse(texte.begin(), texte.end());
    } catch (const Valeur::parse_error& e) {
        throw ErreurJson(fmt::format("Le texte n'est pas du JSON valide (octet {}).", e.byte));
    } catch (const Valeur::out_of_range&) {
        throw ErreurJson("Le texte n'est pas du JSON valide : un nombre y sort des bornes.");
    } catch (const Valeur::exception&) {
        // The library's own texts are English: none of them reaches the user.
        throw ErreurJson("Le texte n'est pas du JSON valide.");
    }
}

std::string ecrire(const Valeur& racine)
{
    // Walked with a stack of its own, not by recursion, and held to the reader's bound: a value built in memory
    // may nest without end, and what is written must read back.
    struct Ouvert
    {
        const Valeur* conteneur;
        Valeur::const_iterator suivant;
    };
    std::string sortie;
    std::vector<Ouvert> pile;
    // Writes a scalar or an empty container whole; opens any other container, whose elements are then indented
    // by the height of the stack.
    const auto commencer = [&](const Valeur& v) {
        if (!v.is_structured()) return ecrireScalaire(v, sortie);
        if (pile.size() >= static_cast<std::size_t>(profondeurMaximale))
            throw ErreurJson(fmt::format("Une valeur à écrire s'imbrique sur plus de {} niveaux.", profondeurMaximale));
        const bool objet = v.is_object();
        sortie += objet ? "{\n" : "[\n";
        if (v.empty()) {
            sortie += "\n";
            indenter(sortie, pile.size());
            sortie += objet ? "}" : "]";
            return;
        }
        pile.push_back({&v, v.cbegin()});
    };
    commencer(racine);
    while (!pile.empty()) {
        Ouvert& haut = pile.back();
        const bool objet = haut.conteneur->is_object();
        if (haut.suivant == haut.conteneur->cend()) {
            sortie += "\n";
            indenter(sortie, pile.size() - 1);
            sortie += objet ? "}" : "]";
            pile.pop_back();
            continue;
        }
        if (haut.suivant != haut.conteneur->cbegin()) sortie += ",\n";
        indenter(sortie, pile.size());
        if (objet) {
            sortie += Valeur(haut.suivant.key()).dump(-1, ' ', false, Valeur::error_handler_t::replace);
            sortie += " : ";
        }
        const Valeur& element = *haut.suivant;
        ++haut.suivant;
        // May grow the stack: `haut` is not used past this point.
        commencer(element);
    }
    sortie += "\n";
    return sortie;
}

const Valeur& objet(const Valeur& v, std::string_view quoi)
{
    if (!v.is_object()) typeInattendu(quoi, "un objet");
    return v;
}

const Valeur& tableau(const Valeur& v, std::string_view quoi)
{
    if (!v.is_array()) typeInattendu(quoi, "un tableau");
    return v;
}

std::int64_t entier(const Valeur& v, std::string_view quoi)
{
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(u);
        throw ErreurJson(fmt::format("La valeur de {} est trop grande.", cite(quoi)));
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 4.0 is accepted as 4; 4.7 is not an integer.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18) return static_cast<std::int64_t>(d);
    }
    typeInattendu(quoi, "un entier");
}

double nombre(const Valeur& v, std::string_view quoi)
{
    if (!v.is_number()) typeInattendu(quoi, "un nombre");
    return v.get<double>();
}

bool booleen(const Valeur& v, std::string_view quoi)
{
    if (!v.is_boolean()) typeInattendu(quoi, "un booléen");
    return v.get<bool>();
}

std::string texte(const Valeur& v, std::string_view quoi)
{
    if (!v.is_string()) typeInattendu(quoi, "un texte");
    return v.get<std::string>();
}

Instant instant(const Valeur& v, std::string_view quoi)
{
    auto lu = Iso8601::lire(texte(v, quoi));
    if (!lu) throw ErreurJson(fmt::format("La date de {} n'a pas la forme attendue.", cite(quoi)));
    return *lu;
}

Uuid uuid(const Valeur& v, std::string_view quoi)
{
    auto lu = Uuid::lire(texte(v, quoi));
    if (!lu) throw ErreurJson(fmt::format("L'identifiant de {} n'a pas la forme attendue.", cite(quoi)));
    return *lu;
}

const Valeur& requis(const Valeur& o, std::string_view cle)
{
    if (!o.is_object()) throw ErreurJson(fmt::format("Un objet est attendu pour lire {}.", cite(cle)));
    auto it = o.find(cle);
    if (it == o.end()) throw ErreurJson(fmt::format("La clé {} est absente.", cite(cle)));
    return *it;
}

const Valeur* optionnel(const Valeur& o, std::string_view cle)
{
    if (!o.is_object()) throw ErreurJson(fmt::format("Un objet est attendu pour lire {}.", cite(cle)));
    auto it = o.find(cle);
    if (it == o.end() || it->is_null()) return nullptr;
    return &*it;
}

std::int64_t lireEntier(const Valeur& o, std::string_view cle)
{
    return entier(requis(o, cle), cle);
}
double lireNombre(const Valeur& o, std::string_view cle)
{
    return nombre(requis(o, cle), cle);
}
bool lireBooleen(const Valeur& o, std::string_view cle)
{
    return booleen(requis(o, cle), cle);
}
std::string lireTexte(const Valeur& o, std::string_view cle)
{
    return texte(requis(o, cle), cle);
}
Instant lireInstant(const Valeur& o, std::string_view cle)
{
    return instant(requis(o, cle), cle);
}
Uuid lireUuid(const Valeur& o, std::string_view cle)
{
    return uuid(requis(o, cle), cle);
}

std::optional<std::int64_t> lireEntierOptionnel(const Valeur& o, std::string_view cle)
{
    if (const Valeur* v = optionnel(o, cle)) return entier(*v, cle);
    return std::nullopt;
}

std::optional<double> lireNombreOptionnel(const Valeur& o, std::string_view cle)
{
    if (const Valeur* v = optionnel(o, cle)) return nombre(*v, cle);
    return std::nullopt;
}

std::optional<std::string> lireTexteOptionnel(const Valeur& o, std::string_view cle)
{
    if (const Valeur* v = optionnel(o, cle)) return texte(*v, cle);
    return std::nullopt;
}

std::optional<Instant> lireInstantOptionnel(const Valeur& o, std::string_view cle)
{
    if (const Valeur* v = optionnel(o, cle)) return instant(*v, cle);
    return std::nullopt;
}

std::string_view cleDuCas(const Valeur& o, std::initializer_list<std::string_view> cas)
{
    if (!o.is_object()) throw ErreurJson("Un objet à une seule clé est attendu.");
    std::string_view trouvee;
    int nombre = 0;
    for (std::string_view c : cas) {
        if (o.contains(c)) {
            trouvee = c;
            ++nombre;
        }
    }
    if (nombre != 1) throw ErreurJson(std::string(nombreDeClesInvalide));
    return trouvee;
}

Valeur valeur(Instant i)
{
    return Iso8601::ecrire(i);
}
Valeur valeur(const Uuid& id)
{
    return id.texte();
}

} // namespace Fondation::Json
