// The two shipped shortcuts switch the desktop's do-not-disturb on and back to what it was, run against fake
// desktop tools on a PATH that holds nothing else (so that the real desktop of the machine is never touched).

#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"
#include "support/EssaiProcessus.hpp"

#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using Etats = std::map<std::string, std::optional<std::string>>;

namespace {

// Taken from the source tree, so the scripts under test are the shipped ones and not copies. The
// two paths below are built from this one, and initialization follows the order of declaration.
const fs::path livres = fs::path(ZDZ_SOURCE_DIR) / "resources" / "raccourcis";
// This name and the next are the same as the default shortcut names the settings return, so
// renaming a script means changing that default too.
const fs::path debut = livres / "Zidedevovozez début";
const fs::path fin = livres / "Zidedevovozez fin";

/// Each fake keeps its desktop's state in one file named after the desktop, "gnome" (whether banners show),
/// "xfce" (do-not-disturb; absent until first set), "dunst" (paused) and "mako" (the active modes).
std::string faux(const std::string& bureau, const fs::path& etats)
{
    // Opens each fake with a shell variable holding the path of its state file, in single quotes
    // so that spaces in the path do no harm.
    const std::string f = "f='" + (etats / bureau).string() + "'\n";
    // The verb comes first, then schema and key; a call on any other schema or key exits with 1
    // and leaves the state alone.
    if (bureau == "gnome")
        return "#!/bin/sh\n" + f +
               "[ \"$2 $3\" = 'org.gnome.desktop.notifications show-banners' ] || exit 1\n"
               "case \"$1\" in\n"
               "get) IFS= read -r v <\"$f\" && printf '%s\\n' \"$v\" ;;\n"
               "set) printf '%s\\n' \"$4\" >\"$f\" ;;\n"
               "*) exit 1 ;;\n"
               "esac\n";
    // The empty loop leaves the last argument in "dernier", which is the value to set after -s.
    // Reading before the first set finds no file and fails, which is how a property that was never
    // set is imitated.
    if (bureau == "xfce")
        return "#!/bin/sh\n" + f +
               "for dernier; do :; done\n"
               "case \"$*\" in\n"
               "'-c xfce4-notifyd -l') exit 0 ;;\n"
               "'-c xfce4-notifyd -p /do-not-disturb -n -t bool -s '*) printf '%s\\n' \"$dernier\" >\"$f\" ;;\n"
               "'-c xfce4-notifyd -p /do-not-disturb') [ -e \"$f\" ] && IFS= read -r v <\"$f\" && echo \"$v\" ;;\n"
               "*) exit 1 ;;\n"
               "esac\n";
    if (bureau == "dunst")
        return "#!/bin/sh\n" + f +
               "case \"$1\" in\n"
               "is-paused) IFS= read -r v <\"$f\" && printf '%s\\n' \"$v\" ;;\n"
               "set-paused) printf '%s\\n' \"$2\" >\"$f\" ;;\n"
               "*) exit 1 ;;\n"
               "esac\n";
    // mako: "mode" lists the modes, "mode -a M" adds one, "mode -r M" removes it.
    return "#!/bin/sh\n" + f +
           "[ \"$1\" = mode ] || exit 1\n"
           "IFS= read -r modes <\"$f\"\n"
           "if [ $# -eq 1 ]; then for m in $modes; do echo \"$m\"; done; exit 0; fi\n"
           "garde=''\n"
           "for m in $modes; do [ \"$m\" = \"$3\" ] || garde=\"$garde $m\"; done\n"
           "case \"$2\" in -a) garde=\"$garde $3\" ;; -r) ;; *) exit 1 ;; esac\n"
           "set -- $garde\n"
           "printf '%s\\n' \"$*\" >\"$f\"\n";
}

// Desktop name to the command it is faked as. Putting that command on the PATH is what makes the
// desktop present for the scripts.
const std::map<std::string, std::string> outils{
    {"gnome", "gsettings"}, {"xfce", "xfconf-query"}, {"dunst", "dunstctl"}, {"mako", "makoctl"}};

// The initializers depend on the order of declaration: bin and etats need dossier, the note's path
// needs maison, and PATH needs bin.
struct RaccourcisLivresTest : testing::Test
{
    Essai::DossierTemporaire dossier;
    Essai::DossiersPersonnelsTemporaires maison;
    fs::path bin = dossier / "bin";
    fs::path etats = dossier / "etats";
    // Where the start leaves the state to restore. The tests expect it to be gone after the end,
    // because a leftover note would be taken for a session still open.
    fs::path fichierNote = maison.dossiers().etat / "Zidedevovozez" / "ne-pas-deranger";
    Essai::VariableTemporaire chemin{"PATH", bin.string()};

