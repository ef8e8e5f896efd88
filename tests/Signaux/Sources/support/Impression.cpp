/*
 * Turns readings, application records and events into the text a failed check shows. The printer
 * for readings passes whichever alternative the reading holds to a visitor with one overload per
 * kind, while the other two rely on the object's own description.
 */
#include "Signaux/Sources/support/Impression.hpp"

namespace Signaux {

namespace {

// With no catch-all overload, a new kind of reading stops std::visit from compiling until it is
// given its text here.
struct Ecrivain
{
    std::ostream& flux;
    void operator()(const Releve::PremierPlan& cas) const
    {
        flux << "premierPlan(" << (cas.app ? cas.app->description() : "aucune") << ")";
    }
    void operator()(const Releve::Inactivite& cas) const { flux << "inactivite(" << cas.secondes << ")"; }
    void operator()(const Releve::Verrouillage& cas) const { flux << "verrouillage(" << cas.verrouille << ")"; }
    void operator()(const Releve::EcranEteint& cas) const { flux << "ecranEteint(" << cas.eteint << ")"; }
    void operator()(const Releve::MacEnVeille& cas) const { flux << "macEnVeille(" << cas.enVeille << ")"; }
    void operator()(const Releve::Camera& cas) const { flux << "camera(" << cas.enMarche << ")"; }
    void operator()(const Releve::Micro& cas) const
    {
        flux << "micro(" << cas.enMarche << ", {";
        const char* separateur = "";
        // Exchanging the separator at each turn puts a comma between names but not before the
        // first: a and b give {a, b}.
        for (const auto& app : cas.apps)
            flux << std::exchange(separateur, ", ") << app;
        flux << "})";
    }
};

} // namespace

// boolalpha makes the flags read true or false, and stays set on the caller's stream afterwards.
void PrintTo(const Releve& releve, std::ostream* flux)
{
    *flux << std::boolalpha;
    std::visit(Ecrivain{*flux}, releve.cas);
}

void PrintTo(const FicheApp& app, std::ostream* flux)
{
    *flux << app.description();
}

void PrintTo(const Evenement& evenement, std::ostream* flux)
{
    *flux << evenement.description();
}

} // namespace Signaux
