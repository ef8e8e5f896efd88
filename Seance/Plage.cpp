#include "Seance/Plage.hpp"

#include "Fondation/Iso8601.hpp"

#include <algorithm>

namespace Seance {

using Fondation::Instant;

double Plage::longueur() const
{
    double l = fin - debut;
    return l > 0 ? l : 0;
}

std::vector<Plage> Plage::reunion(std::vector<Plage> plages)
{
    // Dropping the empty ranges first gives the same union and keeps a NaN away from the sort's comparisons.
    std::erase_if(plages, [](const Plage& p) { return !(p.fin - p.debut > 0); });
    auto parDebut = [](const Plage& a, const Plage& b) { return a.debut < b.debut; };
    // The lists are nearly always in order already (slices and intervals are appended as time goes by).
    if (!std::is_sorted(plages.begin(), plages.end(), parDebut)) std::sort(plages.begin(), plages.end(), parDebut);

    std::vector<Plage> resultat;
    resultat.reserve(plages.size());
    for (const Plage& p : plages) {
        if (!resultat.empty() && p.debut <= resultat.back().fin)
            resultat.back().fin = Fondation::plusTard(resultat.back().fin, p.fin);
        else
            resultat.push_back(p);
    }
    return resultat;
}

namespace {

// Sorted by start, each range well formed and ending no later than the next one starts.
bool estTrieeEtDisjointe(const std::vector<Plage>& plages)
{
    for (std::size_t i = 0; i < plages.size(); ++i) {
        if (!(plages[i].debut <= plages[i].fin)) return false;
        if (i > 0 && !(plages[i - 1].fin <= plages[i].debut)) return false;
    }
    return true;
}

// Two sorted disjoint lists: walk both at once. The pairs that share some time come in the same order as in a
// loop over every pair, so the sum is the same to the last bit.
double chevauchementTrie(const std::vector<Plage>& a, const std::vector<Plage>& b)
{
    double total = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        Instant debut = Fondation::plusTard(a[i].debut, b[j].debut);
        Instant fin = Fondation::plusTot(a[i].fin, b[j].fin);
        if (fin > debut) total += fin - debut;
        if (a[i].fin < b[j].fin)
            ++i;
        else
            ++j;
    }
    return total;
}

// Any lists: the sum over every pair of the time they share is the integral of (ranges of A covering x) ×
// (ranges of B covering x), taken by one sweep over the sorted ends instead of a loop over every pair.
double chevauchementGeneral(const std::vector<Plage>& a, const std::vector<Plage>& b)
{
    struct Borne
    {
        Instant instant;
        int deltaA;
        int deltaB;
    };
    std::vector<Borne> bornes;
    bornes.reserve(2 * (a.size() + b.size()));
    for (const Plage& p : a)
        if (p.fin - p.debut > 0) {
            bornes.push_back({p.debut, 1, 0});
            bornes.push_back({p.fin, -1, 0});
        }
    for (const Plage& p : b)
        if (p.fin - p.debut > 0) {
            bornes.push_back({p.debut, 0, 1});
            bornes.push_back({p.fin, 0, -1});
        }
    std::sort(bornes.begin(), bornes.end(), [](const Borne& x, const Borne& y) { return x.instant < y.instant; });

    double total = 0;
    long long dansA = 0;
    long long dansB = 0;
    for (std::size_t k = 0; k < bornes.size(); ++k) {
        if (k > 0 && dansA > 0 && dansB > 0)
            total += static_cast<double>(dansA * dansB) * (bornes[k].instant - bornes[k - 1].instant);
        dansA += bornes[k].deltaA;
        dansB += bornes[k].deltaB;
    }
    return total;
}

} // namespace

double Plage::chevauchement(const std::vector<Plage>& a, const std::vector<Plage>& b)
{
    if (a.empty() || b.empty()) return 0;
    if (estTrieeEtDisjointe(a) && estTrieeEtDisjointe(b)) return chevauchementTrie(a, b);
    return chevauchementGeneral(a, b);
}

std::ostream& operator<<(std::ostream& os, const Plage& p)
{
    return os << "[" << Fondation::Iso8601::ecrire(p.debut) << ", " << Fondation::Iso8601::ecrire(p.fin) << "]";
}

} // namespace Seance
