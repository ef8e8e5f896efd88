#pragma once

#include <cstdint>
#include <functional>

namespace Sons {

/// The handle of a sound in the mix (`Melangeur::IdentifiantSon`). Numbers start at 1 and are never reused
/// within one mixer.
struct IdentifiantSon
{
    std::uint64_t valeur = 0;

    friend bool operator==(const IdentifiantSon&, const IdentifiantSon&) = default;
};

} // namespace Sons

template <> struct std::hash<Sons::IdentifiantSon>
{
    std::size_t operator()(const Sons::IdentifiantSon& id) const noexcept
    {
        return std::hash<std::uint64_t>{}(id.valeur);
    }
};
