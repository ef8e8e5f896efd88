#pragma once

#include "Fondation/Json.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

/// The two checks every strict JSON reader gets: a required key that is missing, and a value of the wrong type
/// (or out of range), each refused with `Fondation::Json::ErreurJson`.
namespace Essai {

/// Fails the test for each key of `cles` that `lire` accepts to do without: `lire(complet)` less that key must
/// throw `ErreurJson`.
template <class Lecteur>
void chaqueCleEstRequise(const Fondation::Json::Valeur& complet, std::initializer_list<const char*> cles, Lecteur lire)
{
    for (const char* cle : cles) {
        Fondation::Json::Valeur sans = complet;
        sans.erase(cle);
        EXPECT_THROW(lire(sans), Fondation::Json::ErreurJson) << "sans la clé « " << cle << " »";
    }
}

/// One value that a reader must refuse under `cle`.
struct ValeurRefusee
{
    const char* cle;
    Fondation::Json::Valeur valeur;
};

/// Fails the test for each case that `lire` accepts: `complet` with `valeur` under `cle` must throw `ErreurJson`.
template <class Lecteur>
void lesValeursSontRefusees(const Fondation::Json::Valeur& complet, const std::vector<ValeurRefusee>& cas, Lecteur lire)
{
    for (const ValeurRefusee& c : cas) {
        Fondation::Json::Valeur v = complet;
        v[c.cle] = c.valeur;
        EXPECT_THROW(lire(v), Fondation::Json::ErreurJson) << c.cle << " = " << c.valeur.dump();
    }
}

/// The description of the `ErreurJson` that `lecture` throws, or "(aucune erreur)".
inline std::string messageDErreurJson(const std::function<void()>& lecture)
{
    try {
        lecture();
    } catch (const Fondation::Json::ErreurJson& e) {
        return e.description();
    }
    return "(aucune erreur)";
}

} // namespace Essai
