// The notebook's rules with a recorded window, a recorded session panel and the window in front played by the
// test, on the test's time.

#include "Zidedevovozez/Carnet/Carnet.hpp"

#include "commun/TempsManuel.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace Zidedevovozez;

namespace {

/// The notebook's window: notes what it is asked, keeps the field's two actions so the test can type.
class VueEnregistreuse final : public VueCarnet
{
public:
    void ouvrir(Valider v, std::function<void()> a) override
    {
        ++ouvertures;
        valider = std::move(v);
        annuler = std::move(a);
        visible_ = true;
    }
    void cacher() override { visible_ = false; }
    bool visible() const override { return visible_; }
    void reprendreClavier() override { ++reprises; }

    /// The desktop takes the keyboard away.
    void perdreClavier()
    {
        // The check is needed because an empty std::function throws when called, and a destroyed
        // notebook leaves this callback empty.
        if (quandPerdClavier) quandPerdClavier();
    }

    Valider valider;
    std::function<void()> annuler;
    bool visible_ = false;
    int ouvertures = 0;
    int reprises = 0;
};

/// The session panel: closing it takes `dureeFermeture` seconds on the test's scheduler.
class PanneauSeanceFactice final : public PanneauSeance
{
public:
    explicit PanneauSeanceFactice(Fondation::Planificateur& planificateur) : planificateur_(planificateur) {}
    bool visible() const override { return visible_; }
    void ouvrir() override { visible_ = true; }
    void fermer() override { fermer(nullptr); }
    // Two-step closing: the call is counted at once, but `visible()` keeps its old answer until
    // the scheduler has advanced by `dureeFermeture`. A null `puis` is accepted, which is how the
    // plain `fermer()` comes through here.
    void fermer(Suite puis) override
    {
        ++fermetures;
        planificateur_.apres(dureeFermeture, [this, puis] {
            // Set before `puis` runs, so that the continuation sees the panel as it ends up:
            // hidden, or visible again when `rouvertALaFermeture` is set.
            visible_ = rouvertALaFermeture;
            if (puis) puis();
        });
    }

    bool visible_ = false;
    bool rouvertALaFermeture = false;
    double dureeFermeture = 0.3;
    int fermetures = 0;

private:
    Fondation::Planificateur& planificateur_;
};

// Activating a window is only noted and leaves `devant` as it was; a test that wants another
// window in front sets it itself, or empties it for none.
class PremierPlanFactice final : public PremierPlan
{
public:
    std::optional<Fenetre> fenetreDevant() override { return devant; }
    void activer(Fenetre fenetre) override { activees.push_back(fenetre); }

    std::optional<Fenetre> devant = 0x2a00007;
    std::vector<Fenetre> activees;
};

struct CarnetTest : testing::Test
{
    // Built at the first call, so a test can set the panel or the session beforehand. After
    // `carnet_.reset()`, another call would build a new notebook: tests of a destroyed one go
    // through the view instead.
    Carnet& carnet()
    {
        if (!carnet_)
            carnet_.emplace(
                Carnet::Parties{[this] { return enSeance; }, [this](const std::string& t) { notes.push_back(t); }},
                panneau, vue, &premierPlan, temps.planificateur, *temps.horloge);
        return *carnet_;
    }

    // Declared first: the panel takes its scheduler in its own initializer.
    Essai::TempsManuel temps;
    VueEnregistreuse vue;
    PanneauSeanceFactice panneau{temps.planificateur};
    PremierPlanFactice premierPlan;
    // Read through the lambda each time the notebook asks, so a change counts even after it is
    // built.
    bool enSeance = true;
    std::vector<std::string> notes;
    // Declared last, hence destroyed first: its end still clears the view's `quandPerdClavier`, so
    // the view must outlive it.
    std::optional<Carnet> carnet_;
};

} // namespace

