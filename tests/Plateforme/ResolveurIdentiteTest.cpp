/*
 * Checks how window hints are turned into an application id and a display name by reading .desktop
 * entries. The fixture builds a user folder and a system folder under a fresh temporary directory,
 * the tests write entries there, then a resolver over both folders is asked to resolve hints and
 * its answer is compared whole. When no entry matches, the expected answer repeats the hint itself
 * as both id and name. The last test leaves the fixture aside and checks the default folder list
 * derived from environment variables.
 */
#include "Plateforme/ResolveurIdentite.hpp"

#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using Plateforme::ResolveurIdentite;
namespace fs = std::filesystem;

namespace {

// Gives each test its own pair of entry folders, so entries installed on the machine cannot change
// the results.
class ResolveurIdentiteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string modele = (fs::temp_directory_path() / "zdz-entrees-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer; racine_ can be taken
        // from modele only after this call.
        ASSERT_TRUE(::mkdtemp(modele.data()));
        racine_ = modele;
        utilisateur_ = racine_ / "utilisateur";
        systeme_ = racine_ / "systeme";
        fs::create_directories(utilisateur_);
        fs::create_directories(systeme_);
    }
    void TearDown() override { fs::remove_all(racine_); }

    // Creates parent folders first, so a nested path such as kde4/kate.desktop works. The
    // temporary stream closes at the end of its statement, which puts the content on disk before a
    // resolver reads it.
    static void ecrire(const fs::path& chemin, const std::string& contenu)
    {
        fs::create_directories(chemin.parent_path());
        std::ofstream(chemin) << contenu;
    }

    // The order matters: the user's folder comes first and wins over the system's for the same id.
    ResolveurIdentite resolveur() const { return ResolveurIdentite({utilisateur_, systeme_}); }

    fs::path racine_, utilisateur_, systeme_;
};

using I = ResolveurIdentite::Indices;
using Id = ResolveurIdentite::Identite;

TEST_F(ResolveurIdentiteTest, ChaqueIndiceMeneALEntreeQuIlDesigne)
{
    // The Name of the action group further down must not replace the one in [Desktop Entry], and
    // the French name is expected over the plain and German ones.
    ecrire(systeme_ / "org.exemple.Navigateur.desktop",
           "# entrée d'essai\n[Desktop Entry]\nType=Application\nName=Web Browser\nName[de]=Webbrowser\n"
           "Name[fr]=Navigateur Web\nStartupWMClass=NavigateurX\n\n[Desktop Action fenetre]\nName=New Window\n"
           "Name[fr]=Nouvelle fenêtre\n");
    ecrire(systeme_ / "org.gnome.Calculatrice.desktop", "[Desktop Entry]\nName=Calculator\n");
    ecrire(systeme_ / "firefox-esr.desktop", "[Desktop Entry]\nName = Firefox ESR\nStartupWMClass=firefox-esr\n");
    ecrire(systeme_ / "kde4/kate.desktop", "[Desktop Entry]\nName[fr]=Kate\n");
    ecrire(systeme_ / "echappes.desktop", "[Desktop Entry]\nName=Deux\\smots\\\\ et\\tun\\ttab\n");

    struct Cas
    {
        const char* nom;
        // Filled in the order declared id, window instance, window class.
        I indices;
        Id attendue;
    };
    const Cas cas[] = {
        {"StartupWMClass de la classe, nom français",
         {{}, "navigateur", "NavigateurX"},
         {"org.exemple.Navigateur", "Navigateur Web"}},
        {"StartupWMClass sans égard à la casse", {{}, "", "navigateurx"}, {"org.exemple.Navigateur", "Navigateur Web"}},
        {"StartupWMClass de l'instance", {{}, "NavigateurX", "Autre"}, {"org.exemple.Navigateur", "Navigateur Web"}},
        {"nom de fichier égal à la classe", {{}, "Navigator", "firefox-esr"}, {"firefox-esr", "Firefox ESR"}},
        {"dernier segment d'un id inversé",
         {{}, "calculatrice", "Calculatrice-bin"},
         {"org.gnome.Calculatrice", "Calculator"}},
        {"id GTK déclaré, avant la classe",
         {"org.gnome.Calculatrice", "navigateur", "NavigateurX"},
         {"org.gnome.Calculatrice", "Calculator"}},
        {"fichier KDE avec chemin et suffixe",
         {"/usr/share/applications/firefox-esr.desktop", {}, {}},
         {"firefox-esr", "Firefox ESR"}},
        {"id déclaré sans entrée : l'id pour nom",
         {"org.exemple.Absent", "x", "X"},
         {"org.exemple.Absent", "org.exemple.Absent"}},
        {"entrée d'un sous-dossier", {"kde4-kate", {}, {}}, {"kde4-kate", "Kate"}},
        {"échappements", {"echappes", {}, {}}, {"echappes", "Deux mots\\ et\tun\ttab"}},
        {"classe inconnue", {{}, "inconnu", "Inconnu"}, {"Inconnu", "Inconnu"}},
        {"instance seule", {{}, "seule", {}}, {"seule", "seule"}},
        {"rien", {}, {"", ""}},
    };
    // One resolver serves all the rows, so an answer must not depend on the lookups before it.
    auto r = resolveur();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(r.resoudre(c.indices), c.attendue);
    }
}

