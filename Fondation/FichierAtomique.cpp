#include "Fondation/FichierAtomique.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace Fondation {

namespace {

std::error_code derniereErreur()
{
    return {errno, std::generic_category()};
}

// Keeps a file descriptor closed on every path out.
class Descripteur
{
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    ~Descripteur()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    std::error_code fermer()
    {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : derniereErreur();
    }

private:
    int fd_;
};

std::error_code ecrireTout(int fd, std::string_view contenu)
{
    const char* p = contenu.data();
    std::size_t reste = contenu.size();
    while (reste > 0) {
        ssize_t n = ::write(fd, p, reste);
        if (n < 0) {
            if (errno == EINTR) continue;
            return derniereErreur();
        }
        p += n;
        reste -= static_cast<std::size_t>(n);
    }
    return {};
}

std::string suffixeAleatoire()
{
    // Drawn from the system on every call, never from a generator kept in the process: a forked child would get a
    // copy of its state, and draw the very names of its parent's and its siblings' next writes.
    static thread_local std::random_device hasard;
    const std::uint64_t n = (std::uint64_t{hasard()} << 32) | hasard();
    return fmt::format("{:016x}", n);
}

/// Names drawn before giving up when each one is taken: by a temporary that a killed writer left behind (they
/// stay for a minute), never by chance.
constexpr int tiragesDeNom = 100;

constexpr std::string_view extensionTemporaire = ".tmp";
constexpr std::size_t chiffresDuSuffixe = 16;

/// The files of the user's data and settings are nobody else's.
constexpr mode_t modeFichierPrive = 0600;
constexpr mode_t modeDossierPrive = 0700;

/// Creates a new temporary file for `nom` in `dossier`, for writing; gives its descriptor and its path in
/// `temporaire`, or -1 with errno set.
int ouvrirTemporaire(const std::filesystem::path& dossier, const std::string& nom, std::filesystem::path& temporaire)
{
    for (int tirage = 0; tirage < tiragesDeNom; ++tirage) {
        temporaire = dossier / fmt::format(".{}.{}{}", nom, suffixeAleatoire(), extensionTemporaire);
        const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modeFichierPrive);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

std::error_code ecrireFichierAtomique(const std::filesystem::path& chemin, std::string_view contenu)
{
    const std::filesystem::path dossier = chemin.has_parent_path() ? chemin.parent_path() : ".";
    std::filesystem::path temporaire;
    Descripteur fichier(ouvrirTemporaire(dossier, chemin.filename().string(), temporaire));
    if (fichier.fd() < 0) return derniereErreur();

    auto abandonner = [&](std::error_code erreur) {
        ::unlink(temporaire.c_str());
        return erreur;
    };
    if (auto e = ecrireTout(fichier.fd(), contenu)) return abandonner(e);
    if (::fsync(fichier.fd()) != 0) return abandonner(derniereErreur());
    if (auto e = fichier.fermer()) return abandonner(e);
    if (::rename(temporaire.c_str(), chemin.c_str()) != 0) return abandonner(derniereErreur());

    // The rename is durable only once the folder's entry is on disk.
    Descripteur repertoire(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (repertoire.fd() >= 0) ::fsync(repertoire.fd());
    return {};
}

bool estNomTemporaire(std::string_view nom)
{
    // ".<nom>.<suffix>.tmp", with a name of at least one character.
    const std::size_t queue = 1 + chiffresDuSuffixe + extensionTemporaire.size();
    if (nom.size() < 2 + queue || nom.front() != '.' || !nom.ends_with(extensionTemporaire)) return false;
    const std::string_view suffixe = nom.substr(nom.size() - queue, 1 + chiffresDuSuffixe);
    if (suffixe.front() != '.') return false;
    return std::all_of(suffixe.begin() + 1, suffixe.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::size_t retirerTemporairesAbandonnes(const std::filesystem::path& dossier, std::chrono::seconds age)
{
    const auto limite = std::filesystem::file_time_type::clock::now() - age;
    std::size_t retires = 0;
    std::error_code e;
    for (std::filesystem::directory_iterator it(dossier, e), fin; !e && it != fin; it.increment(e)) {
        if (!estNomTemporaire(it->path().filename().string())) continue;
        std::error_code ignoree;
        // Never through a link: only our own regular files go.
        if (!it->is_regular_file(ignoree) || it->is_symlink(ignoree)) continue;
        const auto modifie = it->last_write_time(ignoree);
        if (ignoree || modifie > limite) continue;
        if (std::filesystem::remove(it->path(), ignoree)) ++retires;
    }
    return retires;
}

std::error_code creerDossierPrive(const std::filesystem::path& dossier)
{
    std::filesystem::path chemin;
    int premierEchec = 0;
    for (const auto& element : dossier) {
        chemin /= element;
        if (::mkdir(chemin.c_str(), modeDossierPrive) != 0 && errno != EEXIST && premierEchec == 0)
            premierEchec = errno;
    }
    struct stat etat
    {};
    if (::stat(dossier.c_str(), &etat) == 0)
        return S_ISDIR(etat.st_mode) ? std::error_code{} : std::make_error_code(std::errc::not_a_directory);
    // The first folder that could not be made says why (the later ones only that their parent is missing).
    return {premierEchec != 0 ? premierEchec : errno, std::generic_category()};
}

std::error_code lireFichier(const std::filesystem::path& chemin, std::string& contenu, std::size_t tailleMaximale)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer for ever.
    Descripteur fichier(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fichier.fd() < 0) return derniereErreur();
    struct stat etat
    {};
    if (::fstat(fichier.fd(), &etat) != 0) return derniereErreur();
    if (S_ISDIR(etat.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    // A device such as /dev/zero reads without end.
    if (!S_ISREG(etat.st_mode)) return erreurPasUnFichierOrdinaire();
    if (static_cast<std::uintmax_t>(etat.st_size) > tailleMaximale)
        return std::make_error_code(std::errc::file_too_large);
    std::string lu;
    lu.reserve(static_cast<std::size_t>(etat.st_size));
    std::array<char, 65536> tampon;
    for (;;) {
        ssize_t n = ::read(fichier.fd(), tampon.data(), tampon.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return derniereErreur();
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (static_cast<std::size_t>(n) > tailleMaximale - lu.size())
            return std::make_error_code(std::errc::file_too_large);
        lu.append(tampon.data(), static_cast<std::size_t>(n));
    }
    contenu = std::move(lu);
    return {};
}

namespace {

class CategorieFichiers final : public std::error_category
{
public:
    const char* name() const noexcept override { return "zidedevovozez-fichiers"; }
    std::string message(int) const override { return "Ce n'est pas un fichier ordinaire"; }
};

} // namespace

std::error_code erreurPasUnFichierOrdinaire()
{
    static const CategorieFichiers categorie;
    return {1, categorie};
}

std::string descriptionErreur(std::error_code erreur)
{
    if (erreur == erreurPasUnFichierOrdinaire()) return erreur.message();
    if (erreur.category() == std::generic_category() || erreur.category() == std::system_category()) {
        switch (erreur.value()) {
        case ENOENT:
            return "Aucun fichier ou dossier de ce nom";
        case EACCES:
        case EPERM:
            return "Permission refusée";
        case ENOSPC:
            return "Plus de place sur le disque";
        case EDQUOT:
            return "Quota de disque dépassé";
        case EROFS:
            return "Le disque est en lecture seule";
        case ENOTDIR:
            return "Un élément du chemin n'est pas un dossier";
        case EISDIR:
            return "Le chemin désigne un dossier";
        case EEXIST:
            return "Le fichier existe déjà";
        case ENOTEMPTY:
            return "Le dossier n'est pas vide";
        case EIO:
            return "Erreur d'entrée-sortie";
        case ENAMETOOLONG:
            return "Nom de fichier trop long";
        case EMFILE:
        case ENFILE:
            return "Trop de fichiers ouverts";
        case ELOOP:
            return "Trop de liens symboliques";
        case EBUSY:
            return "Ressource occupée";
        case EXDEV:
            return "Déplacement impossible entre deux disques";
        case EFBIG:
            return "Fichier trop volumineux";
        default:
            break;
        }
    }
    return fmt::format("Erreur système {} ({})", erreur.value(), erreur.message());
}

} // namespace Fondation
