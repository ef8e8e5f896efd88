#include "Sons/TamponStereo.hpp"

#include <algorithm>
#include <iterator>

namespace Sons {

TamponStereo::TamponStereo(std::vector<float> gauche, std::vector<float> droite)
    : gauche_(std::move(gauche)), droite_(std::move(droite))
{
    const std::size_t n = std::min(gauche_.size(), droite_.size());
    gauche_.resize(n);
    droite_.resize(n);
}

std::shared_ptr<const TamponStereo> TamponStereo::multiplie(std::shared_ptr<const TamponStereo> tampon, float gain)
{
    if (!tampon) return tampon;
    const auto fois = [gain](float x) { return x * gain; };
    // No weak references are ever taken on buffers, so a count of one means no other thread can reach it.
    if (tampon.use_count() == 1) {
        // The buffer object is const, but the samples themselves were made by the vectors' allocator as plain
        // floats: writing them through the vectors' data is allowed, and nobody else can be reading them.
        for (const std::vector<float>* canal : {&tampon->gauche_, &tampon->droite_}) {
            float* const x = const_cast<float*>(canal->data());
            std::transform(x, x + canal->size(), x, fois);
        }
        return tampon;
    }
    std::vector<float> g;
    std::vector<float> d;
    g.reserve(tampon->longueur());
    d.reserve(tampon->longueur());
    std::transform(tampon->gauche_.begin(), tampon->gauche_.end(), std::back_inserter(g), fois);
    std::transform(tampon->droite_.begin(), tampon->droite_.end(), std::back_inserter(d), fois);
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