TEST_F(CarnetTest, SansSeanceRienNeSOuvre)
{
    enSeance = false;
    EXPECT_FALSE(carnet().ouvrir()) << "the caller is told, to say why";
    // Leaves time for an opening that would have been put off rather than refused.
    temps.avancer(1);
    EXPECT_EQ(vue.ouvertures, 0);
    EXPECT_FALSE(carnet().avant());
    enSeance = true;
    EXPECT_TRUE(carnet().ouvrir());
    EXPECT_TRUE(carnet().ouvert());
}

TEST_F(CarnetTest, EntreeRangeLeTexteTelQuelEtRendLeClavierALaFenetreDeDevant)
{
    carnet().ouvrir();
    ASSERT_TRUE(carnet().ouvert());
    EXPECT_EQ(carnet().avant(), premierPlan.devant);
    EXPECT_EQ(carnet().ouvertLe(), temps.maintenant());
    vue.valider("  idée  ");
    EXPECT_EQ(notes, std::vector<std::string>{"  idée  "}) << "untrimmed: the engine trims";
    EXPECT_FALSE(carnet().ouvert());
    EXPECT_EQ(premierPlan.activees, std::vector<PremierPlan::Fenetre>{0x2a00007});
    EXPECT_FALSE(carnet().avant());
}

TEST_F(CarnetTest, EchapNeRangeRienEtRendLeClavier)
{
    carnet().ouvrir();
    vue.annuler();
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(carnet().ouvert());
    EXPECT_EQ(premierPlan.activees.size(), 1u);
}

TEST_F(CarnetTest, UneFermetureDuCarnetCacheNeChangeRien)
{
    carnet().ouvrir();
    vue.valider("a");
    // Storing the thought has just given the keyboard back; without this the next check would see
    // that activation.
    premierPlan.activees.clear();
    carnet().fermer(true);
    EXPECT_TRUE(premierPlan.activees.empty());
    // Hidden from outside: `avant` is kept as it stood.
    carnet().ouvrir();
    // Set directly, without going through the notebook, which must then go by what the view says.
    vue.visible_ = false;
    carnet().fermer(true);
    EXPECT_TRUE(premierPlan.activees.empty());
    EXPECT_EQ(carnet().avant(), premierPlan.devant);
}

TEST_F(CarnetTest, LaPerteDuClavierAvantOuApresUneDemiSeconde)
{
    struct Cas
    {
        double apres;
        bool resteOuvert;
    };
    // The limit itself counts as late: a loss at 0.49 s is taken back and the notebook stays, one
    // at exactly 0.5 s closes it.
    for (const Cas c : {Cas{0.3, true}, Cas{0.49, true}, Cas{0.5, false}, Cas{0.6, false}}) {
        SCOPED_TRACE(testing::Message() << "perte à " << c.apres << " s");
        vue.reprises = 0;
        premierPlan.activees.clear();
        carnet().ouvrir();
        // Taken after the opening, so only what the loss adds is counted.
        const int reprisesALOuverture = vue.reprises;
        temps.avancer(c.apres);
        vue.perdreClavier();
        EXPECT_EQ(vue.reprises, reprisesALOuverture) << "taken back at the next turn, never inside the call";
        // Runs what waits for the next turn without moving the time, so the delay since the
        // opening stays `c.apres`.
        temps.avancer(0);
        EXPECT_EQ(carnet().ouvert(), c.resteOuvert);
        EXPECT_EQ(vue.reprises, reprisesALOuverture + (c.resteOuvert ? 1 : 0));
        EXPECT_TRUE(premierPlan.activees.empty()) << "no keyboard given back on a loss";
        EXPECT_TRUE(notes.empty());
        // Closes the cases that stayed open, so each one starts from a closed notebook; false
        // gives no keyboard back.
        carnet().fermer(false);
    }
}

