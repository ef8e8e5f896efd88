// The launch sequence and the answer to a later launch, with recorders for the companion, the session panel and
// the updater, on the test's scheduler.

#include "Zidedevovozez/VevedavevuzirAde/Lancement.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"
#include "commun/TempsManuel.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zidedevovozez;

namespace {

/// A session panel that notes its openings and can be made visible by the test.
class PanneauSeanceEnregistreur final : public PanneauSeance
{
public:
    bool visible() const override { return visible_; }
    void ouvrir() override
    {
        // Counts calls, not changes of state, so opening a panel that is already visible still
        // shows up in the count.
        ++ouvertures;
        visible_ = true;
    }
    void fermer() override { visible_ = false; }
    void fermer(Suite puis) override
    {
        visible_ = false;
        // The continuation runs inside the call, after the panel is marked hidden, so it already
        // sees visible() false. An empty one is skipped.
        if (puis) puis();
    }

    bool visible_ = false;
    int ouvertures = 0;
};

// One launch to play: the fields down to panneauDejaOuvert set the scene, the last three hold what
// must come of it. The defaults let a row name only what departs from a plain window launch with
// nothing expected.
struct Situation
{
    std::string nom;
    std::vector<std::string> arguments;
    bool encoche = false;
    bool mascotteToujours = false;
    bool seanceRestauree = false;
    /// Changes 0.5 s after the launch, before the panel's delay ends.
    bool seanceCommenceeEntreTemps = false;
    bool panneauDejaOuvert = false;

    bool misesAJour = false;
    bool compagnon = false;
    int ouverturesPanneau = 0;
};

// Read together, the rows say that the panel opens by itself only beside the notch, with no
// session, no panel already visible and no trial option. The companion shows in each notch row,
// but in window mode only for a session or the mascot setting. In the last row "essai" is a plain
// value without the "--essai-" start, so the launch stays ordinary.
const Situation situations[] = {
    {.nom = "fenêtre", .arguments = {}, .misesAJour = true},
    {.nom = "fenêtre, mascotte toujours là",
     .arguments = {},
     .mascotteToujours = true,
     .misesAJour = true,
     .compagnon = true},
    {.nom = "fenêtre, séance restaurée",
     .arguments = {},
     .seanceRestauree = true,
     .misesAJour = true,
     .compagnon = true},
    {.nom = "encoche", .arguments = {}, .encoche = true, .misesAJour = true, .compagnon = true, .ouverturesPanneau = 1},
    {.nom = "encoche, séance restaurée",
     .arguments = {},
     .encoche = true,
     .seanceRestauree = true,
     .misesAJour = true,
     .compagnon = true},
    {.nom = "encoche, séance commencée avant 0,7 s",
     .arguments = {},
     .encoche = true,
     .seanceCommenceeEntreTemps = true,
     .misesAJour = true,
     .compagnon = true},
    {.nom = "encoche, panneau déjà ouvert",
     .arguments = {},
     .encoche = true,
     .panneauDejaOuvert = true,
     .misesAJour = true,
     .compagnon = true},
    {.nom = "encoche, option d'essai", .arguments = {"--essai-onglets"}, .encoche = true, .compagnon = true},
    {.nom = "fenêtre, option d'essai avec valeur", .arguments = {"--essai-direct", "30"}},
    {.nom = "encoche, argument qui n'est pas un essai",
     .arguments = {"--carnet", "essai"},
     .encoche = true,
     .misesAJour = true,
     .compagnon = true,
     .ouverturesPanneau = 1},
};

} // namespace

TEST(LancementTest, LaSequenceSelonLeModeLaSeanceEtLesOptions)
{
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.nom);
        Essai::TempsManuel temps;
        Essai::CompagnonEnregistreur compagnon(temps.planificateur);
        PanneauSeanceEnregistreur panneau;
        // Set directly rather than through ouvrir(), so the count stays at 0 and a needless
        // opening would be seen.
        panneau.visible_ = s.panneauDejaOuvert;
        // The callbacks below capture this by reference: changing it after lancer() changes what a
        // later question about the session gets as its answer.
        bool enSeance = s.seanceRestauree;
        int misesAJour = 0;
        std::vector<std::string> ordre;
        Lancement::Parties parties{s.arguments,
                                   [&] { return s.encoche; },
                                   [&] { return enSeance; },
                                   [&] { return s.mascotteToujours; },
                                   [&] {
                                       ++misesAJour;
                                       ordre.push_back("mises à jour");
                                   },
                                   [&] { ordre.push_back("raccourci"); },
                                   compagnon,
                                   panneau};
        Lancement::lancer(temps.planificateur, parties);
        // Checked before the time moves, so the updater and the companion must have been dealt
        // with inside lancer() itself.
        EXPECT_EQ(misesAJour, s.misesAJour ? 1 : 0);
        EXPECT_EQ(compagnon.nombre("montrer"), s.compagnon ? 1 : 0);
        // back() on an empty vector is undefined, so the test stops here if nothing was noted.
        ASSERT_FALSE(ordre.empty());
        EXPECT_EQ(ordre.back(), "raccourci") << "the hot key in every case, after the updater";

        temps.avancer(0.5);
        if (s.seanceCommenceeEntreTemps) enSeance = true;
        // 0.5 + 0.19 = 0.69 s, just short of the delay; the 0.01 s that follows reaches 0.70 s. A
        // session begun at 0.5 s must therefore be noticed when the delay ends, not when it is
        // set.
        temps.avancer(0.19);
        EXPECT_EQ(panneau.ouvertures, 0) << "not before 0.7 s";
        temps.avancer(0.01);
        EXPECT_EQ(panneau.ouvertures, s.ouverturesPanneau);
        temps.avancer(10);
        EXPECT_EQ(panneau.ouvertures, s.ouverturesPanneau) << "once at most";
    }
}

TEST(LancementTest, LaReouvertureSelonLeModeEtLePanneau)
{
    struct Cas
    {
        bool encoche;
        bool panneauVisible;
        Lancement::Reouverture attendue;
    };
    // The four combinations of the two flags. The panel's visibility counts only beside the notch;
    // in window mode the answer is the window either way.
    const Cas cas[] = {
        {false, false, Lancement::Reouverture::montrerFenetre},
        {false, true, Lancement::Reouverture::montrerFenetre},
        {true, false, Lancement::Reouverture::ouvrirPanneauSeance},
        {true, true, Lancement::Reouverture::rien},
    };
    for (const Cas& c : cas) {
        // Names the failing row, since each row is checked by the same line.
        SCOPED_TRACE(testing::Message() << "encoche " << c.encoche << ", panneau visible " << c.panneauVisible);
        EXPECT_EQ(Lancement::reouverture(c.encoche, c.panneauVisible), c.attendue);
    }
}
