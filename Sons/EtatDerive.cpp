/*
 * Runs the gain drift as a chain of half-cosine glides. When one ends, its target becomes the next
 * one's start and `prochaineEtape` draws the rest.
 */
#include "Sons/EtatDerive.hpp"

namespace Sons {

EtatDerive::EtatDerive(std::optional<Derive> reglage_, std::uint64_t graine, double frequence_) noexcept
    : reglage(reglage_), hasard(graine), frequence(frequence_)
{
    if (!reglage) {
        arrivee = 1.0f;
        position = 1.0;
        pas = 0;
        return;
    }
    // Target before duration: both draws consume `hasard`, so swapping them would change the drift
    // a given seed produces.
    arrivee = choisirCible(*reglage, 1.0f);
    pas = 1.0 / (frequence * hasard.uniforme(reglage->periode.bas, reglage->periode.haut));
}

void EtatDerive::avancer(float* gains, std::size_t nombre) noexcept
{
    std::size_t i = 0;
    while (i < nombre) {
        if (pas == 0) {
            for (; i < nombre; ++i)
                gains[i] = valeur;
            return;
        }
        // cos(π position) and sin(π position), turned by π pas per frame.
        const double angle = std::numbers::pi * position;
        double c = std::cos(angle);
        double s = std::sin(angle);
        const double dc = std::cos(std::numbers::pi * pas);
        const double ds = std::sin(std::numbers::pi * pas);
        const double a = depart;
        const double ecart = static_cast<double>(arrivee) - a;
        for (; i < nombre; ++i) {
            position += pas;
            // Leaves `i` on the frame that ends the glide, still unwritten; it receives the target
            // gain below.
            if (position >= 1) break;
            const double c2 = c * dc - s * ds;
            // Needs the old `c`, hence `c2`.
            s = s * dc + c * ds;
            c = c2;
            valeur = static_cast<float>(a + ecart * (0.5 - 0.5 * c));
            gains[i] = valeur;
        }
        if (i == nombre) return;
        // The glide ended on frame i: a new one starts from its target, as in avancer().
        depart = valeur = arrivee;
        position = 0;
        prochaineEtape();
        gains[i++] = valeur;
    }
}

void EtatDerive::nouveauTrajet() noexcept
{
    // Set before `prochaineEtape`, which measures the new target's distance from `depart`.
    depart = valeur;
    position = 0;
    prochaineEtape();
}

} // namespace Sons