TEST_F(ResolveurIdentiteTest, LePremierDossierLEmporteEtUneEntreeCacheeMasqueCelleDuSysteme)
{
    ecrire(utilisateur_ / "org.exemple.Notes.desktop", "[Desktop Entry]\nName[fr]=Mes notes\n");
    ecrire(systeme_ / "org.exemple.Notes.desktop", "[Desktop Entry]\nName[fr]=Notes\nStartupWMClass=NotesX\n");
    // Hidden=true removes the application altogether: the system entry with the same id must not
    // show through, by its class or by its id.
    ecrire(utilisateur_ / "org.exemple.Jeu.desktop", "[Desktop Entry]\nName=Jeu\nHidden=true\n");
    ecrire(systeme_ / "org.exemple.Jeu.desktop", "[Desktop Entry]\nName=Le Jeu\nStartupWMClass=JeuX\n");
    auto r = resolveur();
    EXPECT_EQ(r.resoudre({"org.exemple.Notes", {}, {}}), (Id{"org.exemple.Notes", "Mes notes"}));
    // The user's entry does not say StartupWMClass: the system's, masked, is not used for it.
    EXPECT_EQ(r.resoudre({{}, {}, "NotesX"}), (Id{"NotesX", "NotesX"}));
    EXPECT_EQ(r.resoudre({{}, {}, "JeuX"}), (Id{"JeuX", "JeuX"}));
    EXPECT_EQ(r.resoudre({"org.exemple.Jeu", {}, {}}), (Id{"org.exemple.Jeu", "org.exemple.Jeu"}));
}

TEST_F(ResolveurIdentiteTest, LesFichiersQuiNeSontPasDesEntreesSontIgnores)
{
    ecrire(systeme_ / "sans-groupe.desktop", "Name=Rien\nStartupWMClass=SansGroupe\n");
    ecrire(systeme_ / "autre-groupe.desktop", "[Autre]\nName=Rien\nStartupWMClass=AutreGroupe\n");
    ecrire(systeme_ / "pas-une-entree.txt", "[Desktop Entry]\nName=Texte\nStartupWMClass=Texte\n");
    // The explicit length is needed because the text starts with a NUL, which would otherwise end
    // the string at once.
    ecrire(systeme_ / "binaire.desktop", std::string("\0\xff\xfe[Desktop", 10));
    // A folder whose name ends like an entry must not be read as one.
    fs::create_directories(systeme_ / "dossier.desktop");
    // Lines end in CRLF: the carriage return must stay out of the group header, the name and the
    // class.
    ecrire(systeme_ / "vraie.desktop", "[Desktop Entry]\r\nName=Vraie\r\nStartupWMClass=Vraie-X\r\n");
    auto r = resolveur();
    EXPECT_EQ(r.resoudre({{}, {}, "SansGroupe"}), (Id{"SansGroupe", "SansGroupe"}));
    EXPECT_EQ(r.resoudre({{}, {}, "AutreGroupe"}), (Id{"AutreGroupe", "AutreGroupe"}));
    EXPECT_EQ(r.resoudre({{}, {}, "Texte"}), (Id{"Texte", "Texte"}));
    EXPECT_EQ(r.resoudre({{}, {}, "Vraie-X"}), (Id{"vraie", "Vraie"}));
}

TEST_F(ResolveurIdentiteTest, UneApplicationInstalleeApresCoupEstTrouvee)
{
    auto r = resolveur();
    // This first miss makes the resolver look at the folders before the entry exists; the same
    // object must find it later, so a miss cannot be kept for good.
    EXPECT_EQ(r.resoudre({{}, {}, "NouvelleX"}), (Id{"NouvelleX", "NouvelleX"}));
    // Folder times have a coarse grain on some file systems: make sure the change is seen as one.
    const auto avant = fs::last_write_time(systeme_);
    ecrire(systeme_ / "org.exemple.Nouvelle.desktop", "[Desktop Entry]\nName=Nouvelle\nStartupWMClass=NouvelleX\n");
    fs::last_write_time(systeme_, avant + std::chrono::seconds(1));
    EXPECT_EQ(r.resoudre({{}, {}, "NouvelleX"}), (Id{"org.exemple.Nouvelle", "Nouvelle"}));
}

TEST(ResolveurIdentiteDossiers, LesDossiersParDefautSuiventLesVariablesXdg)
{
    Essai::DossiersPersonnelsTemporaires maison({.maison = "/maison/moi", .donnees = "/maison/donnees"});
    {
        // The empty element between the two colons must yield no folder, leaving /opt/a and
        // /usr/share after the user's data folder.
        Essai::VariableTemporaire systeme("XDG_DATA_DIRS", "/opt/a::/usr/share");
        EXPECT_EQ(
            ResolveurIdentite::dossiersParDefaut(),
            (std::vector<fs::path>{"/maison/donnees/applications", "/opt/a/applications", "/usr/share/applications"}));
    }
    // With no value given, the two standard system folders are expected, /usr/local/share before
    // /usr/share.
    Essai::VariableTemporaire systeme("XDG_DATA_DIRS", nullptr);
    EXPECT_EQ(ResolveurIdentite::dossiersParDefaut(),
              (std::vector<fs::path>{"/maison/donnees/applications", "/usr/local/share/applications",
                                     "/usr/share/applications"}));
}

} // namespace
