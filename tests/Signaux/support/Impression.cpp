/*
 * Prints events and readings for failed checks, each starting with its type and tag so that two
 * values with similar text can still be told apart. What follows depends on the alternative held
 * in cas, and flags appear as 1 or 0 unless the stream already has boolalpha set.
 */
#include "Signaux/support/Impression.hpp"

#include <type_traits>

namespace Signaux {

void PrintTo(const Evenement& evenement, std::ostream* flux)
{
    *flux << "Evenement#" << evenement.tag() << " « " << evenement.description() << " »";
    // get_if gives null for any other alternative, so at most one of these three suffixes is
    // printed.
    if (const auto* p = std::get_if<Evenement::DistractionProlongee>(&evenement.cas)) *flux << " depuis=" << p->depuis;
    if (const auto* r = std::get_if<Evenement::RetourAuTravail>(&evenement.cas)) *flux << " apres=" << r->apres;
    if (const auto* r = std::get_if<Evenement::Revenu>(&evenement.cas)) *flux << " apres=" << r->apres;
}

void PrintTo(const Releve& releve, std::ostream* flux)
{
    *flux << "Releve#" << releve.tag();
    std::visit(
        [flux](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            // Each branch is compiled only for its own type, so it may use fields the others lack.
            // The final else takes whatever is not named above it.
            if constexpr (std::is_same_v<C, Releve::PremierPlan>) {
                *flux << " premierPlan " << (c.app ? c.app->description() : "aucune");
            } else if constexpr (std::is_same_v<C, Releve::Inactivite>) {
                *flux << " inactivite " << c.secondes;
            } else if constexpr (std::is_same_v<C, Releve::Micro>) {
                *flux << " micro " << c.enMarche << " {";
                // A space goes before each name, so a and b give "{ a b }".
                for (const auto& app : c.apps)
                    *flux << ' ' << app;
                *flux << " }";
            } else if constexpr (std::is_same_v<C, Releve::Verrouillage>) {
                *flux << " verrouillage " << c.verrouille;
            } else if constexpr (std::is_same_v<C, Releve::EcranEteint>) {
                *flux << " ecranEteint " << c.eteint;
            } else if constexpr (std::is_same_v<C, Releve::MacEnVeille>) {
                *flux << " macEnVeille " << c.enVeille;
            } else {
                *flux << " camera " << c.enMarche;
            }
        },
        releve.cas);
}

} // namespace Signaux