    void SetUp() override
    {
        fs::create_directories(bin);
        fs::create_directories(etats);
        // The few programs the scripts use besides the shell's own commands.
        for (const char* programme : {"mkdir", "mv", "rm", "rmdir", "sleep"}) {
            // The first directory that has the program wins. Without the break, a system with both
            // paths would try to create the same link twice, and the second attempt would throw.
            for (const char* dans : {"/usr/bin", "/bin"}) {
                if (fs::exists(fs::path(dans) / programme)) {
                    fs::create_symlink(fs::path(dans) / programme, bin / programme);
                    break;
                }
            }
        }
    }

    // Installs a fake tool for each desktop listed. A desktop without a value gets its tool but no
    // state file, which stands for a setting never touched.
    void installer(const Etats& bureaux)
    {
        for (const auto& [bureau, valeur] : bureaux) {
            Essai::ecrireScript(bin / outils.at(bureau), faux(bureau, etats));
            // The newline is needed: the shell's read reports failure on a last line without one,
            // and the fakes print the value only if read succeeds.
            if (valeur) std::ofstream(etats / bureau) << *valeur << '\n';
        }
    }

    // Uses only the names in its argument and ignores the values, so callers may pass nullopt just
    // to name a desktop.
    Etats lire(const Etats& bureaux) const
    {
        Etats lu;
        for (const auto& [bureau, valeur] : bureaux) {
            std::string texte = Essai::lireTexte(etats / bureau);
            if (!texte.empty() && texte.back() == '\n') texte.pop_back();
            // A missing file gives nullopt, distinct from an empty text, so "never set" and "set
            // to nothing" do not compare equal.
            lu[bureau] = fs::exists(etats / bureau) ? std::optional(texte) : std::nullopt;
        }
        return lu;
    }

    void lancer(const fs::path& script)
    {
        SCOPED_TRACE(script.filename().string());
        // The check is not fatal: after a failing script the test goes on to compare the states,
        // which helps to show how far it got.
        EXPECT_EQ(Essai::executer(script, {}).code, 0);
    }
};

} // namespace

