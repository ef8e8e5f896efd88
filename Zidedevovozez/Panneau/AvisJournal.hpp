#pragma once

#include "Fondation/Signal.hpp"

#include <functional>
#include <optional>
#include <string>

namespace Seance {
class Journal;
}

namespace Zidedevovozez {

/// What a panel says of the journal's disk problems, as error notices. Qt-free: the panel tells it when it comes
/// on screen and when it leaves.
///
/// A journal that cannot write keeps the day in memory and writes it again later; until then the panel says
/// "Le journal n'a pas pu être enregistré : <raison>", once for each reason while it stays on screen, and once more
/// each time it comes back while the journal still cannot write: the first failure often comes as a session
/// starts, just as the window leaves the screen. Its other problems (a file set aside, a deletion that failed)
/// are said as the journal words them, as they come.
class AvisJournal
{
public:
    /// `dire` posts a notice's title; both must outlive the object.
    AvisJournal(const Seance::Journal& journal, std::function<void(std::string)> dire);
    AvisJournal(const AvisJournal&) = delete;
    AvisJournal& operator=(const AvisJournal&) = delete;

    /// The panel came on screen (true) or left it (false).
    void panneauVisible(bool visible);

    /// "Le journal n'a pas pu être enregistré : <raison>".
    static std::string texte(const std::string& raison);

private:
    void considerer();
    void direTelQuel(const std::optional<std::string>& message);

    const Seance::Journal& journal_;
    std::function<void(std::string)> dire_;
    bool visible_ = false;
    /// The reason said while the panel has been on screen.
    std::optional<std::string> dite_;
    Fondation::Connexion echec_;
    Fondation::Connexion erreur_;
};

} // namespace Zidedevovozez
