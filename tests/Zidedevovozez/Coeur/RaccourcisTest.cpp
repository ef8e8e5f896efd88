#include "Zidedevovozez/Coeur/Raccourcis.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "commun/DossierTemporaire.hpp"
#include "support/EssaiProcessus.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <optional>

using namespace Zidedevovozez;
using Noms = std::vector<std::string>;

namespace {

/// A fake shortcuts tool: it writes its arguments, joined by "|", as one line of a journal, then does `suite`.
struct RaccourcisTest : testing::Test
{
    Essai::DossierTemporaire dossier;
    Fondation::PlanificateurManuel planificateur;
    std::filesystem::path journal = dossier / "journal";

    std::filesystem::path outil(const std::string& suite = "") const
    {
        const std::filesystem::path chemin = dossier / "outil";
        Essai::ecrireScript(chemin,
                            "#!/bin/sh\n{ IFS='|'; printf '%s\\n' \"$*\"; } >>'" + journal.string() + "'\n" + suite);
        return chemin;
    }

    /// Waits for the journal to hold `n` lines.
    Noms journalDe(std::size_t n) const
    {
        Essai::attendreHorsQt([&] { return Essai::lignes(journal).size() >= n; });
        return Essai::lignes(journal);
    }

    /// Lists through `r` and brings the names back as the main thread would get them.
    std::optional<Noms> lister(const Raccourcis& r, double delai = 10.0)
    {
        std::optional<Noms> noms;
        r.lister([&](Noms n) { noms = std::move(n); });
        // The names come only through the scheduler, never from the listing thread itself.
        EXPECT_FALSE(noms);
        for (const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(delai);
             !noms && std::chrono::steady_clock::now() < fin;)
            planificateur.attendreTour(0.05);
        return noms;
    }
};

} // namespace

TEST_F(RaccourcisTest, LancerPasseLeNomRogneCommeUnSeulArgumentSansShell)
{
    const Raccourcis r(planificateur, outil());

    // Blank names run nothing: the first line of the journal is the witness run after them.
    for (const char* blanc : {"", "   ", "\n\t ", "\u00a0\u2003"})
        r.lancer(blanc);
    r.lancer("témoin");
    ASSERT_EQ(journalDe(1), Noms{"run|témoin"});

    struct Cas
    {
        const char* nom;
        const char* ligne;
    };
    const Cas cas[] = {
        {"  Mon raccourci  ", "run|Mon raccourci"},
        {"a;b $(x) `y` > z", "run|a;b $(x) `y` > z"},
        {"\t\n Zidedevovozez début \r\n", "run|Zidedevovozez début"},
        {"nom  à  blancs", "run|nom  à  blancs"},
        {"\u00a0insécable\u00a0", "run|insécable"},
    };
    std::size_t n = 1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        r.lancer(c.nom);
        const Noms lu = journalDe(++n);
        ASSERT_EQ(lu.size(), n);
        EXPECT_EQ(lu.back(), c.ligne);
    }
    EXPECT_FALSE(std::filesystem::exists(dossier / "z")); // no shell ever saw the name
}

TEST_F(RaccourcisTest, LancerNAttendPasEtNeLaissePasDeZombie)
{
    // The tool cannot end before the test removes `retenue` (or the folder goes with the test): a `lancer` that
    // waited for it would never return on its own.
    const std::filesystem::path pid = dossier / "pid";
    const std::filesystem::path retenue = dossier / "retenue";
    std::ofstream(retenue).close();
    const Raccourcis r(planificateur, outil("echo $$ >'" + pid.string() + "'\nwhile [ -e '" + retenue.string() +
                                            "' ]; do sleep 0.01; done\n"));
    auto lancement = std::async(std::launch::async, [&] { r.lancer("fin"); });
    // Bounded only so that a faulty `lancer` fails the test instead of hanging it.
    const bool rendu = lancement.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    const pid_t enfant = Essai::pidEcrit(pid);
    const bool retenuQuandRendu = enfant > 0 && !Essai::estMort(enfant);
    std::filesystem::remove(retenue);
    lancement.wait();
    EXPECT_TRUE(rendu) << "lancer waited for the tool";
    ASSERT_GT(enfant, 0) << "the tool never ran";
    EXPECT_TRUE(retenuQuandRendu) << "the tool had ended before it was released";
    // Collected by us once it ends, so it does not linger as a zombie.
    EXPECT_TRUE(Essai::attendreHorsQt([&] { return Essai::aDisparu(enfant); }));
}

