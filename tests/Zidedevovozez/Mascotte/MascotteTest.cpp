#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include "support/MascotteEssai.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace MascotteEssai;
using Fondation::Instant;

namespace {

constexpr double pasUnNombre = std::numeric_limits<double>::quiet_NaN();
constexpr double infini = std::numeric_limits<double>::infinity();

/// Everything a tick may change, but `dernierTic` and the frame rate.
struct Photo
{
    Membrane::Anneau p, v;
    double affaissement, fermete, viscosite, etirement;
    double avancement;
    bool endormie;
    Instant debutSommeil;
    double ouvertureGauche, ouvertureDroite;
    V2 regard, yeux, vitesseYeux;
    Instant prochainClignement, finClignement;
    std::optional<Mascotte::OeilEntrouvert> oeilEntrouvert;
    std::optional<Instant> redressement;
    std::optional<Mascotte::Reveil> reveil;
    std::optional<Instant> respiration;
    bool sautillement;
    Instant prochainSautillement;

    explicit Photo(const Mascotte& m)
        : p(m.membrane.p), v(m.membrane.v), affaissement(m.membrane.affaissement), fermete(m.membrane.fermete),
          viscosite(m.membrane.viscosite), etirement(m.membrane.etirement), avancement(m.avancement),
          endormie(m.endormie), debutSommeil(m.debutSommeil), ouvertureGauche(m.ouvertureGauche),
          ouvertureDroite(m.ouvertureDroite), regard(m.regard), yeux(m.yeux), vitesseYeux(m.vitesseYeux),
          prochainClignement(m.prochainClignement), finClignement(m.finClignement), oeilEntrouvert(m.oeilEntrouvert),
          redressement(m.redressement), reveil(m.reveil), respiration(m.respiration), sautillement(m.sautillement),
          prochainSautillement(m.prochainSautillement)
    {}
    friend bool operator==(const Photo&, const Photo&) = default;
};

/// The body, the eyes and the material of two mascots agree within `tolerance`.
void memesMouvements(const Mascotte& a, const Mascotte& b, double tolerance)
{
    for (std::size_t i = 0; i < Membrane::nombrePoints; ++i) {
        ASSERT_NEAR(a.membrane.p[i].x, b.membrane.p[i].x, tolerance) << i;
        ASSERT_NEAR(a.membrane.p[i].y, b.membrane.p[i].y, tolerance) << i;
        ASSERT_NEAR(a.membrane.v[i].x, b.membrane.v[i].x, tolerance) << i;
        ASSERT_NEAR(a.membrane.v[i].y, b.membrane.v[i].y, tolerance) << i;
    }
    EXPECT_NEAR(a.membrane.viscosite, b.membrane.viscosite, tolerance);
    EXPECT_NEAR(a.membrane.fermete, b.membrane.fermete, tolerance);
    EXPECT_NEAR(a.membrane.affaissement, b.membrane.affaissement, tolerance);
    EXPECT_NEAR(a.yeux.x, b.yeux.x, tolerance);
    EXPECT_NEAR(a.yeux.y, b.yeux.y, tolerance);
    EXPECT_NEAR(a.vitesseYeux.y, b.vitesseYeux.y, tolerance);
    EXPECT_NEAR(a.ouvertureGauche, b.ouvertureGauche, tolerance);
    EXPECT_NEAR(a.ouvertureDroite, b.ouvertureDroite, tolerance);
    EXPECT_NEAR(a.regard.x, b.regard.x, tolerance);
}

} // namespace

// -- Start and moods --------------------------------------------------------------------------------------------

TEST(Mascotte, ValeursInitiales)
{
    Banc b;
    const Mascotte& m = b.mascotte;
    EXPECT_EQ(m.cadence(), 60);
    EXPECT_EQ(m.membrane.p, Membrane(0).p);
    EXPECT_EQ(m.avancement, 0);
    EXPECT_FALSE(m.endormie);
    EXPECT_FALSE(m.discrete);
    EXPECT_EQ(m.ouvertureGauche, 1);
    EXPECT_EQ(m.ouvertureDroite, 1);
    EXPECT_EQ(m.regard, (V2{0, 0}));
    EXPECT_EQ(m.yeux, (V2{0, -100}));
    EXPECT_EQ(m.vitesseYeux, (V2{0, 0}));
    // "Never" lies before and after every date the application meets.
    EXPECT_LT(m.debutSommeil, Instant{-1e10});
    EXPECT_EQ(m.prochainClignement, m.debutSommeil);
    EXPECT_EQ(m.finClignement, m.debutSommeil);
    EXPECT_GT(m.prochainSautillement, Instant{1e10});
    EXPECT_FALSE(m.oeilEntrouvert || m.redressement || m.reveil || m.respiration || m.dernierTic || m.curseur);
    EXPECT_FALSE(m.sautillement);
}

TEST(Mascotte, HumeursDateesParLHorlogeDeLaMascotte)
{
    Banc b;
    Mascotte& m = b.mascotte;
    // Before the first frame the mascot's clock is the injected one.
    b.horloge->regler(t0 + 5);
    m.avancement = 0.7;
    m.reveiller(true);
    EXPECT_EQ(m.reveil, (Mascotte::Reveil{t0 + 5, 520, false}));
    EXPECT_EQ(m.avancement, 0);
    EXPECT_EQ(m.ouvertureGauche, 1.2);
    EXPECT_EQ(m.ouvertureDroite, 1.2);

    // After it, the frames' own timeline, whatever the clock says.
    b.tic(100);
    b.horloge->regler(t0 + 9999);
    m.reveiller(false);
    EXPECT_EQ(m.reveil, (Mascotte::Reveil{t0 + 100, 260, false}));
    m.sautillement = true;
    m.endormir();
    EXPECT_TRUE(m.endormie);
    EXPECT_EQ(m.debutSommeil, t0 + 100);
    EXPECT_FALSE(m.reveil);
    EXPECT_FALSE(m.sautillement);
    b.tic(101);
    m.endormir(); // already asleep: the first instant stays
    EXPECT_EQ(m.debutSommeil, t0 + 100);
    m.entrouvrirOeil(false);
    EXPECT_EQ(m.oeilEntrouvert, (Mascotte::OeilEntrouvert{t0 + 101 + 2.6, false}));
    m.redresser();
    EXPECT_EQ(m.redressement, t0 + 101);

    // A fresh start: the body high above, awake, eyes open; the rest kept.
    m.avancement = 0.4;
    m.reveiller(true);
    m.reinitialiser();
    EXPECT_EQ(m.membrane.p, Membrane(260).p);
    EXPECT_EQ(m.yeux, (V2{0, -360}));
    EXPECT_FALSE(m.endormie);
    EXPECT_FALSE(m.reveil);
    EXPECT_EQ(m.ouvertureGauche, 1);
    EXPECT_EQ(m.ouvertureDroite, 1);
    EXPECT_TRUE(m.oeilEntrouvert);
    EXPECT_TRUE(m.redressement);
}