TEST_F(CarnetTest, LePanneauDeSeanceOuvertSeFermeDAbordPuisLeCarnetSOuvre)
{
    panneau.visible_ = true;
    carnet().ouvrir();
    EXPECT_EQ(panneau.fermetures, 1);
    EXPECT_EQ(vue.ouvertures, 0) << "never over the session panel";
    // Exactly the panel's closing time: its continuation opens the notebook within this same
    // advance.
    temps.avancer(0.3);
    EXPECT_EQ(vue.ouvertures, 1);
    EXPECT_FALSE(panneau.visible());
}

TEST_F(CarnetTest, UnPanneauRouvertPendantSaFermetureGardeLeCarnetFermeSansBoucler)
{
    panneau.visible_ = true;
    panneau.rouvertALaFermeture = true;
    carnet().ouvrir();
    // The closing ends at 0.3 s with the panel visible again; the remaining time would fit many
    // more closings if the notebook kept retrying.
    temps.avancer(5);
    EXPECT_EQ(panneau.fermetures, 1) << "one retry at most";
    EXPECT_EQ(vue.ouvertures, 0);
}

TEST_F(CarnetTest, UnCarnetDetruitPendantLaFermetureDuPanneauNOuvreRien)
{
    panneau.visible_ = true;
    carnet().ouvrir();
    // The panel's closing is still scheduled and will call its continuation at 0.3 s, when the
    // notebook no longer exists.
    carnet_.reset();
    temps.avancer(1);
    EXPECT_EQ(vue.ouvertures, 0);
    EXPECT_FALSE(vue.quandPerdClavier) << "the window no longer calls a notebook that is gone";
}

TEST_F(CarnetTest, LaPenseeVaALaSeanceMemeQuandLeCarnetNExistePlus)
{
    carnet().ouvrir();
    // A copy, so the call below does not depend on what the view keeps. It must reach the
    // session's function without touching the notebook.
    auto valider = vue.valider;
    carnet_.reset();
    valider("après");
    EXPECT_EQ(notes, std::vector<std::string>{"après"});
}

TEST_F(CarnetTest, RouvrirRefaitLeChampEtRelitLaFenetreDeDevant)
{
    carnet().ouvrir();
    premierPlan.devant = 0x3c00001;
    // Moves the time while the notebook is still open, so the second opening's time can be told
    // from the first's.
    temps.avancer(2);
    carnet().ouvrir();
    EXPECT_EQ(vue.ouvertures, 2);
    EXPECT_EQ(carnet().avant(), premierPlan.devant);
    EXPECT_EQ(carnet().ouvertLe(), temps.maintenant());
}

TEST(CarnetCadreTest, CentreQuatrePointsSousLeHautDuCadreVisibleEtTailleEntiereSansEcran)
{
    // A 1280 x 1024 screen whose bar takes nothing: the window's top-left corner is (352, 4) in Qt's terms.
    const Fondation::Rectangle cadre = Carnet::cadre(Fondation::Rectangle{0, 0, 1280, 1024}, {});
    // The origin is at the bottom left, y upwards: x = (1280 - 576) / 2 = 352 and y = 1024 - 4 -
    // 72 = 948. The next case adds the screen's own origin: 1512 + 672 = 2184 and -98 + 1048 - 4 -
    // 72 = 874.
    EXPECT_EQ(cadre, (Fondation::Rectangle{352, 948, 576, 72}));
    // Under a 32-point bar on a screen right of the first.
    EXPECT_EQ(Carnet::cadre(Fondation::Rectangle{1512, -98, 1920, 1048}, {}),
              (Fondation::Rectangle{2184, 874, 576, 72}));
    // Without a screen, where it stood, at its full size (never an empty first frame).
    EXPECT_EQ(Carnet::cadre(std::nullopt, {}), (Fondation::Rectangle{0, 0, 576, 72}));
    // Only the origin of the former frame is kept; its 10 x 10 size is replaced.
    EXPECT_EQ(Carnet::cadre(std::nullopt, {40, 50, 10, 10}), (Fondation::Rectangle{40, 50, 576, 72}));
}
