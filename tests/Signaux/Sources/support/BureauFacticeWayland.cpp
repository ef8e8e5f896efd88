// The fake desktop's services of the Wayland desktops: KWin's scripting, GNOME Shell with the application's
// extension, the Global Shortcuts portal.

#include "Signaux/Sources/support/BureauFactice.hpp"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>
#include <QVariantMap>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

/// One shortcut as the portal writes it (a "(sa{sv})").
struct RaccourciEcrit
{
    QString identifiant;
    QVariantMap proprietes;
};

// The order of the fields is the wire format: the string, then the map, inside one structure. The
// reading operator must follow the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const RaccourciEcrit& raccourci)
{
    argument.beginStructure();
    argument << raccourci.identifiant << raccourci.proprietes;
    argument.endStructure();
    return argument;
}

// Used when `qdbus_cast` turns the list sent by a client into RaccourciEcrit values.
const QDBusArgument& operator>>(const QDBusArgument& argument, RaccourciEcrit& raccourci)
{
    argument.beginStructure();
    argument >> raccourci.identifiant >> raccourci.proprietes;
    argument.endStructure();
    return argument;
}

/// One window of the extension's list (a "(bsss)").
struct FenetreEcrite
{
    bool x11 = false;
    QString declare;
    QString classe;
    QString instance;
};

// Four fields, without the process: this is the entry of the `Applications` list. The window with
// the focus has another layout, written by `fenetreEcrite`.
QDBusArgument& operator<<(QDBusArgument& argument, const FenetreEcrite& fenetre)
{
    argument.beginStructure();
    argument << fenetre.x11 << fenetre.declare << fenetre.classe << fenetre.instance;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FenetreEcrite& fenetre)
{
    argument.beginStructure();
    argument >> fenetre.x11 >> fenetre.declare >> fenetre.classe >> fenetre.instance;
    argument.endStructure();
    return argument;
}

} // namespace

// These declarations must stand at global scope, outside the namespaces, and before the first
// QVariant made from the types.
Q_DECLARE_METATYPE(RaccourciEcrit)
Q_DECLARE_METATYPE(FenetreEcrite)