// -- Time step ----------------------------------------------------------------------------------------------------

TEST(Mascotte, PasDeTemps)
{
    // The first tick advances 1/60 s whatever its date: like a tick 1/60 s after a previous one.
    {
        SCOPED_TRACE("premier tic");
        Banc premier;
        Banc suivant;
        const Instant date{1000}; // small enough for 1/60 to be exact within 1e-13
        suivant.mascotte.dernierTic = date - 1.0 / 60;
        premier.mascotte.avancer(date, false);
        suivant.mascotte.avancer(date, false);
        memesMouvements(premier.mascotte, suivant.mascotte, 1e-9);
        Banc ailleurs;
        ailleurs.mascotte.avancer(Instant{5e9}, false);
        memesMouvements(premier.mascotte, ailleurs.mascotte, 0);
    }

    // Ticks that must change nothing but `dernierTic`.
    struct Cas
    {
        const char* nom;
        double date; // seconds after t0, or not a number
    };
    const Cas cas[] = {
        {"même date", 2.0}, {"date antérieure", 1.5},    {"bien avant", -3600}, {"pas un nombre", pasUnNombre},
        {"infini", infini}, {"moins l'infini", -infini},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        b.mascotte.reveiller(true);
        b.tics(0, 2.0 + 1.0 / 120); // last tick at 2 s
        const Photo avant(b.mascotte);
        b.tic(c.date);
        EXPECT_EQ(Photo(b.mascotte), avant);
        ASSERT_TRUE(b.mascotte.dernierTic);
        if (std::isnan(c.date))
            EXPECT_TRUE(std::isnan(b.mascotte.dernierTic->secondes));
        else
            EXPECT_EQ(*b.mascotte.dernierTic, t0 + c.date);
        // The next real frame goes on from the date it was given.
        b.tic(2.0 + 1.0 / 60);
        EXPECT_NE(Photo(b.mascotte).p, avant.p);
    }

    // A gap of 10 s counts as 0.25 s. Discreet eyes keep the openings' target at 0, so that the blink the long
    // gap starts changes nothing visible.
    {
        SCOPED_TRACE("10 s d'écart");
        Banc loin;
        Banc pres;
        for (Banc* b : {&loin, &pres}) {
            b->mascotte.discrete = true;
            b->mascotte.reinitialiser();
            b->tics(0, 0.5);
        }
        loin.tic(0.5 - 1.0 / 60 + 10);
        pres.tic(0.5 - 1.0 / 60 + 0.25);
        memesMouvements(loin.mascotte, pres.mascotte, 1e-6);
    }
}

// -- Wake-up --------------------------------------------------------------------------------------------------------

TEST(Mascotte, ReveilFortUnSeulSautDe520)
{
    struct Cas
    {
        const char* nom;
        std::vector<int> appelsApresImage; // a wake-up after the frame of this number (-1: before the first)
        int imageDuSaut;
    };
    // Frames at 60 per second; the jump comes with the first frame more than 0.18 s after the last call.
    const Cas cas[] = {
        {"un réveil", {-1}, 11},
        {"deux réveils à 0,1 s", {-1, 5}, 5 + 11},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The twin gets the same calls, its own jump cancelled, and a jump of 520 by hand just before the frame
        // where it is due: if the mascot jumps once with 520 there, the two stay identical.
        Banc mascotte;
        Banc jumelle;
        for (Banc* b : {&mascotte, &jumelle})
            b->mascotte.reinitialiser(); // in the air: no floor to blur the velocities
        auto appeler = [&](int image) {
            for (int appel : c.appelsApresImage)
                if (appel == image) {
                    mascotte.mascotte.reveiller(true);
                    jumelle.mascotte.reveiller(true);
                    jumelle.mascotte.reveil->fait = true;
                }
        };
        appeler(-1);
        int imageReveilEfface = -1;
        for (int k = 0; k <= 200; ++k) {
            SCOPED_TRACE("image " + std::to_string(k));
            if (k == c.imageDuSaut) jumelle.mascotte.membrane.sauter(520);
            const bool avant = mascotte.mascotte.reveil && mascotte.mascotte.reveil->fait;
            mascotte.tic(k / 60.0);
            jumelle.tic(k / 60.0);
            ASSERT_EQ(mascotte.mascotte.membrane.v, jumelle.mascotte.membrane.v);
            if (mascotte.mascotte.reveil) {
                EXPECT_EQ(mascotte.mascotte.reveil->fait, avant || k == c.imageDuSaut);
            }
            if (!mascotte.mascotte.reveil && imageReveilEfface < 0) imageReveilEfface = k;
            appeler(k);
        }
        // Cleared by the first frame more than 2.5 s after the last call.
        const int dernierAppel = c.appelsApresImage.back();
        EXPECT_EQ(imageReveilEfface, std::max(dernierAppel, 0) + 151);
    }
}

// -- Frame rate -------------------------------------------------------------------------------------------------------

