/*
 * Merges the applications found through X11 with those whose native Wayland windows only the
 * compositor can list. The GNOME source questions the extension over D-Bus, and the KWin source is
 * fed by a script loaded in its constructor. Both answer fenetresWayland() at once from their last
 * known list, which can therefore lag behind the desktop. Both also leave out X11 windows, which
 * belong to the other source. FenetresDuBureau resolves the remaining hints into identities and
 * keeps one entry per new identifier.
 */
#include "Plateforme/FenetresDuBureau.hpp"

#include "Fondation/Json.hpp"
#include "Plateforme/ExtensionGnome.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <algorithm>

namespace Plateforme {

namespace {

// The shell answers at once when idle, in seconds when it draws for a busy machine: waited for as long as the bus's
// own default (one call at a time), since a call that gives up counts as a failure and waits out the backoff.
constexpr int delaiAppelMs = 25000;

} // namespace

ListeFenetresGnome::ListeFenetresGnome(QDBusConnection busSession, Fondation::Planificateur& planificateur)
    : bus_(std::move(busSession)), relance_(planificateur), shell_(bus_, QString::fromLatin1(ExtensionGnome::service))
{
    if (!bus_.isConnected()) return;
    // The extension that speaks, or a shell that starts, is there to be asked.
    const auto raviver = [this] {
        // Has to come before demander(), which sends nothing as long as relance_ does not permit a
        // call.
        relance_.raviver();
        demander();
    };
    ecoute_ =
        std::make_unique<EcouteDBus>(bus_, ExtensionGnome::service, ExtensionGnome::chemin, ExtensionGnome::interface,
                                     QStringLiteral("Changee"), [raviver](const QDBusMessage&) { raviver(); });
    arrivee_ = shell_.arrivee.connecter(raviver);
    demander();
}

ListeFenetresGnome::~ListeFenetresGnome() = default;

std::vector<ResolveurIdentite::Indices> ListeFenetresGnome::fenetresWayland()
{
    // Only sends the question: the answer is handled in a later turn of the event loop, so the
    // list returned is that of the previous answer, empty until the first one.
    demander();
    return fenetres_;
}

void ListeFenetresGnome::demander()
{
    // One call at a time: enAttente_ stays set until the watcher finishes, and the handler clears
    // it before looking at the reply, so that a failure cannot block later calls.
    if (!bus_.isConnected() || enAttente_ || !relance_.permise()) return;
    enAttente_ = true;
    const auto appel = QDBusMessage::createMethodCall(ExtensionGnome::service, ExtensionGnome::chemin,
                                                      ExtensionGnome::interface, QStringLiteral("Applications"));
    // The watcher is a child of the object in appels_: once that is destroyed, the handler, which
    // captures this, can no longer run.
    auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(appel, delaiAppelMs), appels_.get());
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur, [this](QDBusPendingCallWatcher* appel) {
        appel->deleteLater();
        enAttente_ = false;
        const QDBusMessage reponse = appel->reply();
        const auto fenetres = reponse.type() == QDBusMessage::ReplyMessage && reponse.arguments().size() == 1
                                  ? ExtensionGnome::lireFenetres(reponse.arguments().front())
                                  : std::nullopt;
        // No extension (or not ours): no native window known.
        if (!fenetres) {
            // The old list is dropped rather than kept, or windows closed since would go on being
            // reported.
            fenetres_.clear();
            relance_.echec();
            return;
        }
        relance_.succes();
        fenetres_.clear();
        for (const auto& fenetre : *fenetres)
            if (!fenetre.x11) fenetres_.push_back(fenetre.indices());
    });
}

ListeFenetresKWin::ListeFenetresKWin(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                                     std::filesystem::path modele)
    : script_(std::move(busSession), planificateur,
              modele.empty() ? ScriptKWin::modeleLivre("fenetres.js") : std::move(modele), "fenetres")
{
    script_.charger([this](const QString& methode, const QList<QVariant>& arguments) {
        if (methode != QLatin1String("Fenetres") || arguments.size() != 1) return;
        // A message that cannot be read leaves the last good list in place, whereas the GNOME
        // source empties its own on a failed answer.
        if (auto liste = lireListe(arguments.front().toString().toStdString())) fenetres_ = std::move(*liste);
    });
}

std::vector<ResolveurIdentite::Indices> ListeFenetresKWin::fenetresWayland()
{
    return fenetres_;
}

std::optional<std::vector<ResolveurIdentite::Indices>> ListeFenetresKWin::lireListe(const std::string& json)
{
    // Each window is an array of four fields: x11, bureau, classe, nom. [[true, "", "a", "a"],
    // [false, "b", "b", "b"]] gives one entry, the first being skipped before its texts are read.
    // An entry of another length or an ErreurJson rejects the whole list, so a caller gets a
    // complete list or none.
    try {
        const auto valeur = Fondation::Json::analyser(json);
        std::vector<ResolveurIdentite::Indices> fenetres;
        for (const auto& element : Fondation::Json::tableau(valeur, "la liste des fenêtres")) {
            const auto& champs = Fondation::Json::tableau(element, "une fenêtre");
            if (champs.size() != 4) return std::nullopt;
            if (Fondation::Json::booleen(champs[0], "x11")) continue;
            fenetres.push_back(ScriptKWin::indicesFenetre(false, Fondation::Json::texte(champs[1], "bureau"),
                                                          Fondation::Json::texte(champs[2], "classe"),
                                                          Fondation::Json::texte(champs[3], "nom")));
        }
        return fenetres;
    } catch (const Fondation::Json::ErreurJson&) {
        return std::nullopt;
    }
}

FenetresDuBureau::FenetresDuBureau(std::unique_ptr<FenetresApplications> x11,
                                   std::vector<std::unique_ptr<ListeFenetresWayland>> compositeur,
                                   std::shared_ptr<ResolveurIdentite> resolveur)
    : x11_(std::move(x11)), compositeur_(std::move(compositeur)), resolveur_(std::move(resolveur))
{}

std::vector<ResolveurIdentite::Identite> FenetresDuBureau::applicationsOuvertes()
{
    // The X11 applications go in first, so they keep their order and their identity wins over one
    // with the same identifier from the compositor. x11_ may be null; resolveur_ may not once a
    // source lists a window.
    std::vector<ResolveurIdentite::Identite> applications =
        x11_ ? x11_->applicationsOuvertes() : std::vector<ResolveurIdentite::Identite>{};
    for (auto& liste : compositeur_)
        for (const auto& indices : liste->fenetresWayland()) {
            auto identite = resolveur_->resoudre(indices);
            // The search covers what this loop has already added, so two Wayland windows of one
            // application give a single entry.
            const bool connue = std::any_of(applications.begin(), applications.end(), [&](const auto& autre) {
                return autre.identifiant == identite.identifiant;
            });
            if (!identite.identifiant.empty() && !connue) applications.push_back(std::move(identite));
        }
    return applications;
}

std::size_t FenetresDuBureau::iconifier(const std::string& identifiant)
{
    // Goes through the X11 source alone: an application known only from the compositor's list has
    // no window to iconify here.
    return x11_ ? x11_->iconifier(identifiant) : 0;
}

} // namespace Plateforme
