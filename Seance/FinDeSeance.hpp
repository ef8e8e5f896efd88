#pragma once

#include "Seance/Bilan.hpp"

#include <ostream>
#include <string>
#include <variant>

namespace Seance {

/// The result of ending a session: finished or unfinished with its summary, or a false start without one.
class FinDeSeance
{
public:
    struct Terminee
    {
        Bilan bilan;
        friend bool operator==(const Terminee&, const Terminee&) = default;
    };
    struct Inachevee
    {
        Bilan bilan;
        friend bool operator==(const Inachevee&, const Inachevee&) = default;
    };
    struct FauxDepart
    {
        friend bool operator==(const FauxDepart&, const FauxDepart&) = default;
    };
    using Cas = std::variant<Terminee, Inachevee, FauxDepart>;

    Cas cas = FauxDepart{};

    static FinDeSeance terminee(Bilan bilan) { return {Terminee{std::move(bilan)}}; }
    static FinDeSeance inachevee(Bilan bilan) { return {Inachevee{std::move(bilan)}}; }
    static FinDeSeance fauxDepart() { return {FauxDepart{}}; }

    bool estTerminee() const { return std::holds_alternative<Terminee>(cas); }
    bool estInachevee() const { return std::holds_alternative<Inachevee>(cas); }
    bool estFauxDepart() const { return std::holds_alternative<FauxDepart>(cas); }
    template <class C> const C* si() const { return std::get_if<C>(&cas); }
    /// The summary of a finished or unfinished session; null for a false start.
    const Bilan* bilan() const;

    /// "terminee(<id>)", "inachevee(<id>)", "fauxDepart".
    std::string description() const;

    friend bool operator==(const FinDeSeance&, const FinDeSeance&) = default;
};

std::ostream& operator<<(std::ostream& os, const FinDeSeance& fin);

} // namespace Seance
