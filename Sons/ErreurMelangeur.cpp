/*
 * Builds the mixer's errors through two factories, the sentence being stored in the
 * `std::runtime_error` base.
 */
#include "Sons/ErreurMelangeur.hpp"

namespace Sons {

// The base is initialised first, so `texte` reads `detail` before it is moved into `detail_`.
ErreurMelangeur::ErreurMelangeur(Cas cas, std::string detail)
    : std::runtime_error(texte(cas, detail)), cas_(cas), detail_(std::move(detail))
{}

ErreurMelangeur ErreurMelangeur::rendu(std::string detail)
{
    return ErreurMelangeur(Cas::rendu, std::move(detail));
}

ErreurMelangeur ErreurMelangeur::pasHorsLigne()
{
    return ErreurMelangeur(Cas::pasHorsLigne, {});
}

std::string ErreurMelangeur::texte(Cas cas, const std::string& detail)
{
    switch (cas) {
    case Cas::rendu:
        return "Le rendu a échoué : " + detail + ".";
    case Cas::pasHorsLigne:
        return "Le rendu en fichier n'est possible qu'en mode hors ligne.";
    }
    return {};
}

} // namespace Sons
