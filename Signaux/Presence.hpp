#pragma once

namespace Signaux {

/// Whether the user is at the computer.
enum class Presence
{
    active,   ///< the user is there
    assoupie, ///< drowsy: no keyboard or mouse input for a while
    absente,  ///< absent
};

} // namespace Signaux
