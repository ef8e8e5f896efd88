/*
 * Gives the capture modes their common steps: checking the output folder, naming and removing the
 * throw-away journal, waiting, and taking pictures. A view photographed alone is put in a
 * temporary window, left to settle on a running event loop, measured again, then grabbed; the
 * session panel is grabbed as it stands, with a line of text about its window. Both paths end in
 * the same PNG writer and ignore its result.
 */
#include "Zidedevovozez/Verification/Photographe.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"
#include "Fondation/Uuid.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"

#include <QEventLoop>
#include <QImageWriter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <fmt/format.h>
#include <ostream>
#include <system_error>
#include <typeinfo>
#include <unistd.h>

namespace Zidedevovozez::Verification {

namespace {

/// Every throw-away journal folder's name begins so.
constexpr std::string_view debutJournalJetable = "concentration-";

/// Whether a file can be made in `dossier`: a folder that exists may still refuse (rights, a read-only disk, a
/// system folder).
std::error_code essayerDEcrire(const std::filesystem::path& dossier)
{
    // mkstemp replaces the six X in place, so it needs a writable string of our own, and it never
    // opens an existing file.
    std::string modele = (dossier / ".zidedevovozez-essai-XXXXXX").string();
    const int fichier = ::mkstemp(modele.data());
    // Read at once, before another call can change errno.
    if (fichier < 0) return {errno, std::generic_category()};
    ::close(fichier);
    ::unlink(modele.c_str());
    return {};
}

} // namespace

bool creerDossier(const std::filesystem::path& dossier, std::string& raison)
{
    if (dossier.empty()) {
        raison = "le chemin est vide";
        return false;
    }
    std::error_code erreur;
    std::filesystem::create_directories(dossier, erreur);
    // create_directories reports no error when the path exists, even as a file.
    if (!erreur && !std::filesystem::is_directory(dossier, erreur) && !erreur)
        erreur = std::make_error_code(std::errc::not_a_directory);
    // Remembers that the folder itself is there, since the trial below reuses `erreur`; the
    // default case needs it to choose its message.
    const bool existe = !erreur;
    if (existe) erreur = essayerDEcrire(dossier);
    if (!erreur) return true;
    switch (static_cast<std::errc>(erreur.value())) {
    case std::errc::not_a_directory:
    case std::errc::file_exists:
        raison = "un fichier est à la place du dossier ou d'un dossier parent";
        break;
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        raison = "permission refusée";
        break;
    case std::errc::read_only_file_system:
        raison = "le système de fichiers est en lecture seule";
        break;
    case std::errc::no_space_on_device:
        raison = "plus de place sur le disque";
        break;
    case std::errc::filename_too_long:
        raison = "le chemin est trop long";
        break;
    default:
        // Reached with a folder in place only when the trial file failed for a reason not listed
        // above.
        if (existe) {
            // A system folder says no file of that name exists rather than refusing it.
            raison = "aucun fichier ne peut y être écrit";
            break;
        }
        // The shared French description, as the middle of a sentence.
        raison = Fondation::descriptionErreur(erreur);
        // Only an unaccented capital is lowered: "É" takes several bytes in UTF-8 and stays as it
        // is.
        if (!raison.empty() && raison[0] >= 'A' && raison[0] <= 'Z')
            raison[0] = static_cast<char>(raison[0] - 'A' + 'a');
        break;
    }
    return false;
}

std::filesystem::path dossierJournalJetable(std::string_view prefixe)
{
    return Fondation::dossierTemporaire() / (std::string(prefixe) + Fondation::Uuid::aleatoire().texte());
}

void retirerJournalJetable()
{
    // Nothing to remove when the mode never named a journal folder.
    if (!dossierEssai) return;
    const std::filesystem::path& dossier = *dossierEssai;
    // Guards the recursive removal below. The paths are compared as written, without resolving
    // links, so another spelling of the temporary folder leaves the journal in place.
    if (dossier.parent_path() != Fondation::dossierTemporaire() ||
        !dossier.filename().string().starts_with(debutJournalJetable))
        return;
    std::error_code ignoree;
    std::filesystem::remove_all(dossier, ignoree);
}

bool ecrirePng(const QImage& image, const std::filesystem::path& dossier, const std::string& nom)
{
    if (image.isNull()) return false;
    QImageWriter ecrivain(QString::fromStdString((dossier / (nom + ".png")).string()), "png");
    return ecrivain.write(image);
}

void attendre(double secondes)
{
    // Written as a negation so that NaN returns too, instead of reaching the conversion to an
    // integer.
    if (!(secondes > 0)) return;
    QEventLoop boucle;
    QTimer minuterie;
    minuterie.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5%, or 60 ms on a wait of 1.2 s.
    minuterie.setTimerType(Qt::PreciseTimer);
    QObject::connect(&minuterie, &QTimer::timeout, &boucle, &QEventLoop::quit);
    // The timer can only fire once the loop turns, so starting it before `exec` cannot lose the
    // `quit`.
    minuterie.start(static_cast<int>(std::lround(secondes * 1000)));
    boucle.exec();
}

int hauteurDeLaPhoto(const QWidget& vue, int largeur, int hauteur)
{
    // Other policies let the view stretch, so it fills the requested height.
    if (vue.sizePolicy().verticalPolicy() != QSizePolicy::Fixed) return hauteur;
    // The width matters for a view whose text wraps: narrower means higher. Otherwise the size
    // hint decides.
    return vue.hasHeightForWidth() ? vue.heightForWidth(largeur) : vue.sizeHint().height();
}

void photographier(std::unique_ptr<QWidget> vue, const std::string& nom, double largeur, double hauteur,
                   const std::filesystem::path& dossier)
{
    QWidget fenetre(nullptr, Qt::Window | Qt::FramelessWindowHint);
    fenetre.setAttribute(Qt::WA_ShowWithoutActivating);
    RozuriruveUI::Theme::themeRoot(fenetre);
    auto* colonne = new QVBoxLayout(&fenetre);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // The window keeps the size given here, whatever the view would like.
    colonne->setSizeConstraint(QLayout::SetNoConstraint);
    // Kept before the release, which leaves `vue` empty; the layout then makes the view a child of
    // `fenetre`, which destroys it on return.
    QWidget& photographiee = *vue;
    colonne->addWidget(vue.release());
    const int l = static_cast<int>(std::lround(largeur));
    const int h = static_cast<int>(std::lround(hauteur));
    // Asks the view again at each call, so that the two uses below can differ.
    auto taille = [&] { return QSize(l, hauteurDeLaPhoto(photographiee, l, h)); };
    fenetre.ensurePolished();
    fenetre.setFixedSize(taille());
    fenetre.move(horsEcran, horsEcran);
    fenetre.show();
    attendre(delaiPhotographie);
    // A view whose height changed as it settled: the window takes it before the picture.
    if (taille() != fenetre.size()) {
        // Corrected once: a height that changes again during this second wait is not followed.
        fenetre.setFixedSize(taille());
        attendre(delaiRetouche);
    }
    ecrirePng(fenetre.grab().toImage(), dossier, nom);
    fenetre.hide();
}

void photographierPanneau(const std::string& nom, const PanneauSeanceQt& panneau, const std::filesystem::path& dossier,
                          std::ostream& sortie)
{
    PanneauFlottant* fenetre = panneau.panneau();
    if (fenetre == nullptr || panneau.contenu() == nullptr) return;
    // The whole window: the content with the padding around it, as the panel shows it.
    ecrirePng(fenetre->grab().toImage(), dossier, nom);
    // A window remembers its focus widget even while inactive, so the line can say "clé non" and
    // still name a type.
    const QWidget* focus = fenetre->focusWidget();
    sortie << ligneDuPanneau(nom, fenetre->width(), fenetre->height(), fenetre->isActiveWindow(),
                             focus ? std::optional(nomDeType(*focus)) : std::nullopt)
           << '\n'
           << std::flush;
}

std::string ligneDuPanneau(const std::string& nom, double largeur, double hauteur, bool cle,
                           const std::optional<std::string>& clavier)
{
    return fmt::format("{} : fenêtre {:.0f}×{:.0f}, clé {}, clavier à {}", nom, largeur, hauteur, cle ? "oui" : "non",
                       clavier.value_or("-"));
}

std::string nomDeType(const QWidget& widget)
{
    // QWidget is polymorphic, so typeid through the reference gives the widget's actual class, not
    // QWidget.
    const char* brut = typeid(widget).name();
    int etat = 0;
    char* lisible = abi::__cxa_demangle(brut, nullptr, nullptr, &etat);
    // When demangling fails, the raw name is kept rather than nothing.
    std::string nom = etat == 0 && lisible != nullptr ? lisible : brut;
    // The demangled text was allocated with malloc and has been copied into `nom`; free accepts
    // the null of a failure.
    std::free(lisible);
    return nom;
}

} // namespace Zidedevovozez::Verification
