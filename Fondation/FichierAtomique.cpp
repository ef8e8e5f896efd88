#include "Fondation/FichierAtomique.hpp"

#include <array>
#include <cerrno>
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
    static thread_local std::mt19937_64 generateur{std::random_device{}()};
    return fmt::format("{:016x}", generateur());
}

} // namespace

std::error_code ecrireFichierAtomique(const std::filesystem::path& chemin, std::string_view contenu)
{
    const std::filesystem::path dossier = chemin.has_parent_path() ? chemin.parent_path() : ".";
    const std::filesystem::path temporaire =
        dossier / fmt::format(".{}.{}.tmp", chemin.filename().string(), suffixeAleatoire());

    Descripteur fichier(::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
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