TEST_F(RaccourcisLivresTest, DebutCoupeLesNotificationsEtFinRemetLEtatDAvant)
{
    struct Cas
    {
        const char* nom;
        Etats avant;
        Etats pendant;
    };
    const Cas cas[] = {
        {"GNOME", {{"gnome", "true"}}, {{"gnome", "false"}}},
        {"GNOME déjà sans bannières", {{"gnome", "false"}}, {{"gnome", "false"}}},
        {"Xfce", {{"xfce", "false"}}, {{"xfce", "true"}}},
        {"Xfce jamais réglé", {{"xfce", std::nullopt}}, {{"xfce", "true"}}},
        {"dunst", {{"dunst", "false"}}, {{"dunst", "true"}}},
        {"dunst déjà en pause", {{"dunst", "true"}}, {{"dunst", "true"}}},
        {"mako", {{"mako", "default"}}, {{"mako", "default do-not-disturb"}}},
        {"mako déjà en ne pas déranger", {{"mako", "do-not-disturb"}}, {{"mako", "do-not-disturb"}}},
        {"tous à la fois",
         {{"gnome", "true"}, {"xfce", "false"}, {"dunst", "false"}, {"mako", "default"}},
         {{"gnome", "false"}, {"xfce", "true"}, {"dunst", "true"}, {"mako", "default do-not-disturb"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // States and tools are both cleared between cases. A tool left from the previous case
        // would make the scripts act on a desktop this case does not list.
        fs::remove_all(etats);
        fs::create_directories(etats);
        for (const auto& [bureau, outil] : outils)
            fs::remove(bin / outil);
        installer(c.avant);

        lancer(debut);
        // For mako the fake drops the mode from its list before adding it, so "default" becomes
        // "default do-not-disturb" and a mode already active is not doubled.
        EXPECT_EQ(lire(c.avant), c.pendant);
        // The cases that were already silent matter here: the end has to put back the noted state,
        // not simply turn notifications on.
        lancer(fin);
        Etats apres = c.avant;
        // Xfce's property exists once set; "false" is what it was.
        if (apres.contains("xfce") && !apres["xfce"]) apres["xfce"] = "false";
        EXPECT_EQ(lire(c.avant), apres);
        EXPECT_FALSE(fs::exists(fichierNote));
    }
}

TEST_F(RaccourcisLivresTest, UnDebutSansFinGardeLEtatDuPremier)
{
    const Etats avant{{"gnome", "true"}, {"mako", "default"}};
    installer(avant);
    lancer(debut);
    // By now GNOME reads "false". Had this run noted that, the end would leave banners off instead
    // of returning to "true".
    lancer(debut); // a session cut short: the second start must not note "do not disturb" as the state to restore
    lancer(fin);
    EXPECT_EQ(lire(avant), avant);

    // A second end, without a start, touches nothing.
    installer({{"gnome", "false"}});
    // The state was set to "false" by hand and no note exists, so an end that still remembered the
    // earlier "true" would show here.
    lancer(fin);
    EXPECT_EQ(lire({{"gnome", std::nullopt}}), (Etats{{"gnome", "false"}}));
}

TEST_F(RaccourcisLivresTest, UneFinLanceePendantLeDebutAttendQuIlAitFini)
{
    // A session ended right after its start: the end runs while the start is still switching the banners off.
    // The fake GNOME marks when a switch begins and takes a while over it.
    const std::string f = "f='" + (etats / "gnome").string() + "'\n";
    // The marker file is created before the pause and the value written after it, which leaves
    // about 0.3 seconds in which the start is known to be halfway through.
    Essai::ecrireScript(bin / "gsettings", "#!/bin/sh\n" + f +
                                               "case \"$1\" in\n"
                                               "get) IFS= read -r v <\"$f\" && printf '%s\\n' \"$v\" ;;\n"
                                               "set) : >'" +
                                               (etats / "bascule").string() +
                                               "'; sleep 0.3;"
                                               " printf '%s\\n' \"$4\" >\"$f\" ;;\n"
                                               "esac\n");
    std::ofstream(etats / "gnome") << "true\n";
    // Runs in its own thread because lancer() returns only when the script has exited.
    std::thread debutEnCours([&] { lancer(debut); });
    // Starting the end before the marker exists could let it run ahead of the start and test
    // nothing.
    ASSERT_TRUE(Essai::attendreHorsQt([&] { return fs::exists(etats / "bascule"); }));
    // An end that did not wait would write "true" first, and the start's delayed write would then
    // leave the banners off for good.
    lancer(fin);
    debutEnCours.join();
    EXPECT_EQ(lire({{"gnome", std::nullopt}}), (Etats{{"gnome", "true"}})) << "the end put back what was";
    EXPECT_FALSE(fs::exists(fichierNote));
    EXPECT_FALSE(fs::exists(fichierNote.parent_path() / "verrou")) << "no lock left behind";
}

TEST_F(RaccourcisLivresTest, SansBureauConnuRienNEstFait)
{
    // No fake is installed, so the script finds no desktop tool. It must still exit with 0 and
    // leave no note.
    lancer(debut);
    EXPECT_FALSE(fs::exists(fichierNote));
    lancer(fin);
    EXPECT_TRUE(fs::is_empty(etats));
}

TEST_F(RaccourcisLivresTest, PlasmaNeDerangePlusPendantUnAnPuisRetrouveSaDate)
{
    // Plasma keeps "do not disturb until" in plasmanotifyrc and hears of a change by a KConfig notification on the
    // session bus: the fakes keep the key's value in "plasma" and write down each notification in "annonces".
    const std::string f = "f='" + (etats / "plasma").string() + "'\n";
    Essai::ecrireScript(bin / "kreadconfig5",
                        "#!/bin/sh\n" + f +
                            "[ \"$*\" = '--file plasmanotifyrc --group DoNotDisturb --key Until' ] || exit 1\n"
                            "[ -e \"$f\" ] && IFS= read -r v <\"$f\" && printf '%s\\n' \"$v\"\nexit 0\n");
    // The seventh argument is either --delete, which removes the key's file, or the new value.
    // Both fakes accept only this one file, group and key.
    Essai::ecrireScript(
        bin / "kwriteconfig5",
        "#!/bin/sh\n" + f +
            "[ \"$1 $2 $3 $4 $5 $6\" = '--file plasmanotifyrc --group DoNotDisturb --key Until' ] || exit 1\n"
            "if [ \"$7\" = --delete ]; then rm -f \"$f\"; else printf '%s\\n' \"$7\" >\"$f\"; fi\n");
    // Appends and does not overwrite, so the number of notifications can be checked as well as
    // their text.
    Essai::ecrireScript(bin / "gdbus", "#!/bin/sh\nprintf '%s\\n' \"$*\" >>'" + (etats / "annonces").string() + "'\n");
    for (const char* programme : {"date"})
        for (const char* dans : {"/usr/bin", "/bin"})
            if (fs::exists(fs::path(dans) / programme) && !fs::exists(bin / programme))
                fs::create_symlink(fs::path(dans) / programme, bin / programme);
    const std::string annonce = "emit --session --object-path /plasmanotifyrc --signal "
                                "org.kde.kconfig.notify.ConfigChanged {'DoNotDisturb': [b'Until']}\n";
    const std::time_t maintenant = std::time(nullptr);
    // tm_year counts from 1900, so a value of 125 stands for 2025 and gives 2026 here.
    const int anneeProchaine = std::localtime(&maintenant)->tm_year + 1900 + 1;

    struct Cas
    {
        const char* nom;
        const char* bureau;
        std::optional<std::string> avant;
        bool coupe;
    };
    const Cas cas[] = {
        {"Plasma jamais réglé", "KDE", std::nullopt, true},
        {"Plasma déjà réglé à une date", "KDE", "2020,5,1,9,30,0", true},
        {"un autre bureau, les outils de KDE installés", "GNOME", std::nullopt, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The third case has the same KDE tools on the PATH but names another desktop: the
        // presence of the tools must not be enough to switch Plasma's setting.
        Essai::VariableTemporaire bureau("XDG_CURRENT_DESKTOP", c.bureau);
        // The tests may themselves run inside a KDE session, whose own variable must not decide
        // the case.
        Essai::VariableTemporaire session("KDE_FULL_SESSION", nullptr);
        fs::remove(etats / "plasma");
        fs::remove(etats / "annonces");
        if (c.avant) std::ofstream(etats / "plasma") << *c.avant << '\n';

        lancer(debut);
        const auto pendant = lire({{"plasma", std::nullopt}}).at("plasma");
        if (c.coupe) {
            ASSERT_TRUE(pendant);
            EXPECT_EQ(pendant->substr(0, 5), std::to_string(anneeProchaine) + ",") << *pendant;
            // Five commas separate six fields, the shape of the date in the second case,
            // "2020,5,1,9,30,0".
            EXPECT_EQ(std::count(pendant->begin(), pendant->end(), ','), 5) << *pendant;
            EXPECT_EQ(Essai::lireTexte(etats / "annonces"), annonce);
        } else {
            EXPECT_EQ(pendant, c.avant);
            EXPECT_FALSE(fs::exists(etats / "annonces"));
        }
        lancer(fin);
        // For the key that was never set, nullopt means that the end deleted it; writing an empty
        // value back would leave a file and fail.
        EXPECT_EQ(lire({{"plasma", std::nullopt}}).at("plasma"), c.avant) << "the state before, or no key at all";
        if (c.coupe) {
            // One notification from the start and one from the end, since Plasma has to hear of
            // the restoration too.
            EXPECT_EQ(Essai::lireTexte(etats / "annonces"), annonce + annonce);
        }
        EXPECT_FALSE(fs::exists(fichierNote));
    }
}
