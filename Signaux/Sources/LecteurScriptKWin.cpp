#include "Signaux/Sources/LecteurScriptKWin.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <cstdlib>
#include <unistd.h>

namespace Signaux {

namespace {

namespace fs = std::filesystem;

const QString serviceKWin = QStringLiteral("org.kde.KWin");
const QString cheminScripts = QStringLiteral("/Scripting");
const QString interfaceScripts = QStringLiteral("org.kde.kwin.Scripting");
constexpr const char* interfaceFenetre = "org.zidedevovozez.FenetreActive";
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

} // namespace

/// The object the script calls (QtDBus exports the slots of a QObject); the caller is read from the message.
class LecteurScriptKWin::Recepteur : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zidedevovozez.FenetreActive")

public:
    explicit Recepteur(LecteurScriptKWin& lecteur) : lecteur_(lecteur) {}

public slots:
    Q_SCRIPTABLE void Signaler(bool presente, bool x11, const QString& bureau, const QString& classe,
                               const QString& nom)
    {
        lecteur_.signaler(message().service(), presente, x11, bureau, classe, nom);
    }

private:
    LecteurScriptKWin& lecteur_;
};

LecteurScriptKWin::LecteurScriptKWin(QDBusConnection busSession, std::filesystem::path modele)
    : bus_(std::move(busSession)), modele_(std::move(modele)), recepteur_(std::make_unique<Recepteur>(*this))
{
    if (modele_.empty()) modele_ = Fondation::dossierRessources() / "kwin" / "fenetre-active.js";
    // One object path and one script name per reader: two readers of one process (or two processes) keep apart.
    static int compteur = 0;
    ++compteur;
    chemin_ = QStringLiteral("/org/zidedevovozez/FenetreActive/k%1").arg(compteur);
    nomScript_ = QStringLiteral("zidedevovozez-fenetre-active-%1").arg(compteur);
}

LecteurScriptKWin::~LecteurScriptKWin()
{
    arreter();
}

std::string LecteurScriptKWin::preparerScript(const std::string& modele, const std::string& service,
                                              const std::string& chemin)
{
    return remplacer(remplacer(modele, "@SERVICE@", service), "@CHEMIN@", chemin);
}

void LecteurScriptKWin::demarrer(Rappel rappel)
{
    if (enMarche_ || !bus_.isConnected()) return;
    enMarche_ = true;
    ++generation_;
    rappel_ = std::move(rappel);
    if (!bus_.registerObject(chemin_, recepteur_.get(), QDBusConnection::ExportScriptableSlots)) return;
    charger();
}

void LecteurScriptKWin::charger()
{
    std::string modele;
    if (Fondation::lireFichier(modele_, modele, tailleMaximaleModele)) return;
    const fs::path dossier = nouveauDossierPrive();
    if (dossier.empty()) return;
    fichier_ = dossier / (nomScript_.toStdString() + ".js");
    const std::string script = preparerScript(modele, bus_.baseService().toStdString(), chemin_.toStdString());
    if (Fondation::ecrireFichierAtomique(fichier_, script)) {
        effacerFichier();
        return;
    }

    // One left by an earlier process of ours that ended without unloading it goes first (calls keep their
    // order between two connections).
    bus_.asyncCall(
        QDBusMessage::createMethodCall(serviceKWin, cheminScripts, interfaceScripts, QStringLiteral("unloadScript"))
        << nomScript_);
    auto chargement =
        QDBusMessage::createMethodCall(serviceKWin, cheminScripts, interfaceScripts, QStringLiteral("loadScript"));
    chargement << QString::fromStdString(fichier_.string()) << nomScript_;
    auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(chargement, delaiAppelMs), recepteur_.get());
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur,
                     [this, generation = generation_](QDBusPendingCallWatcher* appel) {
                         appel->deleteLater();
                         // An answer to a start that was stopped since: the script, if loaded, was unloaded by the
                         // stop.
                         if (!enMarche_ || generation != generation_) return;
                         QDBusPendingReply<int> reponse = *appel;
                         // No KWin on this desktop, or it refused the script: this reader stays silent.
                         if (!reponse.isValid() || reponse.value() < 0) return;
                         kwin_ = reponse.reply().service();
                         bus_.asyncCall(QDBusMessage::createMethodCall(serviceKWin, cheminScripts, interfaceScripts,
                                                                       QStringLiteral("start")));
                     });
}

void LecteurScriptKWin::arreter()
{
    if (!enMarche_) return;
    enMarche_ = false;
    if (!kwin_.isEmpty())
        bus_.asyncCall(
            QDBusMessage::createMethodCall(serviceKWin, cheminScripts, interfaceScripts, QStringLiteral("unloadScript"))
            << nomScript_);
    kwin_.clear();
    bus_.unregisterObject(chemin_);
    rappel_ = nullptr;
    effacerFichier();
}

void LecteurScriptKWin::effacerFichier()
{
    if (fichier_.empty()) return;
    std::error_code erreur;
    fs::remove_all(fichier_.parent_path(), erreur);
    fichier_.clear();
}

LecteurPremierPlan::Devant LecteurScriptKWin::fenetreDecrite(bool presente, bool x11, const std::string& bureau,
                                                             const std::string& classe, const std::string& nom)
{
    if (!presente) return std::nullopt;
    Fenetre fenetre{x11, {}};
    fenetre.indices.classe = classe;
    if (x11) {
        fenetre.indices.idDeclare = bureau;
        fenetre.indices.instance = nom;
    } else {
        fenetre.indices.instance = bureau.empty() ? nom : bureau;
    }
    return fenetre;
}

void LecteurScriptKWin::signaler(const QString& expediteur, bool presente, bool x11, const QString& bureau,
                                 const QString& classe, const QString& nom)
{
    // Anyone on the bus could call us: only KWin, which took our script, is believed.
    if (!rappel_ || kwin_.isEmpty() || expediteur != kwin_) return;
    const Devant devant = fenetreDecrite(presente, x11, bureau.toStdString(), classe.toStdString(), nom.toStdString());
    // Keep a copy: the callback may stop this reader.
    const Rappel rappel = rappel_;
    rappel(devant);
}

} // namespace Signaux

#include "LecteurScriptKWin.moc"
