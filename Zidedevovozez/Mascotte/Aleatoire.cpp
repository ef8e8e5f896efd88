#include "Zidedevovozez/Mascotte/Aleatoire.hpp"

#include <memory>
#include <random>

namespace Zidedevovozez {

SourceAleatoire sourceAleatoireSysteme()
{
    std::random_device entropie;
    std::seed_seq graine{entropie(), entropie(), entropie(), entropie(),
                         entropie(), entropie(), entropie(), entropie()};
    // Shared by the copies of the returned function: copying the source does not replay its draws.
    auto generateur = std::make_shared<std::mt19937_64>(graine);
    return [generateur] { return reduireSansBiais([&] { return (*generateur)(); }); };
}

std::uint64_t reduireSansBiais(const std::function<std::uint64_t()>& mots)
{
    for (;;) {
        const std::uint64_t r = mots() >> 10;
        if (r <= borneTirage) return r;
    }
}

double valeurTiree(std::uint64_t r, double lo, double hi)
{
    if (r >= borneTirage) return hi;
    return lo + (hi - lo) * static_cast<double>(r) * 0x1p-53;
}

} // namespace Zidedevovozez
