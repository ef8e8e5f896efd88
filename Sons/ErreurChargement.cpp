/*
 * Composes the user's French sentence once, when the error is built, so that `what()` can return a
 * pointer without allocating.
 */
#include "Sons/ErreurChargement.hpp"

namespace Sons {

namespace {

std::string decrire(ErreurChargement::Cas cas, const std::string& nom)
{
    const std::string debut = "Le fichier « " + nom + " » ";
    switch (cas) {
    case ErreurChargement::Cas::illisible:
        return debut + "ne peut pas être lu.";
    case ErreurChargement::Cas::conversionImpossible:
        return debut + "ne peut pas être converti à 48 kHz.";
    case ErreurChargement::Cas::silencieux:
        return debut + "ne contient que du silence.";
    }
    return debut;
}

} // namespace

// `decrire` reads `nom_`, not the moved-from `nom`; this relies on `description_` being declared
// last.
ErreurChargement::ErreurChargement(Cas cas, std::string nom)
    : cas_(cas), nom_(std::move(nom)), description_(decrire(cas_, nom_))
{}

} // namespace Sons