TEST_F(RaccourcisTest, UnRaccourciLanceJusteAvantLaFinDuProgrammeSExecuteQuandMeme)
{
    // "fast": the child shares this test's folder (a re-executed child would make a folder of its own).
    GTEST_FLAG_SET(death_test_style, "fast");
    // The tool is slow to write its journal: it still does once the program that started it is gone.
    const std::filesystem::path lent = dossier / "lent";
    Essai::ecrireScript(lent, "#!/bin/sh\nsleep 0.3\nprintf '%s|%s\\n' \"$1\" \"$2\" >>'" + journal.string() + "'\n");
    EXPECT_EXIT(
        {
            Raccourcis(planificateur, lent).lancer("Zidedevovozez fin");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(journalDe(1), Noms{"run|Zidedevovozez fin"});
}

TEST_F(RaccourcisTest, ListerDonneLesLignesNonVidesDeLOutil)
{
    const Raccourcis r(planificateur, outil("printf 'Zidedevovozez début\\n\\nZidedevovozez fin\\n  blanc  \\n'\n"));
    EXPECT_EQ(lister(r), (Noms{"Zidedevovozez début", "Zidedevovozez fin", "  blanc  "}));
    EXPECT_EQ(Essai::lignes(journal), Noms{"list"});

    // A long list cannot fill the pipe and block the tool: it is read while the tool writes.
    const Raccourcis long_(planificateur,
                           outil("i=0; while [ $i -lt 20000 ]; do echo \"raccourci $i\"; i=$((i+1)); done\n"));
    const std::optional<Noms> beaucoup = lister(long_);
    ASSERT_TRUE(beaucoup);
    ASSERT_EQ(beaucoup->size(), 20000u);
    EXPECT_EQ(beaucoup->back(), "raccourci 19999");
}

TEST_F(RaccourcisTest, DecouperLaSortie)
{
    struct Cas
    {
        std::string sortie;
        Noms noms;
    };
    const Cas cas[] = {
        {"a\n\nb\n", {"a", "b"}},
        {"\xff\n", {"\uFFFD"}},
        {"x\r\n", {"x\r"}},
        {"", {}},
        {"\n\n\n", {}},
        {"  espacé  \nsans fin de ligne", {"  espacé  ", "sans fin de ligne"}},
        {"caf\xc3\n\xc3\xa9t\xc3\xa9", {"caf\uFFFD", "été"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.sortie));
        EXPECT_EQ(Raccourcis::decouper(c.sortie), c.noms);
    }
}

TEST_F(RaccourcisTest, UnOutilAbsentNeFaitRienEtNeListeRien)
{
    const Raccourcis r(planificateur, dossier / "absent");
    r.lancer("Zidedevovozez début");
    EXPECT_EQ(lister(r), Noms{});

    // Not executable: the same.
    std::ofstream(dossier / "texte") << "#!/bin/sh\necho a\n";
    const Raccourcis texte(planificateur, dossier / "texte");
    texte.lancer("x");
    EXPECT_EQ(lister(texte), Noms{});
}

TEST_F(RaccourcisTest, UnOutilQuiNeFinitPasEstArreteAvecCeQuIlAEcrit)
{
    const std::filesystem::path pid = dossier / "pid";
    // It writes one name, then waits on a child of its own that holds the pipe open too.
    const Raccourcis r(planificateur, outil("echo premier\nsleep 1000 &\necho $! >'" + pid.string() + "'\nwait\n"),
                       0.3);
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(lister(r), Noms{"premier"});
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(4));
    const pid_t dormeur = Essai::pidEcrit(pid);
    ASSERT_GT(dormeur, 0);
    EXPECT_TRUE(Essai::attendreHorsQt([&] { return Essai::estMort(dormeur); }));
}
