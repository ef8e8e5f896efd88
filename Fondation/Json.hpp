#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/TableDeCas.hpp"
#include "Fondation/Uuid.hpp"
#include "Fondation/ValeurJson.hpp"

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// Strict JSON reading and the project's JSON writing, over nlohmann-json.
///
/// nlohmann converts silently between types (a 4.7 or a true read as an integer); every reader here checks the
/// JSON type first and throws `ErreurJson` instead, with a French description naming the key. Objects keep their
/// keys sorted (nlohmann's default map), so `ecrire` writes sorted keys.
namespace Fondation::Json {

/// A read that failed: a missing required key, a value of the wrong JSON type, a text that names no case...
class ErreurJson : public std::runtime_error
{
public:
    explicit ErreurJson(const std::string& description) : std::runtime_error(description) {}
    std::string description() const { return what(); }
};

/// The deepest nesting of objects and arrays a document may have: far beyond any file of the application, and
/// shallow enough that what walks a value recursively (nlohmann's copies, comparisons and prints) never runs out
/// of stack.
inline constexpr int profondeurMaximale = 256;

/// Parses a whole document; a syntax error, or objects and arrays nested more than `profondeurMaximale` deep,
/// throws `ErreurJson`.
Valeur analyser(std::string_view texte);
/// Pretty-prints with two spaces of indentation, " : " between a key and its value, and sorted keys. A NaN, an
/// infinity, or objects and arrays nested more than `profondeurMaximale` deep (which could not be read back)
/// throw `ErreurJson`; the call's stack never grows with the value's depth.
std::string ecrire(const Valeur& valeur);

// -- Values ------------------------------------------------------------------------------------------------
// `quoi` names the value in the error's description (usually its key).

const Valeur& objet(const Valeur& v, std::string_view quoi);
const Valeur& tableau(const Valeur& v, std::string_view quoi);
/// A JSON integer, or a number with an exact integral value within range; 4.7, true, "4" fail.
std::int64_t entier(const Valeur& v, std::string_view quoi);
/// Any JSON number; true, null, "4" fail.
double nombre(const Valeur& v, std::string_view quoi);
bool booleen(const Valeur& v, std::string_view quoi);
std::string texte(const Valeur& v, std::string_view quoi);
Instant instant(const Valeur& v, std::string_view quoi);
Uuid uuid(const Valeur& v, std::string_view quoi);
/// A text naming a case of `E` exactly; another text fails with "« x » n'est pas <nature>.", another type with
/// the usual description.
template <AvecNomsDeCas E> E cas(const Valeur& v, std::string_view quoi)
{
    std::string t = texte(v, quoi);
    if (std::optional<E> lu = lireCas<E>(t)) return *lu;
    throw ErreurJson("« " + t + " » n'est pas " + std::string(nomsDesCas(E{}).nature) + ".");
}

// -- Keys of an object -------------------------------------------------------------------------------------
// `o` must be an object (checked). A required key that is missing throws; an optional one that is missing or
// null reads as absent.

const Valeur& requis(const Valeur& o, std::string_view cle);
const Valeur* optionnel(const Valeur& o, std::string_view cle);

std::int64_t lireEntier(const Valeur& o, std::string_view cle);
double lireNombre(const Valeur& o, std::string_view cle);
bool lireBooleen(const Valeur& o, std::string_view cle);
std::string lireTexte(const Valeur& o, std::string_view cle);
Instant lireInstant(const Valeur& o, std::string_view cle);
Uuid lireUuid(const Valeur& o, std::string_view cle);
std::optional<std::int64_t> lireEntierOptionnel(const Valeur& o, std::string_view cle);
std::optional<double> lireNombreOptionnel(const Valeur& o, std::string_view cle);
std::optional<std::string> lireTexteOptionnel(const Valeur& o, std::string_view cle);
std::optional<Instant> lireInstantOptionnel(const Valeur& o, std::string_view cle);

/// Reads the array under `cle` element by element with `lireElement(const Valeur&)`.
template <class Lecteur> auto lireTableau(const Valeur& o, std::string_view cle, Lecteur lireElement)
{
    const Valeur& t = tableau(requis(o, cle), cle);
    std::vector<decltype(lireElement(t.front()))> resultat;
    resultat.reserve(t.size());
    for (const Valeur& element : t)
        resultat.push_back(lireElement(element));
    return resultat;
}

/// For an enumeration with payloads written as an object with one key, the case's name: the one key of `o`
/// among `cas` (keys naming no case are not counted). None or several throw "Invalid number of keys found,
/// expected one.".
std::string_view cleDuCas(const Valeur& o, std::initializer_list<std::string_view> cas);

/// The description of the key-count failure, exactly.
inline constexpr std::string_view nombreDeClesInvalide = "Invalid number of keys found, expected one.";

// -- Writing -----------------------------------------------------------------------------------------------

Valeur valeur(Instant instant);
Valeur valeur(const Uuid& id);
/// A case of an enumeration, as its text value.
template <AvecNomsDeCas E> Valeur valeur(E cas)
{
    return Valeur(std::string(Fondation::texte(cas)));
}

} // namespace Fondation::Json
