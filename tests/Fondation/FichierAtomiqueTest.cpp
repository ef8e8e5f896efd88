/*
 * Runs the file functions against real files in a temporary folder: replacing a target, creating
 * private folders, clearing out abandoned temporaries and reading with a size limit. Most calls
 * report through an error code that is false on success, so EXPECT_FALSE is the check that a call
 * worked. Two tests first call ecrireDansUnEnfantTue, which leaves a genuine half-written
 * temporary, then either clean it up or write again beside it. Folder entries are counted as well
 * as contents, since a forgotten temporary shows only there.
 */
#include "Fondation/FichierAtomique.hpp"

#include "commun/DossierTemporaire.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Essai::DossierTemporaire;

// A read error is a non-fatal failure here: the function still returns whatever is in `s`, so the
// caller's own comparison is reported too.
std::string contenuDe(const fs::path& p)
{
    std::string s;
    EXPECT_FALSE(Fondation::lireFichier(p, s));
    return s;
}

// Writes `cible` in a child that the system stops in the middle of its write, as a kill would: its temporary file
// stays.
::testing::AssertionResult ecrireDansUnEnfantTue(const fs::path& cible)
{
    // Output still buffered would be copied into the child by fork and could then appear twice.
    std::fflush(nullptr);
    const pid_t enfant = ::fork();
    if (enfant < 0) return ::testing::AssertionFailure() << "fork: " << std::strerror(errno);
    if (enfant == 0) {
        // In the child alone, no file may grow past 8 bytes, so the 4096-byte write cannot
        // complete. Going on past the limit raises SIGXFSZ, whose default action kills the process
        // before any cleanup code can run.
        const rlimit taille{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &taille);
        (void)Fondation::ecrireFichierAtomique(cible, std::string(4096, 'x'));
        ::_exit(0);
    }
    int statut = 0;
    // A child that reaches `_exit(0)` has ended normally, so WIFSIGNALED is false and the helper
    // reports a failure instead of letting a test go on without its leftover. The status is looked
    // at only once waitpid has returned this child.
    if (::waitpid(enfant, &statut, 0) != enfant || !WIFSIGNALED(statut))
        return ::testing::AssertionFailure() << "the child was not stopped in its write";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(FichierAtomique, RemplaceLeFichierSansLaisserDeTemporaire)
{
    DossierTemporaire dossier;
    fs::path cible = dossier.chemin() / "jour.json";
    ASSERT_FALSE(Fondation::ecrireFichierAtomique(cible, "premier"));
    ASSERT_FALSE(Fondation::ecrireFichierAtomique(cible, "second, plus long"));
    EXPECT_EQ(contenuDe(cible), "second, plus long");
    // The iterator lists names that begin with a dot too, so a temporary left by either write
    // would make the count 2 or more.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator{}), 1);
}

TEST(FichierAtomique, LeFichierEcritEstAuSeulUtilisateurQuelQueSoitLeMasque)
{
    DossierTemporaire dossier;
    const fs::path cible = dossier.chemin() / "jour.json";
    // The target starts out readable by all, so the write must not carry the old file's
    // permissions over to the new one.
    std::ofstream(cible) << "ancien, lisible par tous";
    fs::permissions(cible,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // With a mask of 0 the system removes no permission bits, so owner-only rights can come only
    // from the write itself. The mask belongs to the whole process: it is put back before the
    // assertion, which would leave the test at once on failure.
    const mode_t masque = ::umask(0);
    const auto erreur = Fondation::ecrireFichierAtomique(cible, "pensées");
    ::umask(masque);
    ASSERT_FALSE(erreur);
    EXPECT_EQ(fs::status(cible).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FichierAtomique, UnDossierPriveEstCreeAvecSesParentsPourLeSeulUtilisateur)
{
    DossierTemporaire dossier;
    const fs::path existant = dossier.chemin() / "existant";
    fs::create_directory(existant);
    // Rights other than owner-only are given on purpose: if the call tightened a folder that was
    // already there, the later check would see it.
    fs::permissions(existant, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const fs::path profond = existant / "donnees" / "Zidedevovozez" / "journees";
    ASSERT_FALSE(Fondation::creerDossierPrive(profond));
    // Each level that was missing is checked, not just the last, since a parent left open to
    // others would show the names inside it.
    for (const fs::path& d : {existant / "donnees", existant / "donnees" / "Zidedevovozez", profond}) {
        SCOPED_TRACE(d.string());
        EXPECT_EQ(fs::status(d).permissions(), fs::perms::owner_all);
    }
    EXPECT_EQ(fs::status(existant).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
        << "a folder that exists is left as it is";
    EXPECT_FALSE(Fondation::creerDossierPrive(profond)) << "made already: no error";

    // A file in the way, at the end or above.
    std::ofstream(dossier.chemin() / "fichier") << "x";
    // The file is first the last element of the path, then a parent of it. Both must give the same
    // error, so an existing file is not mistaken for a folder made already.
    for (const fs::path& d : {dossier.chemin() / "fichier", dossier.chemin() / "fichier" / "dessous"}) {
        SCOPED_TRACE(d.string());
        EXPECT_EQ(Fondation::creerDossierPrive(d), std::make_error_code(std::errc::not_a_directory));
    }
}

TEST(FichierAtomique, SeulsNosTemporairesAbandonnesDepuisUneMinuteSontRetires)
{
    DossierTemporaire dossier;
    // The two dates lie on either side of the one-minute limit: 120 seconds is old enough to
    // remove, 20 seconds is not.
    const auto vieux = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    const auto recent = fs::file_time_type::clock::now() - std::chrono::seconds(20);
    struct Cas
    {
        const char* nom;
        fs::file_time_type date;
        bool retire;
    };
    // A removable name is a dot, the target's name, a dot, 16 lowercase hexadecimal digits and
    // `.tmp`. The old rows that must stay each depart from this: text after `.tmp`, capitals, 15
    // digits, no leading dot, nothing between the dots, or another shape altogether.
    const Cas cas[] = {
        {".seance-en-cours.json.0123456789abcdef.tmp", vieux, true},
        {".2026-12-07.json.fedcba9876543210.tmp", vieux, true},
        {".preferences.json.00000000000000ff.tmp", vieux, true},
        {".seance-en-cours.json.0123456789abcdef.tmp.garde", vieux, false},
        {".seance-en-cours.json.0123456789ABCDEF.tmp", vieux, false},
        {".seance-en-cours.json.0123456789abcde.tmp", vieux, false},
        {"seance-en-cours.json.0123456789abcdef.tmp", vieux, false},
        {"..0123456789abcdef.tmp", vieux, false},
        {"notes.tmp", vieux, false},
        {"2026-12-07.json", vieux, false},
        // Being written right now, perhaps by the instance that is ending.
        {".2026-12-08.json.0123456789abcdef.tmp", recent, false},
    };
    for (const Cas& c : cas) {
        std::ofstream(dossier.chemin() / c.nom) << "x";
        // The date is set after the stream has closed, as writing would bring it back to the
        // present.
        fs::last_write_time(dossier.chemin() / c.nom, c.date);
    }
    // Never a folder, nor a link, even of our pattern.
    const fs::path sousDossier = dossier.chemin() / ".journees.0123456789abcdef.tmp";
    fs::create_directory(sousDossier);
    // The folder has a matching name and an old date, so only its being a folder can save it.
    fs::last_write_time(sousDossier, vieux);
    const fs::path cibleDuLien = dossier.chemin() / "cible";
    std::ofstream(cibleDuLien) << "x";
    // The link's target is old as well: a cleanup that followed links would judge it abandoned.
    fs::last_write_time(cibleDuLien, vieux);
    fs::create_symlink(cibleDuLien, dossier.chemin() / ".lien.json.0123456789abcdef.tmp");

    // Three is the number of rows marked `retire`; the folder, the link and its target must not
    // add to it.
    EXPECT_EQ(Fondation::retirerTemporairesAbandonnes(dossier.chemin()), 3u);
    for (const Cas& c : cas)
        EXPECT_EQ(fs::exists(dossier.chemin() / c.nom), !c.retire) << c.nom;
    EXPECT_TRUE(fs::is_directory(sousDossier));
    EXPECT_TRUE(fs::is_symlink(dossier.chemin() / ".lien.json.0123456789abcdef.tmp"));
    EXPECT_TRUE(fs::exists(cibleDuLien));
    EXPECT_EQ(Fondation::retirerTemporairesAbandonnes(dossier.chemin() / "absent"), 0u);
}

TEST(FichierAtomique, CeQuUneEcritureTueeLaisseEstReconnuPuisRetire)
{
    DossierTemporaire dossier;
    const fs::path cible = dossier.chemin() / "seance-en-cours.json";
    ASSERT_TRUE(ecrireDansUnEnfantTue(cible));

    std::vector<fs::path> restes;
    for (const auto& e : fs::directory_iterator(dossier.chemin()))
        restes.push_back(e.path());
    // The single entry is the temporary: the write died before its rename, so the target never
    // appeared.
    ASSERT_EQ(restes.size(), 1u);
    const std::string nom = restes[0].filename().string();
    EXPECT_TRUE(Fondation::estNomTemporaire(nom)) << nom;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(nom.rfind(".seance-en-cours.json.", 0), 0u) << nom;

    EXPECT_EQ(Fondation::retirerTemporairesAbandonnes(dossier.chemin()), 0u) << "too recent to be abandoned";
    // Moving the date back five minutes stands in for waiting, and shows that age alone kept the
    // file the first time.
    fs::last_write_time(restes[0], fs::file_time_type::clock::now() - std::chrono::minutes(5));
    EXPECT_EQ(Fondation::retirerTemporairesAbandonnes(dossier.chemin()), 1u);
    EXPECT_TRUE(fs::is_empty(dossier.chemin()));
}

TEST(FichierAtomique, LeTemporaireLaisseParUnEnfantTueNEmpechePasLaProchaineEcriture)
{
    DossierTemporaire dossier;
    const fs::path cible = dossier.chemin() / "seance-en-cours.json";
    // The process has written before it forks: whatever it keeps for naming its temporaries, the child gets a copy.
    ASSERT_FALSE(Fondation::ecrireFichierAtomique(cible, "avant"));
    ASSERT_TRUE(ecrireDansUnEnfantTue(cible));
    ASSERT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator{}), 2)
        << "the child's temporary file is left beside the target";

    // The next writes, of the next child as of the process itself, take another name than the one left behind.
    std::fflush(nullptr);
    const pid_t suivant = ::fork();
    ASSERT_GE(suivant, 0);
    // `_exit` runs no destructors, so the child does not destroy its copy of `dossier` while the
    // parent still needs the folder. The exit code carries the result back: 0 when the write gave
    // no error, 1 otherwise.
    if (suivant == 0) ::_exit(Fondation::ecrireFichierAtomique(cible, "enfant suivant") ? 1 : 0);
    int statut = 0;
    ASSERT_EQ(::waitpid(suivant, &statut, 0), suivant);
    // The exit code means something only for a child that ended normally, hence this check before
    // WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "the next child could not write";
    EXPECT_EQ(contenuDe(cible), "enfant suivant");
    const std::error_code erreur = Fondation::ecrireFichierAtomique(cible, "apres");
    ASSERT_FALSE(erreur) << Fondation::descriptionErreur(erreur);
    EXPECT_EQ(contenuDe(cible), "apres");
}

TEST(FichierAtomique, UnEchecLaisseLAncienFichierIntact)
{
    DossierTemporaire dossier;
    // A regular file where the folder should be: the write fails whatever the user's rights (tests run as root).
    fs::path bouchon = dossier.chemin() / "journees";
    std::ofstream(bouchon) << "pas un dossier";
    auto erreur = Fondation::ecrireFichierAtomique(bouchon / "2026-12-06.json", "{}");
    ASSERT_TRUE(erreur);
    EXPECT_EQ(Fondation::descriptionErreur(erreur), "Un élément du chemin n'est pas un dossier");
    EXPECT_EQ(contenuDe(bouchon), "pas un dossier");

    // A folder in the way of the target: rename fails, the temporary file is removed.
    fs::create_directory(dossier.chemin() / "cible");
    fs::create_directory(dossier.chemin() / "cible" / "occupe");
    EXPECT_TRUE(Fondation::ecrireFichierAtomique(dossier.chemin() / "cible", "x"));
    // The two entries are `journees` and `cible`. `occupe` lies a level lower and is not counted,
    // so a third entry would be a leftover temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator{}), 2);
}

TEST(FichierAtomique, LireUnFichierAbsentEstUneErreurDecrite)
{
    std::string contenu;
    auto erreur = Fondation::lireFichier("/nexiste/pas", contenu);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(Fondation::descriptionErreur(erreur), "Aucun fichier ou dossier de ce nom");
}

TEST(FichierAtomique, OnNeLitQueDesFichiersOrdinairesEtJusquALaTailleDonnee)
{
    // The fast style forks on the spot, so each child goes on with the paths prepared below. The
    // other style would run the program again and rebuild the test up to that point.
    GTEST_FLAG_SET(death_test_style, "fast");
    DossierTemporaire dossier;
    const fs::path tube = dossier.chemin() / "tube";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    const fs::path zero = dossier.chemin() / "zero";
    fs::create_symlink("/dev/zero", zero);
    const fs::path gros = dossier.chemin() / "gros";
    // One byte over the limit here and exactly the limit in `juste` below: 1001 is refused and
    // 1000 accepted, so the bound is inclusive.
    std::ofstream(gros) << std::string(1001, 'x');
    const fs::path juste = dossier.chemin() / "juste";
    std::ofstream(juste) << std::string(1000, 'y');

    // A named pipe would make the read wait for a writer for ever, a device read without end: each is read in
    // a child that is stopped after ten seconds.
    const auto verdict = [](const fs::path& chemin, std::size_t taille) {
        ::alarm(10);
        std::string contenu;
        const std::error_code e = Fondation::lireFichier(chemin, contenu, taille);
        // EXPECT_EXIT matches its pattern against the error output, so the verdict goes there. If
        // the alarm fires instead, the child dies by a signal and the expected exit code 0 is not
        // met.
        std::fprintf(stderr, "%s\n", e ? Fondation::descriptionErreur(e).c_str() : "lu");
        std::exit(0);
    };
    EXPECT_EXIT(verdict(tube, 1000), ::testing::ExitedWithCode(0), "Ce n'est pas un fichier ordinaire");
    EXPECT_EXIT(verdict(zero, 1000), ::testing::ExitedWithCode(0), "Ce n'est pas un fichier ordinaire");
    EXPECT_EXIT(verdict(gros, 1000), ::testing::ExitedWithCode(0), "Fichier trop volumineux");
    // The same kinds of read follow in this process, with no alarm to stop them: after a failure
    // above they could block the whole run.
    if (HasFailure()) return;

    std::string contenu = "ancien";
    EXPECT_EQ(Fondation::lireFichier(tube, contenu, 1000), Fondation::erreurPasUnFichierOrdinaire());
    EXPECT_EQ(Fondation::lireFichier(gros, contenu, 1000), std::make_error_code(std::errc::file_too_large));
    // After two refused reads, the accepted one must replace the string rather than add to it: the
    // 1000 characters hold no trace of `ancien`.
    EXPECT_FALSE(Fondation::lireFichier(juste, contenu, 1000));
    EXPECT_EQ(contenu, std::string(1000, 'y'));
    EXPECT_EQ(Fondation::descriptionErreur(std::make_error_code(std::errc::is_a_directory)),
              "Le chemin désigne un dossier");
    // A folder has an error of its own, distinct from the one given for pipes and devices.
    EXPECT_EQ(Fondation::lireFichier(dossier.chemin(), contenu), std::make_error_code(std::errc::is_a_directory));
}
