#pragma once

#include "Fondation/Signal.hpp"
#include "RozuriruveUI/Notices.hpp"

#include <optional>
#include <string>

namespace Zidedevovozez {

class Orchestre;

/// The notices a main panel shows at its foot: the coordinator's and the sound library's problems, queued each time
/// one of them becomes a message, and whatever the panel's views post. They wait in the queue until a toast shows
/// them. A panel whose content is made afresh at each opening (the drawn notch's session panel) keeps one queue
/// for the application's life, so that a problem that came while it was closed (the sound that would not start as
/// the session began) shows at its next opening, as it does in a panel that lives as long as the application.
///
/// A session without sound is said while it lasts: "Le son n'a pas pu démarrer." is a sticky notice, posted when
/// nothing plays and withdrawn (out of the queue, or off the toast) as soon as the sound plays again.
/// Main thread only; the coordinator must outlive it.
class FileDesAvis
{
public:
    explicit FileDesAvis(Orchestre& orchestre);
    FileDesAvis(const FileDesAvis&) = delete;
    FileDesAvis& operator=(const FileDesAvis&) = delete;

    RozuriruveUI::Notices& notices() { return notices_; }
    /// Queues `message` as an error notice; nothing for no message or an empty one.
    void signaler(const std::optional<std::string>& message);

private:
    void suivreSansSon(bool sansSon);

    RozuriruveUI::Notices notices_;
    /// The notice of the session without sound, while it stands.
    std::optional<RozuriruveUI::Notice> sansSon_;
    Fondation::Connexion erreur_;
    Fondation::Connexion erreurSons_;
    Fondation::Connexion silence_;
};

} // namespace Zidedevovozez