TEST(Mascotte, CadenceSuitLeCalme)
{
    struct Cas
    {
        const char* nom;
        std::function<void(Mascotte&)> humeur;
        std::vector<double> changements;
    };
    // Awake, it blinks every 4 s (from 0): each blink's last easing goes at 15 frames a second, then 30 again.
    const Cas cas[] = {
        {"éveillée immobile", [](Mascotte&) {}, {15, 30, 15, 30, 15, 30}},
        {"endormie", [](Mascotte& m) { m.endormir(); }, {60, 8}},
        {"endormie qui respire",
         [](Mascotte& m) {
             m.endormir();
             m.respiration = m.maintenant();
         },
         {60, 30}},
        {"endormie qui se redresse",
         [](Mascotte& m) {
             m.endormir();
             m.redresser();
         },
         {60, 8}},
        {"qui sautille", [](Mascotte& m) { m.sautillement = true; }, {60}},
        {"réveillée", [](Mascotte& m) { m.reveiller(false); }, {60, 30, 15, 30, 15, 30, 15, 30}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        // As the view does: the next frame comes 1 / cadence later.
        double t = 0;
        auto jusqua = [&](double fin) {
            while (t < fin) {
                b.tic(t);
                t += 1 / b.mascotte.cadence();
            }
        };
        jusqua(3); // the body settles on the floor: still
        ASSERT_EQ(b.mascotte.cadence(), 30);
        std::vector<double> vus;
        std::vector<double> quand;
        Fondation::Connexion connexion = b.mascotte.changementCadence().connecter([&](double cadence) {
            vus.push_back(cadence);
            quand.push_back(*b.mascotte.dernierTic - t0);
        });
        const double debut = b.mascotte.maintenant() - t0; // the moods are stamped with the last frame's date
        c.humeur(b.mascotte);
        jusqua(t + 15);
        EXPECT_EQ(vus, c.changements);
        for (std::size_t i = 0; i < vus.size(); ++i) {
            if (vus[i] != 15) continue;
            // The last of a blink's easing: the lids shut for 0.14 s from a multiple of 4 s, then within 0.05 of
            // open some 0.2 s later.
            const double dansLeCycle = std::fmod(quand[i], 4.0);
            EXPECT_GT(dansLeCycle, 0.3) << quand[i];
            EXPECT_LT(dansLeCycle, 0.45) << quand[i];
        }
        if (c.changements == std::vector<double>{60, 8}) {
            // The viscosity passes 0.95 about 2.4 s after falling asleep (3.2 s when straightening up).
            const double apres = quand[1] - debut;
            EXPECT_GT(apres, std::string(c.nom) == "endormie" ? 2.3 : 3.2);
            EXPECT_LT(apres, std::string(c.nom) == "endormie" ? 2.5 : 3.25);
        }
    }
}

TEST(Mascotte, SeulLeRegardQuiSuitLePointeurVeutQuinzeImages)
{
    // The pointer's place is read 15 times a second: while nothing but the gaze moves, its frames come as often.
    Banc b;
    Mascotte& m = b.mascotte;
    b.tics(0, 21); // at rest on the floor, awake, between two blinks (every 4 s from 0)
    ASSERT_TRUE(m.corpsAuRepos());
    ASSERT_EQ(m.cadence(), 30);
    std::vector<double> vus;
    std::vector<double> quand;
    Fondation::Connexion connexion = m.changementCadence().connecter([&](double c) {
        vus.push_back(c);
        quand.push_back(*m.dernierTic - t0);
    });
    // As the view does: the next frame 1 / cadence later, none once a change is announced.
    double t = 21;
    const auto suivre = [&](double fin) {
        for (; t < fin && !m.prochainChangement(); t += 1 / m.cadence())
            b.tic(t);
    };
    m.curseur = V2{1, 0};
    b.tic(t);
    suivre(23);
    // Arrived within a second (a lag of 0.12 s), at 15 frames a second; then 30 again, and no frame is needed.
    EXPECT_EQ(vus, (std::vector<double>{15, 30}));
    ASSERT_TRUE(m.prochainChangement());
    EXPECT_LT(t, 22);
    EXPECT_NEAR(m.regard.x, 1, Mascotte::toleranceRegard);

    // A blink while it follows (from 24 s, shut for 0.14 s, open again within half a second): the eyelids move
    // too, at 30 frames a second until they are within 0.05 of open (some 0.2 s after they opened again); the
    // gaze, slower, and the last of their easing then go on at 15.
    vus.clear();
    quand.clear();
    t = 23.8;
    m.curseur = V2{-1, 0};
    b.tic(t);
    suivre(26);
    EXPECT_EQ(vus, (std::vector<double>{15, 30, 15, 30}));
    ASSERT_EQ(quand.size(), 4u);
    EXPECT_GE(quand[1], 24);
    EXPECT_LT(quand[1], 24.1);
    EXPECT_GT(quand[2], 24.3);
    EXPECT_LT(quand[2], 24.45);
    EXPECT_NEAR(m.regard.x, -1, Mascotte::toleranceRegard);
}

TEST(Mascotte, CadenceChangeAuTourSuivantEtSeulementSiElleChange)
{
    Banc b;
    Mascotte& m = b.mascotte;
    int notifications = 0;
    Fondation::Connexion connexion = m.changementCadence().connecter([&](double) { ++notifications; });
    m.endormir();
    double t = 0;
    for (; m.cadence() == 60 && t < 5; t += 1.0 / 60) {
        m.avancer(t0 + t, false);
        if (m.calme()) {
            // The tick never writes the rate itself: it reaches the observers at the next turn.
            EXPECT_EQ(m.cadence(), 60);
            EXPECT_EQ(notifications, 0);
        }
        b.planificateur.executerTours();
    }
    ASSERT_EQ(m.cadence(), 8);
    EXPECT_EQ(notifications, 1);
    b.tics(t, t + 3, 8);
    EXPECT_EQ(notifications, 1);

    // A later tick that wants the old rate again before the turn ran: the turn applies the latest wish.
    m.reveiller(false);
    m.avancer(t0 + t + 3, false);
    m.endormir();
    m.reveil.reset();
    m.membrane.viscosite = 1;
    m.avancer(t0 + t + 3 + 1.0 / 8, false);
    b.planificateur.executerTours();
    EXPECT_EQ(m.cadence(), 8);
    EXPECT_EQ(notifications, 1);
}

// -- Eyes ---------------------------------------------------------------------------------------------------------

TEST(Mascotte, OeilEntrouvertPuisRetourDuRegard)
{
    for (const bool droite : {true, false}) {
        SCOPED_TRACE(droite ? "œil droit" : "œil gauche");
        Banc b;
        Mascotte& m = b.mascotte;
        m.endormir();
        b.tics(0, 25); // the eyes have closed
        EXPECT_LT(m.ouvertureGauche, 0.01);
        m.entrouvrirOeil(droite);
        const double debut = *m.dernierTic - t0;
        b.tics(25, debut + 2.5);
        const double oeil = droite ? m.ouvertureDroite : m.ouvertureGauche;
        const double autre = droite ? m.ouvertureGauche : m.ouvertureDroite;
        EXPECT_NEAR(oeil, 0.55, 0.01);
        EXPECT_LT(autre, 0.01);
        EXPECT_NEAR(m.regard.x, droite ? 0.8 : -0.8, 0.01);
        EXPECT_EQ(m.regard.y, 0);
        EXPECT_EQ(m.cadence(), 60);

        b.tics(debut + 2.5, debut + 4);
        EXPECT_FALSE(m.oeilEntrouvert);
        EXPECT_LT(m.ouvertureGauche, 0.01);
        EXPECT_LT(m.ouvertureDroite, 0.01);
        EXPECT_NEAR(m.regard.x, 0, 0.01);
    }

    // Awake, the half-open eye does not expire and keeps the gaze on its side.
    Banc b;
    Mascotte& m = b.mascotte;
    m.curseur = V2{-1, 0.5};
    m.entrouvrirOeil(true);
    b.tics(0, 6);
    EXPECT_TRUE(m.oeilEntrouvert);
    EXPECT_NEAR(m.regard.x, 0.8, 0.01);
    EXPECT_NEAR(m.regard.y, 0, 0.01);
    // Once it is gone the gaze follows the pointer.
    m.oeilEntrouvert.reset();
    b.tics(6, 8);
    EXPECT_NEAR(m.regard.x, -1, 0.01);
    EXPECT_NEAR(m.regard.y, 0.5, 0.01);
}

TEST(Mascotte, YeuxSelonLHumeur)
{
    struct Cas
    {
        const char* nom;
        std::function<void(Mascotte&)> humeur;
        double duree;
        double ouvertureAttendue; // both eyes, after `duree`
    };
    const Cas cas[] = {
        {"éveillée discrète", [](Mascotte& m) { m.discrete = true; }, 30, 0},
        {"endormie", [](Mascotte& m) { m.endormir(); }, 30, 0},
        {"endormie qui respire",
         [](Mascotte& m) {
             m.endormir();
             m.respiration = t0;
         },
         30, 0.5},
        {"endormie qui se redresse",
         [](Mascotte& m) {
             m.endormir();
             m.debutSommeil = t0 - 30; // the eyes are shut already
             m.redresser();
         },
         3, 0.9},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        c.humeur(b.mascotte);
        b.tics(0, c.duree);
        EXPECT_NEAR(b.mascotte.ouvertureGauche, c.ouvertureAttendue, 0.01);
        EXPECT_NEAR(b.mascotte.ouvertureDroite, c.ouvertureAttendue, 0.01);
    }

    // Awake, blinks come 2.5 to 5.5 s apart and last 0.14 s; the first one at the first frame.
    Banc b(tirage(0));
    Mascotte& m = b.mascotte;
    std::vector<double> debuts;
    double ouvertureMin = 1;
    for (int k = 0; k < 60 * 12; ++k) {
        const Instant avant = m.finClignement;
        b.tic(k / 60.0);
        if (m.finClignement != avant) debuts.push_back(k / 60.0);
        if (k > 60) ouvertureMin = std::min(ouvertureMin, m.ouvertureGauche);
    }
    EXPECT_EQ(debuts, (std::vector<double>{0, 150 / 60.0, 300 / 60.0, 450 / 60.0, 600 / 60.0}));
    EXPECT_LT(ouvertureMin, 0.3); // each blink shuts the eyes most of the way
    EXPECT_NEAR(m.ouvertureGauche, 1, 0.05);
}

// -- Reduce motion ----------------------------------------------------------------------------------------------

TEST(Mascotte, MouvementReduitMontreLeCorpsAuRepos)
{
    Banc b;
    Mascotte& m = b.mascotte;
    m.reinitialiser();
    m.reveiller(true);
    m.membrane.onduler(140);
    const Membrane disque(0);
    int clignements = 0;
    double ouvertureMin = 1;
    for (int k = 0; k < 60 * 4; ++k) {
        SCOPED_TRACE("image " + std::to_string(k));
        const Instant fin = m.finClignement;
        b.tic(k / 60.0, true);
        clignements += m.finClignement != fin;
        ouvertureMin = std::min(ouvertureMin, m.ouvertureGauche);
        ASSERT_EQ(m.membrane.p, disque.p);
        ASSERT_EQ(m.membrane.v, disque.v);
        // The eyes sit on their place: 45 % of the way from the centre up to the top.
        EXPECT_NEAR(m.yeux.x, 0, 1e-9);
        EXPECT_NEAR(m.yeux.y, -145, 1e-9);
        if (k == 30) m.endormir();
    }
    // The sag target is handed to the resting body, which is never stepped with it.
    EXPECT_EQ(m.membrane.affaissement, 0);
    m.avancement = 0.6;
    b.tic(4, true);
    EXPECT_EQ(m.membrane.affaissement, 0.6);
    EXPECT_EQ(m.membrane.p, disque.p);
    // Blinks, openings and gaze still animate.
    EXPECT_GE(clignements, 1);
    EXPECT_LT(ouvertureMin, 0.3);
    EXPECT_LT(m.ouvertureGauche, 0.95); // closing for sleep
}

// -- Hops -------------------------------------------------------------------------------------------------------

TEST(Mascotte, SautillementsEveilleeJamaisEndormie)
{
    struct Cas
    {
        const char* nom;
        double fraction; // of every draw
        double vitesse;
        double delai;
    };
    const Cas cas[] = {
        {"tirages au plus bas", 0, 180, 2.2},
        {"tirages au milieu", 0.5, 250, 3.35},
        {"tirages au plus haut", 1, 320, 4.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b(tirage(c.fraction));
        Banc jumelle(tirage(c.fraction));
        for (Banc* x : {&b, &jumelle}) {
            x->tics(0, 3); // at rest on the floor
            x->mascotte.prochainSautillement = t0 + 4.5;
        }
        b.mascotte.sautillement = true;
        std::vector<double> sauts;
        for (int k = 180; k < 60 * 20; ++k) {
            const Instant prevu = b.mascotte.prochainSautillement;
            // The twin does not hop: it gets the first hop by hand, with the speed the draws stand for.
            if (k == 270) jumelle.mascotte.membrane.sauter(c.vitesse);
            b.tic(k / 60.0);
            jumelle.tic(k / 60.0);
            if (b.mascotte.prochainSautillement != prevu) {
                sauts.push_back(k / 60.0);
                EXPECT_NEAR(b.mascotte.prochainSautillement.valeur() - (t0 + k / 60.0), c.delai, 1e-6);
            }
            if (sauts.size() <= 1) {
                ASSERT_EQ(b.mascotte.membrane.p, jumelle.mascotte.membrane.p) << k;
            }
        }
        ASSERT_GE(sauts.size(), 3u);
        EXPECT_NEAR(sauts[0], 4.5, 1e-9);
        for (std::size_t i = 1; i < sauts.size(); ++i) {
            EXPECT_GE(sauts[i] - sauts[i - 1], c.delai - 1e-6);
            EXPECT_LT(sauts[i] - sauts[i - 1], c.delai + 1.0 / 60 + 1e-6);
        }
    }

    // The system's source: every delay within 2.2 to 4.5 s.
    {
        SCOPED_TRACE("source du système");
        Fondation::PlanificateurManuel planificateur;
        Mascotte m(planificateur, std::make_shared<Fondation::HorlogeReglable>(t0));
        m.sautillement = true;
        m.prochainSautillement = t0;
        std::vector<double> sauts;
        for (int k = 0; k < 60 * 90; ++k) {
            const Instant prevu = m.prochainSautillement;
            m.avancer(t0 + k / 60.0, false);
            if (m.prochainSautillement != prevu) sauts.push_back(k / 60.0);
        }
        ASSERT_GE(sauts.size(), 20u);
        for (std::size_t i = 1; i < sauts.size(); ++i) {
            EXPECT_GE(sauts[i] - sauts[i - 1], 2.2 - 1e-6);
            EXPECT_LE(sauts[i] - sauts[i - 1], 4.5 + 1.0 / 60 + 1e-6);
        }
    }

    // Asleep: no hop, the due date stays, the body moves as a twin's that does not hop; awake again, the first
    // frame hops at once.
    Banc b;
    Banc jumelle;
    for (Banc* x : {&b, &jumelle})
        x->mascotte.endormir();
    b.mascotte.sautillement = true;
    b.mascotte.prochainSautillement = t0 + 1;
    for (int k = 0; k < 60 * 20; ++k) {
        b.tic(k / 60.0);
        jumelle.tic(k / 60.0);
    }
    EXPECT_EQ(b.mascotte.prochainSautillement, t0 + 1);
    EXPECT_EQ(b.mascotte.membrane.p, jumelle.mascotte.membrane.p);
    b.mascotte.reveiller(false);
    b.mascotte.sautillement = true;
    b.tic(20);
    EXPECT_GT(b.mascotte.prochainSautillement, t0 + 20);
}

// -- The body's moods -------------------------------------------------------------------------------------------

TEST(Mascotte, EndormieLeCorpsFondSelonLAvancement)
{
    Banc b;
    Mascotte& m = b.mascotte;
    m.endormir();
    m.avancement = 1;
    b.tics(0, 20);
    EXPECT_GT(m.membrane.largeur(), 260);
    EXPECT_LT(hauteur(m.membrane.p), 150);
    EXPECT_NEAR(m.membrane.viscosite, 1, 1e-6);
    EXPECT_NEAR(m.membrane.fermete, 0.35, 1e-6);
    EXPECT_TRUE(m.calme());
    EXPECT_EQ(m.cadence(), 8);

    // Straightening up: the sag dips by up to a third and comes back within 3.2 s.
    const double fondue = hauteur(m.membrane.p);
    m.redresser();
    double plusHaute = fondue;
    for (int k = 20 * 60; k < 24 * 60; ++k) {
        b.tic(k / 60.0);
        plusHaute = std::max(plusHaute, hauteur(m.membrane.p));
    }
    EXPECT_GT(plusHaute, fondue + 5);
    EXPECT_FALSE(m.redressement);
    b.tics(24, 34);
    EXPECT_NEAR(hauteur(m.membrane.p), fondue, 1);

    // Waking up firms the body and rounds it again.
    m.reveiller(false);
    b.tics(34, 40);
    EXPECT_GT(hauteur(m.membrane.p), fondue + 30);
    EXPECT_LT(m.membrane.largeur(), 215);
    EXPECT_FALSE(m.endormie);
    EXPECT_EQ(m.cadence(), 30);
}

// -- Rest and frames that can wait -------------------------------------------------------------------------------

TEST(Mascotte, AuReposLeCorpsNEstPlusAvanceEtLeProchainChangementEstDate)
{
    struct Cas
    {
        const char* nom;
        std::function<void(Mascotte&)> humeur;
        bool reduire;
        // The change announced, from the mascot's own fields.
        std::function<Instant(const Mascotte&)> attendu;
    };
    const Cas cas[] = {
        {"éveillée : le prochain clignement", [](Mascotte&) {}, false,
         [](const Mascotte& m) { return m.prochainClignement; }},
        {"éveillée qui sautille : le prochain saut ou clignement",
         [](Mascotte& m) {
             m.sautillement = true;
             m.prochainSautillement = m.maintenant() + 100;
         },
         false, [](const Mascotte& m) { return std::min(m.prochainClignement, Instant(m.prochainSautillement)); }},
        {"endormie, les yeux fermés : rien", [](Mascotte& m) { m.endormir(); }, false,
         [](const Mascotte&) { return Mascotte::futurLointain; }},
        {"endormie, mouvement réduit : rien", [](Mascotte& m) { m.endormir(); }, true,
         [](const Mascotte&) { return Mascotte::futurLointain; }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        c.humeur(b.mascotte);
        Mascotte& m = b.mascotte;
        for (int k = 0; k < 60 * 40; ++k)
            b.tic(k / 60.0, c.reduire);
        ASSERT_TRUE(m.prochainChangement().has_value());
        EXPECT_EQ(*m.prochainChangement(), c.attendu(m));
        if (!c.reduire) {
            EXPECT_TRUE(m.corpsAuRepos());
            // At rest, a tick leaves the body's points as they are.
            const Membrane::Anneau avant = m.membrane.p;
            b.tic(40);
            EXPECT_EQ(m.membrane.p, avant);
        }
    }
}

TEST(Mascotte, RienNeSAnnonceTantQueQuelqueChoseBouge)
{
    struct Cas
    {
        const char* nom;
        std::function<void(Mascotte&)> humeur;
        double pendant; // seconds during which every tick finds something moving
    };
    const Cas cas[] = {
        {"réveil", [](Mascotte& m) { m.reveiller(true); }, 2.5},
        {"redressement", [](Mascotte& m) { m.redresser(); }, 3.2},
        {"les yeux qui se ferment", [](Mascotte& m) { m.endormir(); }, 20},
        {"une ondulation", [](Mascotte& m) { m.membrane.onduler(140); }, 0.5},
        {"la respiration", [](Mascotte& m) { m.respiration = m.maintenant(); }, 30},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        b.tics(0, 20); // at rest on the floor, awake
        ASSERT_TRUE(b.mascotte.prochainChangement());
        c.humeur(b.mascotte);
        for (double t = 20; t < 20 + c.pendant - 2.0 / 60; t += 1.0 / 60) {
            b.tic(t);
            ASSERT_FALSE(b.mascotte.prochainChangement()) << t;
        }
    }
}

TEST(Mascotte, ToutCeQuOnLuiDemandeEstSignaleJamaisSonPropreTic)
{
    struct Cas
    {
        const char* nom;
        std::function<void(Mascotte&)> demande;
        int signaux;
    };
    const Cas cas[] = {
        {"réveil", [](Mascotte& m) { m.reveiller(false); }, 1},
        {"endormissement", [](Mascotte& m) { m.endormir(); }, 1},
        {"endormissement d'une endormie", [](Mascotte& m) { m.endormir(), m.endormir(); }, 1},
        {"endormissement aussitôt", [](Mascotte& m) { m.endormirAussitot(); }, 1},
        {"nouveau départ", [](Mascotte& m) { m.reinitialiser(); }, 1},
        {"œil entrouvert", [](Mascotte& m) { m.entrouvrirOeil(true); }, 1},
        {"redressement", [](Mascotte& m) { m.redresser(); }, 1},
        {"saut", [](Mascotte& m) { m.membrane.sauter(200); }, 1},
        {"ondulation", [](Mascotte& m) { m.membrane.onduler(140); }, 1},
        {"écrasement", [](Mascotte& m) { m.membrane.ecraser(3, 1.0 / 60); }, 1},
        {"un autre corps", [](Mascotte& m) { m.membrane = Membrane(10); }, 1},
        // The progress matters to a sleeper only, and only once it is far enough from its sag to be seen.
        {"avancement, éveillée", [](Mascotte& m) { m.avancement = 0.3; }, 0},
        {"avancement, endormie", [](Mascotte& m) { m.endormir(), m.avancement = 0.3; }, 2},
        {"avancement, endormie, d'un rien", [](Mascotte& m) { m.endormir(), m.avancement = 0.005; }, 1},
        {"discrète", [](Mascotte& m) { m.discrete = true; }, 1},
        {"sautillement", [](Mascotte& m) { m.sautillement = true; }, 1},
        {"prochain saut", [](Mascotte& m) { m.prochainSautillement = t0 + 3; }, 1},
        {"respiration", [](Mascotte& m) { m.respiration = t0; }, 1},
        {"respiration effacée", [](Mascotte& m) { m.respiration.reset(); }, 0},
        {"le regard du pointeur",
         [](Mascotte& m) {
             m.curseur = V2{1, 0};
         },
         0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        int signaux = 0;
        const Fondation::Connexion lien = b.mascotte.sollicitation.connecter([&] { ++signaux; });
        c.demande(b.mascotte);
        EXPECT_EQ(signaux, c.signaux);
    }

    // Its own hops, blinks and wake-up, stepped for 20 s: never a word.
    Banc b(tirage(0));
    b.mascotte.sautillement = true;
    b.mascotte.prochainSautillement = t0;
    b.mascotte.reveiller(true);
    int signaux = 0;
    const Fondation::Connexion lien = b.mascotte.sollicitation.connecter([&] { ++signaux; });
    b.tics(0, 20);
    EXPECT_GT(b.mascotte.prochainSautillement, t0 + 10); // it did hop
    EXPECT_EQ(signaux, 0);
}

TEST(Mascotte, UneImpulsionRemetLeCorpsAuReposEnMouvement)
{
    Banc b;
    Mascotte& m = b.mascotte;
    b.tics(0, 20);
    ASSERT_TRUE(m.corpsAuRepos());
    m.membrane.onduler(140);
    EXPECT_FALSE(m.corpsAuRepos());
    const Membrane::Anneau avant = m.membrane.p;
    b.tic(20);
    EXPECT_NE(m.membrane.p, avant);

    // A velocity written by hand, too fast for a body at rest, wakes it as well.
    b.tics(20, 40);
    ASSERT_TRUE(m.corpsAuRepos());
    m.membrane.v[14].x = 5;
    b.tic(40);
    EXPECT_FALSE(m.corpsAuRepos());
}

// The same life seen by a view that steps every frame, and by one that steps only when the mascot asks for it
// (after a change it announced, after a request, and at every frame while something moves): on the frames the
// second steps, both show the same body and eyes.
TEST(Mascotte, DesImagesSauteesDonnentLeMemeCorpsEtLesMemesYeux)
{
    struct Evenement
    {
        double t;
        std::function<void(Mascotte&)> faire;
    };
    struct Cas
    {
        const char* nom;
        std::vector<Evenement> vie;
        double duree;
        double toleranceCorps;      // units, for the body's points and the eyes' place
        double toleranceOuvertures; // for the openings and the gaze
        int imagesSauteesMin;
    };
    std::vector<Evenement> sommeil{{5, [](Mascotte& m) { m.endormir(); }}};
    for (double t = 5; t < 110; t += 0.5) // the coordinator's beat: the phase's progress
        sommeil.push_back({t, [t](Mascotte& m) { m.avancement = (t - 5) / 1500; }});
    sommeil.push_back({60, [](Mascotte& m) { m.entrouvrirOeil(true); }});
    sommeil.push_back({80, [](Mascotte& m) { m.membrane.onduler(140); }});
    sommeil.push_back({100, [](Mascotte& m) { m.redresser(); }});
    // Awake, what is skipped is a body and eyes within the tolerances of rest (0.25 units/s is some 0.04 units
    // of sway; openings and gaze within 0.001 of their target).
    const Cas cas[] = {
        {"éveillée : clignements, un saut, une ondulation",
         {{12, [](Mascotte& m) { m.membrane.sauter(300); }}, {30, [](Mascotte& m) { m.membrane.onduler(140); }}},
         45,
         0.05,
         1e-3,
         600},
        // Asleep, the progress creeps while the body is at rest: the sag follows it once it is a tolerance away
        // (some half a unit of outline), and the body follows the sag once it is a tolerance away in turn: it
        // may lag by twice half a unit, then glides there.
        {"endormie pendant une phase", sommeil, 120, 1.0, 1e-3, 400},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Draws that change from one to the next, the same for both.
        SourceScriptee tirages;
        for (int i = 0; i < 200; ++i)
            tirages.suite->push_back(tirage(0.1 + 0.8 * ((i * 37) % 100) / 100.0));
        SourceScriptee tirages2;
        *tirages2.suite = *tirages.suite;
        // The clock moves with the frames, as the application's does: a mood asked while the frames wait is
        // dated now, not at the last frame.
        Fondation::PlanificateurManuel p1, p2;
        auto horloge = std::make_shared<Fondation::HorlogeReglable>(t0);
        Mascotte chaque(p1, horloge, tirages.source());
        Mascotte parfois(p2, horloge, tirages2.source());
        bool sollicitee = true;
        const Fondation::Connexion lien = parfois.sollicitation.connecter([&] { sollicitee = true; });
        std::size_t suivant = 0;
        int sautees = 0;
        int images = 0;
        // The frames come at the mascot's rate, as a view's do.
        for (double t = 0; t < c.duree; t += 1 / chaque.cadence()) {
            horloge->regler(t0 + t);
            while (suivant < c.vie.size() && c.vie[suivant].t <= t) {
                c.vie[suivant].faire(chaque);
                c.vie[suivant].faire(parfois);
                ++suivant;
            }
            ++images;
            chaque.avancer(t0 + t, false);
            p1.executerTours();
            const auto echeance = parfois.prochainChangement();
            if (!sollicitee && echeance && t0 + t < *echeance) {
                ++sautees;
                continue;
            }
            sollicitee = false;
            parfois.avancer(t0 + t, false);
            p2.executerTours();
            SCOPED_TRACE(testing::Message() << "t = " << t);
            double corps = 0;
            for (std::size_t i = 0; i < Membrane::nombrePoints; ++i)
                corps = std::max(corps, (chaque.membrane.p[i] - parfois.membrane.p[i]).longueur());
            ASSERT_LE(corps, c.toleranceCorps);
            ASSERT_LE((chaque.yeux - parfois.yeux).longueur(), c.toleranceCorps);
            ASSERT_NEAR(chaque.ouvertureGauche, parfois.ouvertureGauche, c.toleranceOuvertures);
            ASSERT_NEAR(chaque.ouvertureDroite, parfois.ouvertureDroite, c.toleranceOuvertures);
            ASSERT_LE((chaque.regard - parfois.regard).longueur(), c.toleranceOuvertures);
        }
        EXPECT_GE(sautees, c.imagesSauteesMin);
        RecordProperty("imagesSautees", std::to_string(sautees) + " / " + std::to_string(images));
    }
}

// The last of a blink's easing goes at 15 frames a second: a mascot stepped at its own rate and one stepped at
// 30 frames a second all along show the same eyes and gaze on the frames of the first, before, during and after
// the slower stretch; the slower frames are the only difference.
TEST(Mascotte, LaFinDUnClignementAQuinzeImagesDonneLesMemesYeuxAuxMemesDates)
{
    struct Cas
    {
        const char* nom;
        std::optional<V2> curseur;
    };
    const Cas cas[] = {{"le regard droit devant", std::nullopt}, {"le regard vers le pointeur", V2{0.6, -0.3}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc propre;
        Banc trente;
        propre.tics(0, 3, 30); // settled on the floor, between two blinks (every 4 s from 0)
        trente.tics(0, 3, 30);
        propre.mascotte.curseur = trente.mascotte.curseur = c.curseur;
        int aQuinze = 0;
        long suivante = 3 * 30; // the next frame of the first, on the 30 per second grid
        for (long k = 3 * 30; k < 9 * 30; ++k) {
            const double t = static_cast<double>(k) / 30;
            trente.tic(t);
            if (k < suivante) continue;
            SCOPED_TRACE(testing::Message() << "t = " << t);
            propre.tic(t);
            EXPECT_NEAR(propre.mascotte.ouvertureGauche, trente.mascotte.ouvertureGauche, 1e-9);
            EXPECT_NEAR(propre.mascotte.ouvertureDroite, trente.mascotte.ouvertureDroite, 1e-9);
            EXPECT_NEAR((propre.mascotte.regard - trente.mascotte.regard).longueur(), 0, 1e-9);
            const double cadence = propre.mascotte.cadence();
            ASSERT_TRUE(cadence == 30 || cadence == 15) << cadence;
            if (cadence == 15) ++aQuinze;
            // As the view does: the next frame 1 / cadence later.
            suivante = k + (cadence == 15 ? 2 : 1);
        }
        // Every blink (at 4 and 8 s) ended with a few frames at 15 per second.
        EXPECT_GE(aQuinze, 4);
    }
}

TEST(Mascotte, EndormieAussitotCommeAuBoutDUnLongSommeil)
{
    // Put to sleep at once with the phase's progress, and put to sleep 60 s ago and stepped since: the same
    // mascot to look at, from the first frame on.
    for (const double avancement : {0.0, 0.4, 1.0}) {
        SCOPED_TRACE(avancement);
        Banc aussitot;
        Banc longtemps;
        longtemps.mascotte.avancement = avancement;
        longtemps.mascotte.endormir();
        longtemps.tics(0, 60);
        aussitot.tic(0);
        aussitot.horloge->regler(t0 + 60);
        aussitot.mascotte.avancement = avancement;
        aussitot.mascotte.endormirAussitot();
        Mascotte& m = aussitot.mascotte;
        EXPECT_TRUE(m.endormie);
        EXPECT_EQ(m.ouvertureGauche, 0);
        EXPECT_EQ(m.ouvertureDroite, 0);
        EXPECT_EQ(m.membrane.viscosite, 1);
        EXPECT_EQ(m.membrane.fermete, 0.35);
        EXPECT_EQ(m.membrane.affaissement, avancement);
        aussitot.tic(1.0 / 60);
        EXPECT_EQ(m.cadence(), 8);
        EXPECT_LT(m.ouvertureGauche, 0.01);
        EXPECT_NEAR(m.membrane.largeur(), longtemps.mascotte.membrane.largeur(), 2);
        EXPECT_NEAR(hauteur(m.membrane.p), hauteur(longtemps.mascotte.membrane.p), 2);
        EXPECT_NEAR(m.yeux.y, longtemps.mascotte.yeux.y, 2);
        // It settles from there with hardly a move, and then waits for nothing.
        aussitot.tics(1.0 / 60, 3);
        EXPECT_TRUE(m.prochainChangement());
        EXPECT_NEAR(hauteur(m.membrane.p), hauteur(longtemps.mascotte.membrane.p), 1);
    }
}

// -- How finely it is seen -----------------------------------------------------------------------------------------

TEST(Mascotte, LaToleranceDuFonduSuitLaVueLaPlusFine)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::pair<int, std::optional<double>>> vues; // (view, pixels per unit), in order
        double finesse;
    };
    const Cas cas[] = {
        {"aucune vue : celle de référence", {}, 1},
        {"l'aile de l'encoche", {{1, 0.0945}}, 0.0945},
        {"l'aile et la fenêtre du compagnon : la plus fine", {{1, 0.0945}, {2, 0.509}}, 0.509},
        {"une vue qui change de taille", {{1, 0.2}, {1, 0.4}}, 0.4},
        {"la vue fine cachée : l'autre", {{1, 0.0945}, {2, 0.509}, {2, std::nullopt}}, 0.0945},
        {"toutes cachées : la référence", {{1, 0.0945}, {1, std::nullopt}}, 1},
        {"une vue sans taille ne compte pas", {{1, 0.0}, {2, std::numeric_limits<double>::quiet_NaN()}}, 1},
    };
    const int vues[3] = {};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        for (const auto& [vue, finesse] : c.vues)
            b.mascotte.montreeA(&vues[vue], finesse);
        EXPECT_DOUBLE_EQ(b.mascotte.finesse(), c.finesse);
        // Half a pixel of that view, never finer than the reference's.
        EXPECT_DOUBLE_EQ(b.mascotte.toleranceAffaissementVisible(),
                         Mascotte::toleranceAffaissement / std::min(1.0, c.finesse));
    }
    Banc b;
    b.mascotte.montreeA(&vues[0], 2.0); // a large view on a dense screen: the reference's steps
    EXPECT_DOUBLE_EQ(b.mascotte.toleranceAffaissementVisible(), Mascotte::toleranceAffaissement);
}

// A sleeper's sag follows the progress written twice a second; seen only through a coarse view, it is woken and
// stepped a fraction as often, each time for a move that view can show, and it still follows the progress.
TEST(Mascotte, UnFonduVuDeLoinNeBougeQueParDemiPixel)
{
    struct Resultat
    {
        int images = 0;
        int reveils = 0;
        double ecartMax = 0; // between the progress and the sag, once it has settled after the first move
    };
    const auto dormir = [](std::optional<double> finesse) {
        Banc b;
        Mascotte& m = b.mascotte;
        const int vue = 0;
        if (finesse) m.montreeA(&vue, finesse);
        m.endormirAussitot();
        bool sollicitee = true;
        Resultat r;
        const Fondation::Connexion lien = m.sollicitation.connecter([&] {
            sollicitee = true;
            ++r.reveils;
        });
        double prochainBattement = 0;
        // The frames come as a view's do: at the mascot's rate while it moves, none while it waits.
        for (double t = 0; t < 600;) {
            b.horloge->regler(t0 + t);
            if (t >= prochainBattement) {
                m.avancement = t / 1500; // a 25-minute phase
                prochainBattement += 0.5;
            }
            const auto echeance = m.prochainChangement();
            if (sollicitee || !echeance || t0 + t >= *echeance) {
                sollicitee = false;
                ++r.images;
                b.tic(t);
            }
            if (t > 60) r.ecartMax = std::max(r.ecartMax, std::abs(m.avancement - m.membrane.affaissement));
            t += m.prochainChangement() && !sollicitee ? std::min(0.5, prochainBattement - t) : 1 / m.cadence();
        }
        return r;
    };
    const Resultat reference = dormir(std::nullopt);
    const Resultat aile = dormir(0.0945);
    SCOPED_TRACE(testing::Message() << "référence : " << reference.images << " images, " << reference.reveils
                                    << " réveils ; aile : " << aile.images << " images, " << aile.reveils
                                    << " réveils");
    RecordProperty("images", std::to_string(reference.images) + " / " + std::to_string(aile.images));
    RecordProperty("reveils", std::to_string(reference.reveils) + " / " + std::to_string(aile.reveils));
    RecordProperty("ecarts", std::to_string(reference.ecartMax) + " / " + std::to_string(aile.ecartMax));
    // The progress moves the sag by 0.4 over the 600 s: some 30 moves of twice the reference's tolerance, a tenth
    // as many at a tenth of its finesse.
    EXPECT_GE(reference.reveils, 20);
    EXPECT_LE(aile.reveils * 5, reference.reveils);
    EXPECT_LE(aile.images * 4, reference.images);
    // The sag lags by at most twice half a pixel of its view, plus a beat's creep.
    const double beat = 0.5 / 1500;
    EXPECT_LE(reference.ecartMax, 2 * Mascotte::toleranceAffaissement + 2 * beat);
    EXPECT_LE(aile.ecartMax, 2 * Mascotte::toleranceAffaissement / 0.0945 + 2 * beat);
    EXPECT_GT(aile.ecartMax, 2 * Mascotte::toleranceAffaissement); // the steps are coarser indeed
}
