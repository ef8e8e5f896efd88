#include "Zidedevovozez/Verification/FilmsMascotte.hpp"

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/PlanificateurManuel.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"
#include "Zidedevovozez/Verification/ImpulsionDatee.hpp"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <regex>
#include <sstream>

using namespace Zidedevovozez;
using namespace Zidedevovozez::Verification;

// -- The life film's script ----------------------------------------------------------------------------------------

TEST(ScriptVie, EvenementsAuxImagesAttendues)
{
    ScriptVie script;
    std::vector<std::pair<int, EvenementVie>> vus;
    for (int k = 0; k < ScriptVie::images; ++k)
        for (const EvenementVie e : script.aDeclencher(ScriptVie::temps(k)))
            vus.emplace_back(k, e);
    // Each fires once, in the first frame at or after its time (30 frames per second).
    const std::vector<std::pair<int, EvenementVie>> attendus{{45, EvenementVie::endormir},
                                                             {180, EvenementVie::entrouvrirOeil},
                                                             {270, EvenementVie::redresser},
                                                             {420, EvenementVie::reveillerFort},
                                                             {510, EvenementVie::respirer}};
    EXPECT_EQ(vus, attendus);
}

TEST(ScriptVie, UnSautDeTempsDeclencheTousLesEvenementsEnRetardDansLOrdre)
{
    ScriptVie script;
    EXPECT_TRUE(script.aDeclencher(1.49).empty());
    const std::vector<EvenementVie> tous{EvenementVie::endormir, EvenementVie::entrouvrirOeil, EvenementVie::redresser,
                                         EvenementVie::reveillerFort};
    EXPECT_EQ(script.aDeclencher(16.99), tous);
    EXPECT_EQ(script.aDeclencher(17), std::vector{EvenementVie::respirer});
    EXPECT_TRUE(script.aDeclencher(100).empty());
}

TEST(ScriptVie, RampeDAffaissement)
{
    struct Cas
    {
        int image;
        std::optional<double> attendu;
    };
    const Cas cas[] = {
        {0, std::nullopt},   {45, std::nullopt},             // 1.5 s: the mascot falls asleep, the ramp starts after
        {46, 1.0 / 30 / 10}, {150, 0.35},        {345, 1.0}, // 11.5 s: the ramp is full
        {400, 1.0},          {419, 1.0},         {420, std::nullopt}, // 14 s: no longer written
        {779, std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.image);
        const auto a = ScriptVie::affaissement(ScriptVie::temps(c.image));
        ASSERT_EQ(a.has_value(), c.attendu.has_value());
        if (a) {
            EXPECT_NEAR(*a, *c.attendu, 1e-12);
        }
    }
}

// -- The swing's spring ----------------------------------------------------------------------------------------

TEST(Ressort, OscillationAmortieDUnRessortDeDeuxHertz)
{
    // The continuous spring from x = -55 at rest crosses 0 first when ω_d·t = π − atan(ω_d / (ζω)),
    // ω = 4π, ζ = 0.55: about 0.205 s. The step of 1/60 s shifts it by a step at most.
    const double omega = 4 * std::numbers::pi, zeta = 0.55;
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    const double passage = (std::numbers::pi - std::atan(omegaD / (zeta * omega))) / omegaD;
    Ressort r;
    int pas = 0;
    while (r.x < 0 && pas < 100) {
        r.avancer();
        ++pas;
    }
    EXPECT_NEAR(pas * Ressort::pas, passage, Ressort::pas * 1.5);
    // Two seconds later the swing has died out: e^(−ζω·2) of 55 is far below a unit.
    for (int i = 0; i < 120; ++i)
        r.avancer();
    EXPECT_LT(std::abs(r.x), 0.05);
    EXPECT_LT(std::abs(r.v), 0.5);
}

TEST(Ressort, AccelerationDuPasRenvoyee)
{
    Ressort r;
    const double v0 = r.v;
    const double a = r.avancer();
    EXPECT_DOUBLE_EQ(a, (r.v - v0) / Ressort::pas);
    // From rest at −55 the spring pulls toward 0 with k·55.
    EXPECT_NEAR(a, Ressort::raideur * 55, 1e-9);
}

// -- The mascot ------------------------------------------------------------------------------------------------

