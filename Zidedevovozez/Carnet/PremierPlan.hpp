#pragma once

#include <cstdint>
#include <optional>

namespace Zidedevovozez {

/// The window in front, so that the notebook can give the keyboard back to it when it closes.
class PremierPlan
{
public:
    using Fenetre = std::uint32_t;

    virtual ~PremierPlan() = default;

    /// The window that has the keyboard now; none when the desktop names none.
    virtual std::optional<Fenetre> fenetreDevant() = 0;
    /// Asks the desktop to bring `fenetre` to the front with the keyboard.
    virtual void activer(Fenetre fenetre) = 0;
};

} // namespace Zidedevovozez
