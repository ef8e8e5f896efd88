/*
 * Allocates a zeroed planar buffer whole or not at all: running out of memory and asking for more
 * than a vector can hold both end in an empty optional.
 */
#include "Sons/TamponPCM.hpp"

#include <new>
#include <stdexcept>

namespace Sons {

std::optional<TamponPCM> TamponPCM::creer(double frequence, std::size_t canaux, std::size_t capacite)
{
    try {
        TamponPCM t;
        t.frequence = frequence;
        t.capacite = capacite;
        t.canaux.resize(canaux);
        for (std::vector<float>& canal : t.canaux)
            canal.assign(capacite, 0.0f);
        return t;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

} // namespace Sons