namespace {

struct MascotteEssai
{
    Fondation::PlanificateurManuel planificateur;
    std::shared_ptr<Fondation::HorlogeReglable> horloge = std::make_shared<Fondation::HorlogeReglable>(origine + 42);
    Mascotte mascotte{planificateur, horloge};
};

/// Counts the turns posted to it; never runs them, as no event loop turns during a frame.
struct PlanificateurCompteur : Fondation::Planificateur
{
    int tours = 0;
    Fondation::Tache apres(double, std::function<void()>) override { return Fondation::Tache::nouvelle(); }
    void prochainTour(std::function<void()>) override { ++tours; }
    ~PlanificateurCompteur() override { finirVie(); }
};

} // namespace

TEST(MarquerAuDernierTic, DateeParLHorlogeDeLaMascotte)
{
    for (const auto champ : {ChampImpulsion::redressement, ChampImpulsion::respiration}) {
        MascotteEssai e;
        auto lire = [&] {
            return champ == ChampImpulsion::redressement ? e.mascotte.redressement : e.mascotte.respiration;
        };
        // Never stepped: the mascot's clock.
        marquerAuDernierTic(e.mascotte, champ);
        EXPECT_EQ(lire(), origine + 42);
        // Stepped on simulated time: the last step, not the clock.
        e.mascotte.avancer(origine + 3.5, false);
        marquerAuDernierTic(e.mascotte, champ);
        EXPECT_EQ(lire(), origine + 3.5);
    }
}

TEST(Banc, UneSeuleDemandeDeCadenceEnAttenteSansBoucle)
{
    // A sleeping mascot changes its rate many times over 12 s; with no event loop, at most one turn waits.
    PlanificateurCompteur planificateur;
    Mascotte m(planificateur, std::make_shared<Fondation::HorlogeReglable>(origine));
    m.endormir();
    m.avancement = 0.5;
    for (int k = 0; k < 720; ++k)
        m.avancer(origine + k / 60.0, false);
    EXPECT_LE(planificateur.tours, 1);
}

TEST(Banc, DeuxLignesFiniesEveilleeDAbord)
{
    std::ostringstream sortie;
    banc(sortie);
    const std::regex ligne(R"(^(éveillée|endormie) : (\d+\.\d) ms de calcul par seconde de vie$)");
    std::istringstream lignes(sortie.str());
    std::vector<std::string> noms;
    for (std::string l; std::getline(lignes, l);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, ligne)) << l;
        noms.push_back(m[1]);
        EXPECT_TRUE(std::isfinite(std::stod(m[2])));
    }
    EXPECT_EQ(noms, (std::vector<std::string>{"éveillée", "endormie"}));
}

TEST(FilmBalancement, LigneDuCentreFinal)
{
    // The mean of the 56 points' x, with one decimal.
    struct Cas
    {
        double gauche, droite;
        const char* attendu;
    };
    const Cas cas[] = {{-3.26, -3.26, "-3.3"}, {0, 0, "0.0"}, {-10, 30, "10.0"}, {100, -100.6, "-0.3"}};
    for (const Cas& c : cas) {
        MascotteEssai e;
        for (std::size_t i = 0; i < Membrane::nombrePoints; ++i)
            e.mascotte.membrane.p[i].x = i < Membrane::nombrePoints / 2 ? c.gauche : c.droite;
        EXPECT_EQ(ligneCentreFinal(e.mascotte),
                  std::string("centre final de la mascotte : x = ") + c.attendu + " unités (0 = au milieu)");
    }
}

TEST(FilmBalancement, ImageDUneBandeNoireAvecLaMascotteDecalee)
{
    MascotteEssai e;
    e.mascotte.avancer(origine, false);
    for (const double x : {-20.0, 0.0, 30.0}) {
        SCOPED_TRACE(x);
        const QImage image = imageBalancement(e.mascotte, x).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(520, 128));
        // Black where the mascot is not; the mascot's frame starts at 2x + 40 points, 72 wide.
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
        const int milieu = static_cast<int>((2 * x + 40 + 36) * 2);
        EXPECT_NE(image.pixelColor(milieu, 64), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(milieu + 100, 64), QColor(Qt::black)); // 50 points right: outside the frame
    }
}
