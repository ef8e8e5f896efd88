/*
 * Builds each font on first request and hands out the stored one afterwards, using the text of the
 * size and weight as the key.
 */
#include "RozuriruveUI/CachePolices.hpp"

#include "Fondation/Nombres.hpp"

namespace RozuriruveUI {

namespace {

std::string decimal(double valeur)
{
    std::string texte = Fondation::Nombres::formaterExact(valeur);
    // Text holding an "e" or an "n", such as 1e+30, inf or nan, is left as it is.
    if (texte.find_first_of(".en") == std::string::npos) texte += ".0"; // whole numbers keep one decimal zero
    return texte;
}

} // namespace

std::string clePolice(double taille, double poids)
{
    return decimal(taille) + "-" + decimal(poids);
}

QFont CachePolices::police(double taille, double poids)
{
    const std::string cle = clePolice(taille, poids);
    std::lock_guard verrou(verrou_);
    if (auto trouvee = polices_.find(cle); trouvee != polices_.end()) return trouvee->second;
    // The factory runs with the lock held, so it must not call back into this cache: the mutex is
    // not recursive.
    return polices_.emplace(cle, fabrique_(taille, poids)).first->second;
}

std::vector<std::string> CachePolices::cles() const
{
    std::lock_guard verrou(verrou_);
    std::vector<std::string> cles;
    for (const auto& [cle, police] : polices_)
        cles.push_back(cle);
    return cles;
}

} // namespace RozuriruveUI
