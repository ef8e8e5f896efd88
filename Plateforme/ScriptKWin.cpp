#include "Plateforme/ScriptKWin.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVirtualObject>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace Plateforme {

namespace {

namespace fs = std::filesystem;

const QString serviceKWin = QStringLiteral("org.kde.KWin");
const QString cheminScripts = QStringLiteral("/Scripting");
const QString interfaceScripts = QStringLiteral("org.kde.kwin.Scripting");
// KWin answers at once; past this it is taken as not being there.
constexpr int delaiAppelMs = 3000;
// A script is a few hundred bytes.
constexpr std::size_t tailleMaximaleModele = 64 * 1024;

std::string remplacer(std::string texte, const std::string& marque, const std::string& valeur)
{
    for (auto position = texte.find(marque); position != std::string::npos;
         position = texte.find(marque, position + valeur.size()))
        texte.replace(position, marque.size(), valeur);
    return texte;
}

/// A folder of our own for the script (made 0700 by mkdtemp): in the session's runtime folder when there is one.
fs::path nouveauDossierPrive()
{
    fs::path parent = Fondation::dossierTemporaire();
    if (const char* execution = std::getenv("XDG_RUNTIME_DIR"); execution && *execution) {
        std::error_code erreur;
        if (fs::path(execution).is_absolute() && fs::is_directory(execution, erreur)) parent = execution;
    }
    std::string modele = (parent / "zidedevovozez-kwin-XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) return {};
    return modele;
}

/// Writes `contenu` to the new file `chemin` in a folder of our own. No fsync, unlike a file of the user's: KWin
/// reads it from the page cache once it is asked to load it, after this returns, and a new one is written at each
/// start; waiting for the disk here held the main thread up for seconds on a busy machine.
bool ecrireScript(const fs::path& chemin, std::string_view contenu)
{
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
    sortie.close();
    return static_cast<bool>(sortie);
}

QDBusMessage appelScripts(const QString& methode)
{
    return QDBusMessage::createMethodCall(serviceKWin, cheminScripts, interfaceScripts, methode);
}

} // namespace

/// The object the script calls: any method of our interface, whose caller is read from the message.
class ScriptKWin::Objet : public QDBusVirtualObject
{
public:
    explicit Objet(ScriptKWin& script) : script_(script) {}

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage ||
            message.interface() != QLatin1String(ScriptKWin::interface))
            return false;
        connexion.send(message.createReply());
        script_.recevoir(message.service(), message.member(), message.arguments());
        return true;
    }

private:
    ScriptKWin& script_;
};

ScriptKWin::ScriptKWin(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                       std::filesystem::path modele, const std::string& nom)
    : bus_(std::move(busSession)), modele_(std::move(modele)), relance_(planificateur,
                                                                        [this] {
                                                                            if (charge_ && kwin_.isEmpty())
                                                                                ecrireEtCharger();
                                                                        }),
      suivi_(bus_, serviceKWin), objet_(std::make_unique<Objet>(*this))
{
    // A KWin that starts or restarts runs none of our scripts: loaded into it at once.
    arrivee_ = suivi_.arrivee.connecter([this] {
        if (!charge_) return;
        kwin_.clear();
        relance_.raviver();
        ecrireEtCharger();
    });
    // Its calls can no longer come; nothing is asked of an empty name meanwhile.
    depart_ = suivi_.depart.connecter([this] {
        kwin_.clear();
        if (charge_) accepte_.modifier(false);
    });
    // One object path and one script name per object: two of one process, or of two processes, keep apart.
    static int compteur = 0;
    ++compteur;
    chemin_ = QStringLiteral("/org/zidedevovozez/KWin/s%1").arg(compteur);
    nom_ = QStringLiteral("zidedevovozez-%1-%2").arg(QString::fromStdString(nom)).arg(compteur);
}

ScriptKWin::~ScriptKWin()
{
    decharger();
}

std::string ScriptKWin::preparer(const std::string& modele, const std::string& service, const std::string& chemin)
{
    return remplacer(remplacer(modele, "@SERVICE@", service), "@CHEMIN@", chemin);
}

std::filesystem::path ScriptKWin::modeleLivre(const std::string& fichier)
{
    return Fondation::dossierRessources() / "kwin" / fichier;
}

ResolveurIdentite::Indices ScriptKWin::indicesFenetre(bool x11, const std::string& bureau, const std::string& classe,
                                                      const std::string& nom)
{
    if (x11) return {bureau, nom, classe};
    return {{}, bureau.empty() ? nom : bureau, classe};
}

void ScriptKWin::charger(Reception reception)
{
    if (charge_ || !bus_.isConnected()) return;
    charge_ = true;
    // Starting to watch is a fresh reason to ask a KWin that refused before.
    relance_.raviver();
    reception_ = std::move(reception);
    if (!bus_.registerVirtualObject(chemin_, objet_.get(), QDBusConnection::SingleNode)) return;
    ecrireEtCharger();
}

void ScriptKWin::ecrireEtCharger()
{
    ++generation_;
    effacerFichier();
    std::string modele;
    if (Fondation::lireFichier(modele_, modele, tailleMaximaleModele)) return;
    const fs::path dossier = nouveauDossierPrive();
    if (dossier.empty()) return;
    fichier_ = dossier / (nom_.toStdString() + ".js");
    if (!ecrireScript(fichier_, preparer(modele, bus_.baseService().toStdString(), chemin_.toStdString()))) {
        effacerFichier();
        return;
    }

    // One left by an earlier process of ours that ended without unloading it goes first (calls keep their
    // order between two connections).
    bus_.asyncCall(appelScripts(QStringLiteral("unloadScript")) << nom_);
    auto chargement = appelScripts(QStringLiteral("loadScript"));
    chargement << QString::fromStdString(fichier_.string()) << nom_;
    auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(chargement, delaiAppelMs), objet_.get());
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur,
                     [this, generation = generation_](QDBusPendingCallWatcher* appel) {
                         appel->deleteLater();
                         // An answer to a load that was undone since: the script, if loaded, was unloaded then.
                         if (!charge_ || generation != generation_) return;
                         QDBusPendingReply<int> reponse = *appel;
                         // No KWin on this desktop, or it refused the script: nothing comes until it is loaded.
                         if (!reponse.isValid() || reponse.value() < 0) {
                             relance_.echec();
                             accepte_.modifier(false);
                             return;
                         }
                         relance_.succes();
                         accepte_.modifier(true);
                         kwin_ = reponse.reply().service();
                         bus_.asyncCall(appelScripts(QStringLiteral("start")));
                     });
}

void ScriptKWin::decharger()
{
    if (!charge_) return;
    charge_ = false;
    ++generation_;
    accepte_.modifier(std::nullopt);
    if (!kwin_.isEmpty()) bus_.asyncCall(appelScripts(QStringLiteral("unloadScript")) << nom_);
    kwin_.clear();
    bus_.unregisterObject(chemin_);
    reception_ = nullptr;
    effacerFichier();
}

void ScriptKWin::effacerFichier()
{
    if (fichier_.empty()) return;
    std::error_code erreur;
    fs::remove_all(fichier_.parent_path(), erreur);
    fichier_.clear();
}

void ScriptKWin::recevoir(const QString& expediteur, const QString& methode, const QList<QVariant>& arguments)
{
    // Anyone on the bus could call us: only KWin, which took our script, is believed.
    if (!reception_ || kwin_.isEmpty() || expediteur != kwin_) return;
    // Keep a copy: the reception may unload the script.
    const Reception reception = reception_;
    reception(methode, arguments);
}

} // namespace Plateforme