namespace Essai {

namespace {

const QString interfaceScripts = QStringLiteral("org.kde.kwin.Scripting");
const QString cheminExtension = QStringLiteral("/org/zidedevovozez/FenetreActive");
const QString interfaceExtension = QStringLiteral("org.zidedevovozez.FenetreActive");
const QString cheminPortail = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfaceRaccourcis = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// A file that cannot be opened gives an empty text, which the callers treat as a script not
// started.
std::string lireFichier(const std::string& chemin)
{
    std::ifstream fichier(chemin);
    std::ostringstream contenu;
    contenu << fichier.rdbuf();
    return contenu.str();
}

/// The value a script gives a constant: `const nom = "valeur";`.
QString constanteDuScript(const std::string& script, const std::string& nom)
{
    std::smatch trouve;
    if (!std::regex_search(script, trouve, std::regex("const " + nom + " = \"([^\"]*)\";"))) return {};
    return QString::fromStdString(trouve[1].str());
}

// Written by hand because the layout varies. A window with a process gives "(bbsssu)": present,
// X11, the three names, the process. A window whose `pid` is empty gives "(bbsss)", as an
// extension that does not tell it. No window gives false, false, three empty strings and 0, so the
// long form again. A `pid` left at its default of 0 is a value and is written.
QVariant fenetreEcrite(const std::optional<BureauFactice::FenetreGnome>& fenetre)
{
    QDBusArgument argument;
    argument.beginStructure();
    argument << fenetre.has_value() << (fenetre && fenetre->x11) << (fenetre ? fenetre->declare : QString())
             << (fenetre ? fenetre->classe : QString()) << (fenetre ? fenetre->instance : QString());
    if (!fenetre || fenetre->pid) argument << (fenetre ? *fenetre->pid : 0u);
    argument.endStructure();
    return QVariant::fromValue(argument);
}

// Sends the client's own list back as the portal would. The wish "preferred_trigger" is taken out,
// and the keys given go in as "trigger_description". With empty `touches` that entry is not added,
// which is how a shortcut without keys looks; the description stays as received.
QList<RaccourciEcrit> raccourcisEcrits(const QVariant& valeur, const QString& touches)
{
    auto liste = qdbus_cast<QList<RaccourciEcrit>>(valeur);
    for (auto& raccourci : liste) {
        raccourci.proprietes.remove(QStringLiteral("preferred_trigger"));
        if (!touches.isEmpty()) raccourci.proprietes.insert(QStringLiteral("trigger_description"), touches);
    }
    return liste;
}

/// The part of a request or session path that stands for the caller: its unique name without ':', '.' as '_'.
QString partieExpediteur(const QDBusMessage& message)
{
    // From ":1.42", `mid(1)` leaves "1.42" and the replacement gives "1_42".
    QString expediteur = message.service().mid(1);
    return expediteur.replace(QLatin1Char('.'), QLatin1Char('_'));
}

} // namespace

// --- KWin ---

bool BureauFactice::offrirKWin()
{
    const bool publie = publier(QStringLiteral("/Scripting"), [this](const QDBusMessage& message) {
        if (message.interface() != interfaceScripts) return false;
        const auto arguments = message.arguments();
        // Held for the whole call, since the three methods touch `scriptsKWin_` or the unloads.
        // The mutex is not recursive, so nothing called from here may take `verrou_`.
        std::lock_guard verrou(verrou_);
        if (message.member() == QStringLiteral("loadScript") && arguments.size() == 2) {
            ++chargementsKWin;
            // Read once, so the decision to keep the script and the id answered agree even if the
            // test changes it meanwhile. With -1 the load is counted and answered but nothing is
            // kept; 0 is accepted.
            const int id = idScriptKWin.load();
            if (id >= 0)
                scriptsKWin_[arguments.at(1).toString().toStdString()] = {arguments.at(0).toString().toStdString(), {}};
            bus_.send(message.createReply(id));
            return true;
        }
        if (message.member() == QStringLiteral("start")) {
            // Reads the files only now, so they must still exist at `start`. A script that already
            // has its text keeps it, even if its file has changed since.
            for (auto& [nom, script] : scriptsKWin_)
                if (script.second.empty()) script.second = lireFichier(script.first);
            bus_.send(message.createReply());
            return true;
        }
        if (message.member() == QStringLiteral("unloadScript") && arguments.size() == 1) {
            const auto nom = arguments.at(0).toString().toStdString();
            // Noted even when no such script is loaded; the reply tells whether one was removed.
            dechargementsKWin_.push_back(nom);
            bus_.send(message.createReply(scriptsKWin_.erase(nom) > 0));
            return true;
        }
        return false;
    });
    return publie && bus_.registerService(QStringLiteral("org.kde.KWin"));
}

// The scripts are cleared while the name is free, so a client that sees KWin come back finds none
// loaded. The object stays published, and the counts of loads and unloads go on. False when the
// name was not held at the start.
bool BureauFactice::redemarrerKWin()
{
    const QString nom = QStringLiteral("org.kde.KWin");
    if (!bus_.unregisterService(nom)) return false;
    {
        std::lock_guard verrou(verrou_);
        scriptsKWin_.clear();
    }
    return bus_.registerService(nom);
}

std::map<std::string, std::string> BureauFactice::scriptsKWin()
{
    std::lock_guard verrou(verrou_);
    std::map<std::string, std::string> scripts;
    for (const auto& [nom, script] : scriptsKWin_)
        scripts[nom] = script.second;
    return scripts;
}

std::vector<std::string> BureauFactice::dechargementsKWin()
{
    std::lock_guard verrou(verrou_);
    return dechargementsKWin_;
}

// The address comes from the script's own text, so the call reaches the receiver the script was
// written for. A loaded script not yet started has an empty text, hence no constants and false.
bool BureauFactice::appelerDepuisKWin(const std::string& nom, const QString& methode, const QVariantList& arguments)
{
    std::string script;
    {
        std::lock_guard verrou(verrou_);
        const auto trouve = scriptsKWin_.find(nom);
        if (trouve == scriptsKWin_.end()) return false;
        // Copied so that the search in the text and the sending happen without the lock.
        script = trouve->second.second;
    }
    const QString service = constanteDuScript(script, "service");
    const QString chemin = constanteDuScript(script, "chemin");
    if (service.isEmpty() || chemin.isEmpty()) return false;
    auto appel = QDBusMessage::createMethodCall(service, chemin, QStringLiteral("org.zidedevovozez.KWin"), methode);
    appel.setArguments(arguments);
    // No reply is awaited: true means that the message was sent, not that the method exists or
    // succeeded.
    return bus_.send(appel);
}

// --- GNOME Shell ---

bool BureauFactice::offrirShellGnome(bool extension)
{
    // QtDBus must know both the element and the list before a reply can carry them, so this comes
    // before the extension can answer `Applications`.
    qDBusRegisterMetaType<FenetreEcrite>();
    qDBusRegisterMetaType<QList<FenetreEcrite>>();
    // The name comes before the extension's object here, unlike the other services: a shell is
    // there first, and its extension may appear later or not at all.
    if (!bus_.registerService(QStringLiteral("org.gnome.Shell"))) return false;
    return !extension || activerExtensionGnome();
}

bool BureauFactice::activerExtensionGnome()
{
    {
        std::lock_guard verrou(verrou_);
        // From now on `changerFenetreGnome` emits its signal as well as storing the window.
        extensionGnome_ = true;
    }
    return publier(cheminExtension, [this](const QDBusMessage& message) {
        if (message.interface() != interfaceExtension) return false;
        std::lock_guard verrou(verrou_);
        if (message.member() == QStringLiteral("Lire")) {
            // The reply is built now and sent later, so it tells the window at the time of the
            // call. With a delay of 200 ms and a change after 50 ms, the client gets `Changee`
            // with the new window first, then the old one as the answer to `Lire`. The timer needs
            // a running event loop, and it holds its own copies of the connection and the reply.
            QTimer::singleShot(retardLectureGnome_,
                               [bus = bus_, reponse = message.createReply(fenetreEcrite(fenetreGnome_))]() mutable {
                                   bus.send(reponse);
                               });
            return true;
        }
        if (message.member() == QStringLiteral("Applications")) {
            QList<FenetreEcrite> liste;
            for (const auto& fenetre : fenetresGnome_)
                liste.push_back({fenetre.x11, fenetre.declare, fenetre.classe, fenetre.instance});
            bus_.send(message.createReply(QVariant::fromValue(liste)));
            return true;
        }
        return false;
    });
}

// Applies to later calls of `Lire`; a reply already waiting keeps its delay.
void BureauFactice::retarderLectureGnome(std::chrono::milliseconds retard)
{
    std::lock_guard verrou(verrou_);
    retardLectureGnome_ = retard;
}

void BureauFactice::changerFenetreGnome(std::optional<FenetreGnome> fenetre)
{
    bool extension = false;
    {
        std::lock_guard verrou(verrou_);
        fenetreGnome_ = fenetre;
        // Copied under the lock because the signal is sent after it. Without the extension the
        // window is just stored, and a later `Lire` will tell it.
        extension = extensionGnome_;
    }
    if (extension)
        emettreSignal(cheminExtension, interfaceExtension, QStringLiteral("Changee"), {fenetreEcrite(fenetre)});
}

void BureauFactice::definirFenetresGnome(std::vector<FenetreGnome> fenetres)
{
    std::lock_guard verrou(verrou_);
    fenetresGnome_ = std::move(fenetres);
}

// --- The Global Shortcuts portal ---

bool BureauFactice::offrirPortailRaccourcis(PortailRaccourcis comportement)
{
    qDBusRegisterMetaType<RaccourciEcrit>();
    qDBusRegisterMetaType<QList<RaccourciEcrit>>();
    {
        std::lock_guard verrou(verrou_);
        portail_ = comportement;
        // The first call finds false and goes on to publish. A later one finds true and stops
        // here, having changed only `portail_`, which the published handler reads at each call.
        if (std::exchange(portailOffert_, true)) return true;
    }
    const bool publie = publier(cheminPortail, [this](const QDBusMessage& message) {
        if (message.interface() != interfaceRaccourcis) return false;
        const auto arguments = message.arguments();
        PortailRaccourcis comportement;
        {
            std::lock_guard verrou(verrou_);
            // Noted before the behaviour is looked at, so a mute portal still shows what was asked
            // of it.
            appelsPortail_.push_back(message.member().toStdString());
            comportement = portail_;
        }
        const auto touches = QStringLiteral("Ctrl+Alt+P");
        // True without a reply leaves the caller waiting until its own timeout; false would have
        // made QtDBus answer with an error.
        if (comportement == PortailRaccourcis::muet) return true;
        if (message.member() == QStringLiteral("CreateSession") && arguments.size() == 1) {
            const auto options = qdbus_cast<QVariantMap>(arguments.at(0));
            // The client chooses the last part. Caller ":1.42" with the token "abc" gets
            // /org/freedesktop/portal/desktop/session/1_42/abc.
            const QString session = cheminPortail + QStringLiteral("/session/") + partieExpediteur(message) +
                                    QLatin1Char('/') + options.value(QStringLiteral("session_handle_token")).toString();
            {
                std::lock_guard verrou(verrou_);
                sessionPortail_ = session;
            }
            QVariantMap resultats{{QStringLiteral("session_handle"), session}};
            // In the other behaviours the session opens without shortcuts, and the client has to
            // ask for them with `BindShortcuts`.
            if (comportement == PortailRaccourcis::touchesALOuverture)
                resultats.insert(
                    QStringLiteral("shortcuts"),
                    QVariant::fromValue(raccourcisEcrits(options.value(QStringLiteral("shortcuts")), touches)));
            repondrePortail(message, options.value(QStringLiteral("handle_token")).toString(), 0, resultats);
            return true;
        }
        // The arguments are the session, the shortcuts, the parent window and the options, hence
        // indexes 1 and 3.
        if (message.member() == QStringLiteral("BindShortcuts") && arguments.size() == 4) {
            const auto options = qdbus_cast<QVariantMap>(arguments.at(3));
            // A refusal is an ordinary answer with code 1 and empty results. `sansTouches` answers
            // 0 with the shortcuts listed but no trigger, so a client must look at the list and
            // not at the code alone.
            const uint code = comportement == PortailRaccourcis::refus ? 1 : 0;
            QVariantMap resultats;
            if (code == 0)
                resultats.insert(
                    QStringLiteral("shortcuts"),
                    QVariant::fromValue(raccourcisEcrits(
                        arguments.at(1), comportement == PortailRaccourcis::sansTouches ? QString() : touches)));
            repondrePortail(message, options.value(QStringLiteral("handle_token")).toString(), code, resultats);
            return true;
        }
        return false;
    });
    return publie && bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

// A portal answers twice: the call returns the path of a request, then the Response signal on that
// path brings the result. The signal follows at once, so a client must subscribe before it calls,
// on the path it can work out from its own name and `jeton`.
void BureauFactice::repondrePortail(const QDBusMessage& appel, const QString& jeton, uint code,
                                    const QVariantMap& resultats)
{
    const QString requete =
        cheminPortail + QStringLiteral("/request/") + partieExpediteur(appel) + QLatin1Char('/') + jeton;
    bus_.send(appel.createReply(QVariant::fromValue(QDBusObjectPath(requete))));
    emettreSignal(requete, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                  {code, resultats});
}

std::vector<std::string> BureauFactice::prendreAppelsPortail()
{
    std::lock_guard verrou(verrou_);
    // Taken and emptied under one lock, so a call noted meanwhile is neither lost nor given twice.
    return std::exchange(appelsPortail_, {});
}

QString BureauFactice::sessionPortail()
{
    std::lock_guard verrou(verrou_);
    return sessionPortail_;
}

// `session` is sent as given, without comparing it with the one opened last, so a test can also
// announce a shortcut of a foreign session. The timestamp is 0 and the options are empty.
void BureauFactice::activerRaccourci(const QString& session, const QString& identifiant, bool active)
{
    emettreSignal(
        cheminPortail, interfaceRaccourcis, active ? QStringLiteral("Activated") : QStringLiteral("Deactivated"),
        {QVariant::fromValue(QDBusObjectPath(session)), identifiant, QVariant::fromValue<quint64>(0), QVariantMap{}});
}

// Call it after `offrirPortailRaccourcis`, which registers the list's type, and once a session is
// open, since its path goes into the signal. `sessionPortail()` takes `verrou_`, so it must not be
// held here.
void BureauFactice::changerTouchesPortail(const QString& touches)
{
    QList<RaccourciEcrit> liste{
        {QStringLiteral("carnet"), {{QStringLiteral("description"), QStringLiteral("Carnet")}}}};
    if (!touches.isEmpty()) liste.front().proprietes.insert(QStringLiteral("trigger_description"), touches);
    emettreSignal(cheminPortail, interfaceRaccourcis, QStringLiteral("ShortcutsChanged"),
                  {QVariant::fromValue(QDBusObjectPath(sessionPortail())), QVariant::fromValue(liste)});
}

} // namespace Essai
