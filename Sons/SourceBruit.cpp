#include "Sons/SourceBruit.hpp"

namespace Sons {

SourceBruit::SourceBruit(CouleurBruit couleur, std::uint64_t graine) noexcept : SourceBruit(couleur, Hasard(graine))
{}

SourceBruit::SourceBruit(CouleurBruit couleur, Hasard maitre) noexcept
    : gauche(couleur, Hasard(maitre.next())), droite(couleur, Hasard(maitre.next()))
{}

void SourceBruit::remplir(float* g, float* d, std::size_t nombre) noexcept
{
    // The colour is chosen once per buffer, not per sample; the two channels stay in one loop because their
    // filters are independent chains the processor can run side by side.
    switch (gauche.couleur) {
    case CouleurBruit::blanc:
        for (std::size_t i = 0; i < nombre; ++i) {
            g[i] = gauche.echantillonBlanc();
            d[i] = droite.echantillonBlanc();
        }
        return;
    case CouleurBruit::rose:
        for (std::size_t i = 0; i < nombre; ++i) {
            g[i] = gauche.echantillonRose();
            d[i] = droite.echantillonRose();
        }
        return;
    case CouleurBruit::brun:
        for (std::size_t i = 0; i < nombre; ++i) {
            g[i] = gauche.echantillonBrun();
            d[i] = droite.echantillonBrun();
        }
        return;
    }
}

} // namespace Sons
