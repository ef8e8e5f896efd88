#include "Sons/TamponStereo.hpp"

#include <algorithm>

namespace Sons {

TamponStereo::TamponStereo(std::vector<float> gauche, std::vector<float> droite)
    : gauche_(std::move(gauche)), droite_(std::move(droite))
{
    const std::size_t n = std::min(gauche_.size(), droite_.size());
    gauche_.resize(n);
    droite_.resize(n);
}

std::shared_ptr<const TamponStereo> TamponStereo::multiplie(float gain) const
{
    std::vector<float> g(gauche_.size());
    std::vector<float> d(droite_.size());
    std::transform(gauche_.begin(), gauche_.end(), g.begin(), [gain](float x) { return x * gain; });
    std::transform(droite_.begin(), droite_.end(), d.begin(), [gain](float x) { return x * gain; });
    return std::make_shared<const TamponStereo>(std::move(g), std::move(d));
}

std::shared_ptr<const TamponStereo> TamponStereo::extrait(std::size_t de, std::size_t a) const
{
    a = std::min(a, longueur());
    de = std::min(de, a);
    using Diff = std::vector<float>::difference_type;
    return std::make_shared<const TamponStereo>(
        std::vector<float>(gauche_.begin() + static_cast<Diff>(de), gauche_.begin() + static_cast<Diff>(a)),
        std::vector<float>(droite_.begin() + static_cast<Diff>(de), droite_.begin() + static_cast<Diff>(a)));
}

double TamponStereo::energie(std::size_t de, std::size_t a) const
{
    a = std::min(a, longueur());
    de = std::min(de, a);
    double somme = 0;
    for (std::size_t i = de; i < a; ++i) {
        const float g = gauche_[i];
        const float d = droite_[i];
        somme += static_cast<double>(g * g + d * d);
    }
    return somme / static_cast<double>(std::max<std::size_t>(a - de, 1)) + 1e-20;
}

} // namespace Sons
