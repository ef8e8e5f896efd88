#include "e2e/support/SessionDeBureau.hpp"

#include "Plateforme/ExtensionGnome.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"

#include <QDBusPendingCall>
#include <QDBusVariant>
#include <atomic>
#include <csignal>

namespace Essai {

namespace fs = std::filesystem;

namespace {

const fs::path script = fs::path(ZDZ_SOURCE_DIR) / "tests/e2e/bureaux/session-wayland.sh";
const fs::path gestionnaireActivites = "/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd";
/// A desktop comes up in a few seconds, in much longer on a busy machine: a Plasma session, until its tray listens,
/// in up to 72 s with eight of them started at once on eight busy processors.
constexpr double delaiDeDemarrage = 120;
/// The script ends the session in a few seconds; past this, its process group is killed outright.
constexpr double delaiDArret = 20;
/// A desktop's program answers a call at once, in a few seconds on a busy machine.
constexpr double delaiDAppel = 10;

/// The script's name for a desktop, and the programs it runs.
struct Description
{
    const char* nom;
    std::vector<std::string> programmes;
};

Description decrire(SessionDeBureau::Bureau bureau)
{
    switch (bureau) {
    case SessionDeBureau::Bureau::gnome:
        return {"gnome", {"gnome-shell", "gsettings", "xprop"}};
    case SessionDeBureau::Bureau::kde:
        return {"kde", {"kwin_wayland"}};
    case SessionDeBureau::Bureau::plasma:
        return {"plasma", {"kwin_wayland", "plasmashell", "kded5"}};
    }
    return {};
}

} // namespace

std::optional<std::string> SessionDeBureau::absent(Bureau bureau, const std::vector<std::string>& programmes)
{
    const Description description = decrire(bureau);
    std::vector<std::string> tous{"dbus-daemon", "dbus-send", "dbus-update-activation-environment", "Xwayland"};
    tous.insert(tous.end(), description.programmes.begin(), description.programmes.end());
    tous.insert(tous.end(), programmes.begin(), programmes.end());
    const std::string bureauIncomplet =
        std::string(" : pas de bureau ") + description.nom + " complet sur cette machine";
    for (const std::string& programme : tous)
        if (!programmeDisponible(programme)) return programme + " est introuvable" + bureauIncomplet;
    if (bureau == Bureau::plasma && !fs::exists(gestionnaireActivites))
        return gestionnaireActivites.string() + " est introuvable" + bureauIncomplet;
    if (!Essai::executer({"/usr/bin/python3", "-c", "import dbusmock"}, {}, 10))
        return "python3-dbusmock est introuvable : pas de logind pour le bureau";
    return std::nullopt;
}

std::unique_ptr<SessionDeBureau>
SessionDeBureau::demarrer(Bureau bureau, std::string& erreur,
                          const std::function<void(const DossiersPersonnels&)>& preparer)
{
    const Description description = decrire(bureau);
    std::unique_ptr<SessionDeBureau> session(new SessionDeBureau);
    const fs::path& w = session->dossier();
    session->dossiers_ = DossiersPersonnels::dans(w / "home");
    if (preparer) preparer(session->dossiers_);
    session->script_ =
        std::make_unique<Processus>(std::vector<std::string>{script.string(), description.nom, w.string()},
                                    session->dossiers_.variables(), (w / "session.log").string());
    const fs::path fichier = w / "env";
    Processus& lance = *session->script_;
    if (!patienter([&] { return fs::exists(fichier) || !lance.enVie(); }, delaiDeDemarrage) || !fs::exists(fichier)) {
        erreur = std::string("le bureau ") + description.nom + " n'a pas démarré : " + lireTexte(w / "session.log") +
                 lireTexte(w / "bureau.log");
        return nullptr;
    }
    for (const std::string& ligne : lignes(lireTexte(fichier)))
        if (const auto egal = ligne.find('='); egal != std::string::npos)
            session->environnement_[ligne.substr(0, egal)] = ligne.substr(egal + 1);

    assurerApplicationQt();
    // Names of their own: another session of the same test program must not share them.
    static std::atomic<int> numero = 0;
    const QString nom = QStringLiteral("session-de-bureau-%1").arg(++numero);
    session->bus_ =
        QDBusConnection::connectToBus(QString::fromStdString(session->variable("DBUS_SESSION_BUS_ADDRESS")), nom);
    session->systeme_ = QDBusConnection::connectToBus(
        QString::fromStdString(session->variable("DBUS_SYSTEM_BUS_ADDRESS")), nom + QStringLiteral("-systeme"));
    if (!session->bus_.isConnected() || !session->systeme_.isConnected()) {
        erreur = "les bus de la session du bureau sont injoignables";
        return nullptr;
    }
    return session;
}

SessionDeBureau::~SessionDeBureau()
{
    for (QDBusConnection* connexion : {&bus_, &systeme_}) {
        const QString nom = connexion->name();
        *connexion = QDBusConnection(QString());
        if (!nom.isEmpty()) QDBusConnection::disconnectFromBus(nom);
    }
    if (!script_ || !script_->estLance()) return;
    // The script ends every process of the session, wherever it is, then itself.
    const pid_t groupe = script_->pid();
    ::kill(groupe, SIGTERM);
    if (!patienter([&] { return !script_->enVie(); }, delaiDArret)) ::kill(-groupe, SIGKILL);
}

std::string SessionDeBureau::variable(const std::string& nom) const
{
    const auto it = environnement_.find(nom);
    return it == environnement_.end() ? std::string() : it->second;
}

std::map<std::string, std::string> SessionDeBureau::variables(const std::map<std::string, std::string>& extras) const
{
    auto variables = environnement_;
    for (const auto& [nom, valeur] : extras)
        variables[nom] = valeur;
    return variables;
}

std::unique_ptr<Processus> SessionDeBureau::lancer(std::vector<std::string> arguments,
                                                   const std::map<std::string, std::string>& extras,
                                                   const std::string& journal) const
{
    return std::make_unique<Processus>(std::move(arguments), variables(extras), journal);
}

bool SessionDeBureau::executer(std::vector<std::string> arguments, double secondes,
                               const std::map<std::string, std::string>& extras, const std::string& journal) const
{
    return Essai::executer(std::move(arguments), variables(extras), secondes, journal);
}

QDBusMessage SessionDeBureau::appeler(const QString& service, const QString& chemin, const QString& interface,
                                      const QString& methode, const QVariantList& arguments)
{
    auto message = QDBusMessage::createMethodCall(service, chemin, interface, methode);
    message.setArguments(arguments);
    // Not Qt's blocking call that serves events (BlockWithGui): on a busy machine, Qt 6.4's was seen waiting in
    // poll without a bound long past its own timeout (a reply that came while it was about to wait, it seems,
    // never told). An asynchronous call is awaited here instead, with a bound of the test's own.
    const QDBusPendingCall appel = bus_.asyncCall(message, static_cast<int>(delaiDAppel * 1000));
    if (!attendreQue([&] { return appel.isFinished(); }, delaiDAppel + 1))
        return message.createErrorReply(
            QDBusError::Timeout,
            QStringLiteral("%1 n'a pas répondu à %2 en %3 s").arg(service, methode, QString::number(delaiDAppel)));
    return appel.reply();
}

QVariant SessionDeBureau::propriete(const QString& service, const QString& chemin, const QString& interface,
                                    const QString& nom)
{
    const QDBusMessage reponse = appeler(service, chemin, QStringLiteral("org.freedesktop.DBus.Properties"),
                                         QStringLiteral("Get"), {interface, nom});
    if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty()) return {};
    return reponse.arguments().first().value<QDBusVariant>().variant();
}

void SessionDeBureau::installerExtensionGnome(const DossiersPersonnels& dossiers)
{
    const auto dossier = dossiers.donnees / "gnome-shell/extensions" / Plateforme::ExtensionGnome::uuid;
    fs::create_directories(dossier);
    for (const char* fichier : {"metadata.json", "extension.js"})
        fs::copy_file(fs::path(ZDZ_SOURCE_DIR) / "resources/gnome-shell" / Plateforme::ExtensionGnome::uuid / fichier,
                      dossier / fichier);
}

bool SessionDeBureau::activerExtensionGnome()
{
    return attendreQue(
        [this] {
            const auto activation =
                appeler(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                        QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("EnableExtension"),
                        {QString::fromLatin1(Plateforme::ExtensionGnome::uuid)});
            if (activation.type() == QDBusMessage::ReplyMessage && activation.arguments().value(0).toBool())
                return true;
            tourner(0.3);
            return false;
        },
        20);
}

} // namespace Essai
