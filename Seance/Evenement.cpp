/*
 * Turns an event into one line of text. `description()` visits the variant with `Decrire`, whose
 * overload for the current case writes the case name and its payload, and the stream operator
 * prints that same text.
 */
#include "Seance/Evenement.hpp"

#include "Fondation/Nombres.hpp"

#include <fmt/format.h>

namespace Seance {

namespace {

// The one formatter for pause lengths and for both kinds of return, so that they read alike.
std::string duree(double secondes)
{
    return Fondation::Nombres::formaterExact(secondes);
}
const char* oui(bool b)
{
    return b ? "true" : "false";
}

// Needs one overload for each alternative of `Evenement::Cas`: a case added there without one here
// stops `std::visit` from compiling.
struct Decrire
{
    std::string operator()(const Evenement::SeanceCommencee& e) const
    {
        // The intention goes between the quotes unescaped, so this text is for reading, not for
        // parsing.
        return fmt::format("seanceCommencee(intention: \"{}\", mode: {})", e.intention, e.mode.description());
    }
    std::string operator()(const Evenement::TravailCommence& e) const
    {
        return fmt::format("travailCommence(cycle: {})", e.cycle);
    }
    std::string operator()(const Evenement::TempsEcoule& e) const
    {
        return fmt::format("tempsEcoule(cycle: {}, finDeSeance: {})", e.cycle, oui(e.finDeSeance));
    }
    std::string operator()(const Evenement::PauseCommencee& e) const
    {
        return fmt::format("pauseCommencee({}, duree: {})", texte(e.genre), duree(e.duree));
    }
    std::string operator()(const Evenement::PauseSautee& e) const
    {
        return fmt::format("pauseSautee(apresCycle: {})", e.apresCycle);
    }
    std::string operator()(const Evenement::Suspendue& e) const { return fmt::format("suspendue(cycle: {})", e.cycle); }
    std::string operator()(const Evenement::Reprise& e) const { return fmt::format("reprise(cycle: {})", e.cycle); }
    std::string operator()(const Evenement::PenseeNotee& e) const
    {
        return fmt::format("penseeNotee(\"{}\")", e.pensee.texte);
    }
    std::string operator()(const Evenement::Absence& e) const { return fmt::format("absence({})", texte(e.raison)); }
    std::string operator()(const Evenement::Retour& e) const
    {
        return fmt::format("retour(apres: {})", duree(e.apres));
    }
    std::string operator()(const Evenement::Decrochage& e) const
    {
        // A missing name gives `nil` without quotes, which keeps it apart from an app whose name
        // is "nil".
        return e.app ? fmt::format("decrochage(app: \"{}\")", *e.app) : "decrochage(app: nil)";
    }
    std::string operator()(const Evenement::RetourAuTravail& e) const
    {
        return fmt::format("retourAuTravail(apres: {})", duree(e.apres));
    }
    std::string operator()(const Evenement::SeanceTerminee& e) const
    {
        // The identifier stands for the whole summary: equal texts do not prove that two events
        // are equal.
        return fmt::format("seanceTerminee({})", e.bilan.id.texte());
    }
    std::string operator()(const Evenement::SeanceInachevee& e) const
    {
        return fmt::format("seanceInachevee({})", e.bilan.id.texte());
    }
    // No payload to write: the parameter stays unnamed and its type alone selects the overload.
    std::string operator()(const Evenement::PauseEcoulee&) const { return "pauseEcoulee"; }
    std::string operator()(const Evenement::DecrochageProlonge&) const { return "decrochageProlonge"; }
    std::string operator()(const Evenement::FauxDepart&) const { return "fauxDepart"; }
    std::string operator()(const Evenement::NouvelleJournee&) const { return "nouvelleJournee"; }
};

} // namespace

std::string Evenement::description() const
{
    return std::visit(Decrire{}, cas);
}

std::ostream& operator<<(std::ostream& os, const Evenement& evenement)
{
    return os << evenement.description();
}

} // namespace Seance
