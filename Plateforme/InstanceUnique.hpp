#pragma once

#include "Fondation/TableDeCas.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QObject;
class QSocketNotifier;

namespace Plateforme {

/// What a later launch asks of the running instance.
enum class MessageInstance
{
    /// Show yourself again (the user opened the application once more).
    rouvrir,
    /// Open the notebook (the way in where no global key can be grabbed).
    ouvrirCarnet,
};

/// What the running instance did with a message, sent back to the launch that asked.
enum class ReponseInstance
{
    /// Done, or under way.
    fait,
    /// Nothing: the notebook opens during a session only, and none runs.
    horsSeance,
};

/// The texts on the wire, read and written with `Fondation::texte` and `Fondation::lireCas`: "rouvrir",
/// "ouvrir-carnet"; "ok", "hors-seance".
constexpr Fondation::TableDeCas<MessageInstance, 2> nomsDesCas(MessageInstance)
{
    return {"un message connu",
            {{{MessageInstance::rouvrir, "rouvrir"}, {MessageInstance::ouvrirCarnet, "ouvrir-carnet"}}}};
}
constexpr Fondation::TableDeCas<ReponseInstance, 2> nomsDesCas(ReponseInstance)
{
    return {"une réponse connue", {{{ReponseInstance::fait, "ok"}, {ReponseInstance::horsSeance, "hors-seance"}}}};
}
using Fondation::texte;
using Fondation::operator<<;

/// One running instance per user: the first launch becomes the primary instance and listens on a local socket
/// of the user's own; a later launch hands it a message and leaves.
///
/// The place is held by an exclusive lock on a file beside the socket, kept for the life of the primary. The
/// system releases it when the process ends, however it ends: a socket file left behind by a crashed instance
/// is then known to be stale and is replaced safely, and two launches at the same instant cannot both become
/// primary. The socket's folder must belong to the user and be writable by nobody else.
///
/// On the wire, a later launch writes one line, the message's text ("rouvrir", "ouvrir-carnet"), and the
/// primary answers one line once it has acted on it: "ok", or "hors-seance" when there was no session to open the
/// notebook in. Anything else, a line longer than a message can be, or nothing within the delay, and the primary
/// closes the connection without acting. The primary never waits on a client: its answer is written as the
/// connection takes it, and a client that has gone by then is not answered.
///
/// Whatever its clients do, the primary keeps listening: it serves at most `clientsSimultanesMax` connections at
/// once and closes any other as soon as it is taken; when the process has no descriptor left to take one with, the
/// connection waits in the socket's queue and is tried again a moment later.
class InstanceUnique
{
public:
    enum class Issue
    {
        /// This process is the primary instance; it listens for the later launches' messages.
        principale,
        /// Another instance runs and has taken the message.
        transmis,
        /// Another instance holds the place but did not answer within the delay (hung, or ending).
        sansReponse,
        /// Another instance answered, but not with a receipt (a version that does not know the message).
        refusee,
        /// Neither: the socket's folder or the lock cannot be used safely.
        impossible,
        /// Another instance holds the place, and this launch had nothing to hand over: it must run on its own.
        occupee,
        /// Another instance runs and has taken the message, but did nothing: the notebook opens during a session
        /// only, and none runs there.
        horsSeance,
    };

    struct Resultat
    {
        Issue issue;
        /// One French line for standard error: why it failed, or, for a primary that later launches cannot
        /// reach, why; empty otherwise.
        std::string message;
    };

    /// Seconds a later launch waits for the primary's answer, and the primary for a connection's line.
    static constexpr double delaiParDefaut = 2.0;
    /// Connections the primary serves at once; any other is closed as it comes.
    static constexpr int clientsSimultanesMax = 8;

    /// `$XDG_RUNTIME_DIR/zidedevovozez-<uid>.socket`; without a usable runtime folder,
    /// `zidedevovozez-<uid>/instance.socket` in the temporary folder.
    static std::filesystem::path cheminParDefaut();

    explicit InstanceUnique(std::filesystem::path socket = cheminParDefaut(), double delai = delaiParDefaut);
    /// A primary gives the place up: the socket is removed and the lock released.
    ~InstanceUnique();
    InstanceUnique(const InstanceUnique&) = delete;
    InstanceUnique& operator=(const InstanceUnique&) = delete;

    /// Becomes the primary instance, or hands `message` to the running one and waits at most the delay for its
    /// receipt; without a message, answers `occupee` at once when another instance holds the place. A primary
    /// must call this on the main thread; the later launch's call (blocking) may come from any thread. Once
    /// primary, a second call answers `principale` again.
    Resultat etablir(std::optional<MessageInstance> message);

    /// What the primary does with a message of a later launch, and what it answers.
    using Traitement = std::function<ReponseInstance(MessageInstance)>;
    /// Replaces the primary's treatment, called on the main thread at the turn after a message was read (it may
    /// do anything, destroy this object included); without one, every message is answered `fait`.
    void definirTraitement(Traitement traitement);

    /// The French line a launch says for an answer on standard error; empty for `fait`.
    static std::string_view explication(ReponseInstance reponse);

    // ------------------------------------------------------------------------------------------------------
private:
    /// The lock, when it is free: the place is ours. Absent when another process holds it; `erreur` says
    /// why when the lock cannot be tried at all.
    bool prendreLaPlace(std::string& erreur);
    Resultat devenirPrincipale();
    /// Listens on the socket; why it cannot, empty when it does.
    std::string ecouter();
    /// Takes every connection waiting.
    void accepter();
    /// One attempt to hand the message over; absent when no primary listens yet.
    std::optional<Resultat> transmettre(MessageInstance message, double secondes);
    void accueillir(int descripteur);
    /// Ends the connections being served whose client has closed its end without a word, which gives their
    /// places back at once rather than when their end is read, at a later turn.
    void rendreLesPlacesDesPartis();

    std::filesystem::path socket_;
    double delai_;
    int verrou_ = -1;
    bool principale_ = false;
    std::string avertissement_;
    /// The listening socket, -1 when not listening.
    int ecoute_ = -1;
    std::unique_ptr<QSocketNotifier> attente_;
    /// Parent of the connections being served: they go with it.
    std::unique_ptr<QObject> clients_;
    int nombreClients_ = 0;
    Traitement traitement_;
};

} // namespace Plateforme
