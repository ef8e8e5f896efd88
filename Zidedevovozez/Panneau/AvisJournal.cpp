#include "Zidedevovozez/Panneau/AvisJournal.hpp"

#include "Fondation/Loc.hpp"
#include "Seance/Journal.hpp"

namespace Zidedevovozez {

AvisJournal::AvisJournal(const Seance::Journal& journal, std::function<void(std::string)> dire)
    : journal_(journal), dire_(std::move(dire))
{
    echec_ =
        journal_.changementEcritureEnEchec().connecter([this](const std::optional<std::string>&) { considerer(); });
    erreur_ = journal_.changementErreurDisque().connecter(
        [this](const std::optional<std::string>& message) { direTelQuel(message); });
    // A problem from before the panel was made has not been said yet.
    direTelQuel(journal_.erreurDisque());
}

void AvisJournal::direTelQuel(const std::optional<std::string>& message)
{
    // A write that failed has a notice of its own.
    if (message && !message->empty() && !message->starts_with(Seance::Journal::debutEchecEcriture)) dire_(*message);
}

void AvisJournal::panneauVisible(bool visible)
{
    visible_ = visible;
    // Back on screen, a reason still standing is said again.
    if (!visible_) dite_.reset();
    considerer();
}

std::string AvisJournal::texte(const std::string& raison)
{
    return Fondation::Loc::texte("Le journal n'a pas pu être enregistré : %@", {raison});
}

void AvisJournal::considerer()
{
    const std::optional<std::string>& raison = journal_.ecritureEnEchec();
    if (!raison) {
        // Written again: a later failure, for the same reason or not, is news.
        dite_.reset();
        return;
    }
    if (!visible_ || raison == dite_) return;
    dite_ = raison;
    dire_(texte(*raison));
}

} // namespace Zidedevovozez
