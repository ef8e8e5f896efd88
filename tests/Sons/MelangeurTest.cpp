/*
 * Drives the mixer in its two modes without a sound card. Offline, `rendre` returns samples
 * directly and the engine's clock tells how far it went. In real time, a fake output logs the
 * calls it gets in a shared state, `unTampon` plays the part of its audio thread, and a manual
 * scheduler moves deferred work forward. Engine time and scheduler time are separate there: a fade
 * advances only with rendered buffers, while closes, retries and collections advance only with
 * `avancer`. Tests that need both move them together.
 */
#include "Sons/Melangeur.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "support/RenduAmbiance.hpp"
#include "support/SortieFactice.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Sons;
using Id = Melangeur::IdentifiantSon;

namespace {

using Sons::Essai::SortieFactice;

// The order of the fields matters. The mixer uses the scheduler and the state, so it comes last
// and is destroyed first. `sortie` must also come before it: the factory writes that pointer while
// `m` is built, and a later initialiser would reset it to null.
struct TempsReel : testing::Test
{
    Fondation::PlanificateurManuel planificateur;
    // Shared with the fake output, so the log can still be read once the mixer is gone.
    std::shared_ptr<SortieFactice::Etat> etat = std::make_shared<SortieFactice::Etat>();
    SortieFactice* sortie = nullptr;
    std::unique_ptr<Melangeur> m = std::make_unique<Melangeur>(Melangeur::Mode::tempsReel, 1, planificateur,
                                                               Sons::Essai::fabriqueFactice(etat, &sortie, true));

    std::vector<std::string> appels() const { return etat->appels; }
    /// One buffer through the render engine, as the output's thread would.
    void unTampon(std::uint32_t n = 512)
    {
        // The samples are thrown away: what counts is that the engine's clock and its voices move
        // on.
        std::vector<float> g(n), d(n);
        m->moteur().rendre(g.data(), d.data(), n);
    }
};

// No output factory is given, and the fixed seed makes the renders repeatable.
struct HorsLigne : testing::Test
{
    Fondation::PlanificateurManuel planificateur;
    Melangeur m{Melangeur::Mode::horsLigne, 42, planificateur};
};

using Strings = std::vector<std::string>;

// Exact comparison, with no tolerance, over channels 0 and 1 only: both buffers need two channels.
bool memesEchantillons(const TamponPCM& a, const TamponPCM& b)
{
    if (a.longueur != b.longueur) return false;
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < a.longueur; ++i)
            if (a.canaux[c][i] != b.canaux[c][i]) return false;
    return true;
}

// Mean square of the left channel over the frames from `de` up to but not including `a`. The range
// must not be empty, or the division is by zero. At 48 kHz, 36000 to 48000 is the last quarter of
// the first second.
double niveauMoyen(const TamponPCM& t, std::size_t de, std::size_t a)
{
    double somme = 0;
    for (std::size_t i = de; i < a; ++i)
        somme += t.canaux[0][i] * t.canaux[0][i];
    return somme / static_cast<double>(a - de);
}

} // namespace

// -- The mix ---------------------------------------------------------------------------------------------------

TEST_F(HorsLigne, LesIdentifiantsCommencentAUnEtNeServentQuUneFois)
{
    const Id a = m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 0.5f, std::nullopt, 0);
    const Id b = m.ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 0.5f, std::nullopt, 0);
    EXPECT_EQ(a.valeur, 1u);
    EXPECT_EQ(b.valeur, 2u);
    m.retirer(a, 0);
    m.retirer(a, 0); // already gone: nothing
    m.rendre(0.1);
    // The first sound is gone by now, yet its number is not given out again.
    const Id c = m.ajouter(Melangeur::Son::ambiance(Sons::Essai::ambianceEnMemoire()), 0.5f, std::nullopt, 0);
    EXPECT_EQ(c.valeur, 3u);
    EXPECT_EQ(m.sons(), (std::vector<Id>{b, c}));
}

TEST_F(HorsLigne, ReglagesBornesEtIgnoresPourUnSonInconnu)
{
    // The volume is brought into range when the sound is added too, not only by `regler`.
    const Id id = m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.7f, Derive::standard, 0);
    EXPECT_EQ(m.volume(id), 1.0f);
    EXPECT_EQ(m.derive(id), Derive::standard);

    // Finite values are brought to the nearest bound, but infinity gives 0 and not 1: a value that
    // is not finite silences the sound.
    const std::pair<float, float> volumes[] = {{1.7f, 1.0f},
                                               {-3.0f, 0.0f},
                                               {0.25f, 0.25f},
                                               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                               {std::numeric_limits<float>::infinity(), 0.0f}};
    for (const auto& [demande, garde] : volumes) {
        SCOPED_TRACE(demande);
        m.regler(demande, id);
        EXPECT_EQ(m.volume(id), garde);
    }
    // The explicit type picks the overload for the drift; an empty value turns the drift off and
    // leaves the sound in place.
    m.regler(std::optional<Derive>(), id);
    EXPECT_EQ(m.derive(id), std::nullopt);
    EXPECT_TRUE(m.volume(id).has_value());

    const Id inconnu{99};
    m.regler(0.5f, inconnu);
    m.regler(Derive::ample, inconnu);
    EXPECT_EQ(m.volume(inconnu), std::nullopt);
    EXPECT_EQ(m.derive(inconnu), std::nullopt);
    // The settings are forgotten at once, before a render has had a chance to collect the voice.
    m.retirer(id, 0);
    EXPECT_EQ(m.volume(id), std::nullopt);
}

TEST_F(HorsLigne, UnSonRetireEstLibereUneFoisSonFonduFini)
{
    // The ambience's buffers are shared with the voice's source: their count tells whether the voice still lives.
    const AmbianceChargee ambiance = Sons::Essai::ambianceEnMemoire();
    const TamponPartage couche = ambiance.couches[0];
    // The baseline counts the references held by the test itself, through `ambiance` and `couche`.
    const long seuls = couche.use_count();
    const Id id = m.ajouter(Melangeur::Son::ambiance(ambiance), 1.0f, std::nullopt, 0);
    m.commencerSeance(0);
    m.rendre(0.5);
    ASSERT_GT(couche.use_count(), seuls);

    // The fade lasts 0.5 s. After 0.25 s the voice must still hold its buffers; the next 0.5 s
    // goes past the end of the fade and leaves time to collect it.
    m.retirer(id, 0.5);
    m.rendre(0.25); // still fading out
    EXPECT_GT(couche.use_count(), seuls);
    m.rendre(0.5); // faded out, handed back, collected
    EXPECT_EQ(couche.use_count(), seuls);
    EXPECT_TRUE(m.sons().empty());
}

TEST_F(HorsLigne, VolumeGeneralBorneEtEntendu)
{
    const std::pair<float, float> cas[] = {
        {-0.2f, 0.0f}, {1.7f, 1.0f}, {0.4f, 0.4f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [demande, garde] : cas) {
        SCOPED_TRACE(demande);
        m.volumeGeneral(demande);
        EXPECT_EQ(m.volumeGeneral(), garde);
    }
    m.ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 1.0f, std::nullopt, 0);
    m.commencerSeance(0);
    m.volumeGeneral(0.0f);
    // The level slides towards its target instead of jumping, so only the end of each render is
    // measured: the last quarter of this second, then the second half of the next 0.5 s.
    const TamponPCM muet = m.rendre(1.0);
    EXPECT_EQ(niveauMoyen(muet, 36000, 48000), 0.0); // the general volume's smoother reached 0 exactly
    m.volumeGeneral(1.0f);
    const TamponPCM fort = m.rendre(0.5);
    EXPECT_GT(niveauMoyen(fort, 12000, 24000), 1e-4);
}

TEST_F(HorsLigne, LaSoixanteCinquiemeVoixEstOubliee)
{
    for (int i = 0; i < 65; ++i)
        m.ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 0.01f, std::nullopt, 0);
    m.rendre(0.01);
    m.rendre(0.01); // the refusal is handed back at the render after the one that refused it
    // Number 64 in last place shows that the newcomer was refused, rather than an older voice
    // pushed out to make room.
    EXPECT_EQ(m.sons().size(), 64u);
    EXPECT_EQ(m.sons().back().valeur, 64u);
}

// -- Offline rendering -----------------------------------------------------------------------------------------

TEST(MelangeurHorsLigne, MemeGraineMemeSon)
{
    // A new scheduler and a new mixer for each run, so nothing but the seed can link two results.
    auto scenario = [](std::optional<std::uint64_t> graine) {
        Fondation::PlanificateurManuel planificateur;
        Melangeur m(Melangeur::Mode::horsLigne, graine, planificateur);
        const Id bruit = m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 0.8f, Derive::standard, 0.5);
        m.ajouter(Melangeur::Son::ambiance(Sons::Essai::ambianceEnMemoire()), 0.7f, Derive::ample, 1.0);
        m.commencerSeance(0.5);
        return m.rendre(3.0, {{1.0, [bruit](Melangeur& x) { x.regler(0.3f, bruit); }},
                              {2.0, [bruit](Melangeur& x) { x.retirer(bruit, 0.5); }}});
    };
    const TamponPCM a = scenario(42);
    const TamponPCM b = scenario(42);
    EXPECT_EQ(a.longueur, 144000u);
    // Two silent buffers would be equal as well, so the sound is first shown to be there.
    EXPECT_GT(niveauMoyen(a, 48000, 96000), 1e-5);
    EXPECT_TRUE(memesEchantillons(a, b));
    // Another seed must change the samples, or the equality above would prove nothing about the
    // seed.
    EXPECT_FALSE(memesEchantillons(a, scenario(43)));
    // Without a seed each sound draws its own from the system.
    EXPECT_FALSE(memesEchantillons(scenario(std::nullopt), scenario(std::nullopt)));
}

TEST_F(HorsLigne, DureesLimites)
{
    // An empty render still gets a buffer with room for one frame, and its length is what says
    // that it is empty. A negative duration is taken as zero.
    const TamponPCM vide = m.rendre(0);
    EXPECT_EQ(vide.capacite, 1u);
    EXPECT_EQ(vide.longueur, 0u);
    EXPECT_EQ(vide.frequence, 48000.0);
    EXPECT_EQ(vide.nombreCanaux(), 2u);
    EXPECT_EQ(m.rendre(-2.5).longueur, 0u);
    EXPECT_EQ(m.rendre(0.5 / 48000 + 1e-9).longueur, 1u); // rounded to the nearest frame
    EXPECT_EQ(m.rendre(1.25).longueur, 60000u);

    // The last duration is finite, but at 48 kHz it asks for 4.8e14 frames; it must end in the
    // mixer's own error like the other two.
    for (const double duree :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e10}) {
        SCOPED_TRACE(duree);
        try {
            m.rendre(duree);
            ADD_FAILURE() << "no error";
        } catch (const Melangeur::Erreur& e) {
            EXPECT_EQ(e.cas(), Melangeur::Erreur::Cas::rendu);
            EXPECT_EQ(e.description(), "Le rendu a échoué : durée impossible à rendre.");
        }
        // The overload that takes a script must refuse these durations as well.
        EXPECT_THROW(m.rendre(duree, {}), Melangeur::Erreur);
    }
}

TEST(MelangeurErreur, Messages)
{
    // The detail is passed without its full stop, which `description` adds.
    EXPECT_EQ(Melangeur::Erreur::rendu("tampon impossible à créer").description(),
              "Le rendu a échoué : tampon impossible à créer.");
    EXPECT_EQ(Melangeur::Erreur::rendu("statut -10").description(), "Le rendu a échoué : statut -10.");
    EXPECT_EQ(Melangeur::Erreur::pasHorsLigne().description(),
              "Le rendu en fichier n'est possible qu'en mode hors ligne.");
    EXPECT_EQ(Melangeur::Erreur::pasHorsLigne(), Melangeur::Erreur::pasHorsLigne());
    // Equality takes the detail into account, not just the kind of error.
    EXPECT_FALSE(Melangeur::Erreur::rendu("a") == Melangeur::Erreur::rendu("b"));
}

TEST_F(HorsLigne, RenduScripte)
{
    std::vector<std::pair<std::string, std::int64_t>> vus;
    // The name is captured by value because the returned action runs long after this call; the
    // list is captured by reference so that the actions share it.
    auto noter = [&vus](std::string nom) {
        return [&vus, nom](Melangeur& x) { vus.emplace_back(nom, x.moteur().horloge()); };
    };
    const TamponPCM t = m.rendre(2.0, {{1.0, noter("a 1.0")},
                                       {3.0, noter("a 3.0")},
                                       {0.5, noter("a 0.5")},
                                       {1.0, noter("b 1.0")},
                                       {std::nan(""), noter("nan")}});
    // The actions run in order of time, whatever their order in the list, and those with the same
    // time keep their order. The one at 3.0 s falls after the end and the one at NaN has no place:
    // both are dropped, and neither lengthens the render. The clock shows the exact frame: 0.5 s
    // is 24000.
    EXPECT_EQ(
        vus, (std::vector<std::pair<std::string, std::int64_t>>{{"a 0.5", 24000}, {"a 1.0", 48000}, {"b 1.0", 48000}}));
    EXPECT_EQ(t.longueur, 96000u);
    EXPECT_EQ(m.moteur().horloge(), 96000);
}

TEST(MelangeurHorsLigne, LeRenduScripteEgaleLesMemesEtapesALaMain)
{
    Fondation::PlanificateurManuel p1, p2;
    Melangeur scripte(Melangeur::Mode::horsLigne, 7, p1);
    Melangeur aLaMain(Melangeur::Mode::horsLigne, 7, p2);
    // The same sound is added in the same way on both sides, so the two seeds of 7 are used alike.
    for (Melangeur* x : {&scripte, &aLaMain})
        x->ajouter(Melangeur::Son::bruit(CouleurBruit::brun), 1, {}, 0.2);

    // 0.4 s and 1.1 s make 19200 and 52800 frames, 72000 together like the 1.5 s in one go.
    // Cutting a render in two must not change a sample.
    const TamponPCM a = scripte.rendre(1.5, {{0.4, [](Melangeur& x) { x.commencerSeance(0.3); }}});
    const TamponPCM debut = aLaMain.rendre(0.4);
    aLaMain.commencerSeance(0.3);
    const TamponPCM fin = aLaMain.rendre(1.1);

    // Must be fatal: the loops below index `a` with the lengths of the other two buffers.
    ASSERT_EQ(a.longueur, debut.longueur + fin.longueur);
    for (std::size_t c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < debut.longueur; ++i)
            ASSERT_EQ(a.canaux[c][i], debut.canaux[c][i]);
        for (std::size_t i = 0; i < fin.longueur; ++i)
            ASSERT_EQ(a.canaux[c][debut.longueur + i], fin.canaux[c][i]);
    }
    // The last half second must hold sound, or silence would have passed the comparison.
    EXPECT_GT(niveauMoyen(a, 48000, 72000), 1e-6);
}

TEST(MelangeurHorsLigne, LeRenduParMorceauxEgaleLeRenduEnUnTampon)
{
    // Events 0.6 frame apart: each stretch is rounded on its own, so the render holds one frame more than its
    // duration would. The one buffer must be made at exactly that length, and the chunks must add up to it.
    auto scenario = [](Melangeur& m) {
        const Id bruit = m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 0.8f, Derive::standard, 0.5);
        m.ajouter(Melangeur::Son::ambiance(Sons::Essai::ambianceEnMemoire()), 0.7f, Derive::ample, 1.0);
        m.commencerSeance(0.2);
        std::vector<Melangeur::Evenement> evenements;
        for (int k = 1; k <= 3; ++k)
            evenements.push_back({k * 0.6 / 48000, [](Melangeur& x) { x.volumeGeneral(0.9f); }});
        // Placed before the event at 0.3 s on purpose: the render has to sort them.
        evenements.push_back({1.7, [bruit](Melangeur& x) { x.retirer(bruit, 0.5); }});
        evenements.push_back({0.3, [bruit](Melangeur& x) { x.regler(0.3f, bruit); }});
        return evenements;
    };
    Fondation::PlanificateurManuel p1, p2;
    Melangeur enUnTampon(Melangeur::Mode::horsLigne, 5, p1);
    Melangeur parMorceaux(Melangeur::Mode::horsLigne, 5, p2);
    const TamponPCM attendu = enUnTampon.rendre(2.5, scenario(enUnTampon));
    // The three stretches of 0.6 frame count for 1 frame each. Then 14398.2 frames up to 0.3 s
    // round to 14398, followed by 67200 up to 1.7 s and 38400 up to the end: 3 + 14398 + 67200 +
    // 38400 = 120001, where 2.5 s alone would give 120000.
    EXPECT_EQ(attendu.longueur, 120001u);
    EXPECT_EQ(attendu.capacite, attendu.longueur);

    std::vector<float> gauche, droite;
    std::size_t plusGrandMorceau = 0;
    // The samples are appended as they come, which rebuilds the whole render from its pieces, in
    // order.
    parMorceaux.rendre(2.5, scenario(parMorceaux), [&](std::span<const float> g, std::span<const float> d) {
        ASSERT_EQ(g.size(), d.size());
        plusGrandMorceau = std::max(plusGrandMorceau, g.size());
        gauche.insert(gauche.end(), g.begin(), g.end());
        droite.insert(droite.end(), d.begin(), d.end());
    });
    // The long stretches are cut at this size and no piece goes beyond it.
    EXPECT_EQ(plusGrandMorceau, std::size_t{Melangeur::tramesParMorceau});
    ASSERT_EQ(gauche.size(), attendu.longueur);
    for (std::size_t i = 0; i < gauche.size(); ++i) {
        ASSERT_EQ(gauche[i], attendu.canaux[0][i]) << i;
        ASSERT_EQ(droite[i], attendu.canaux[1][i]) << i;
    }
    EXPECT_GT(niveauMoyen(attendu, 48000, 72000), 1e-5);
    EXPECT_EQ(parMorceaux.moteur().horloge(), enUnTampon.moteur().horloge());
    EXPECT_EQ(parMorceaux.sons(), enUnTampon.sons()); // the removed noise was collected on both
}

TEST(MelangeurHorsLigne, UnRenduParMorceauxSArreteALaPremiereErreur)
{
    Fondation::PlanificateurManuel planificateur;
    Melangeur m(Melangeur::Mode::horsLigne, 1, planificateur);
    int morceaux = 0;
    EXPECT_THROW(m.rendre(1.0, {},
                          [&](std::span<const float>, std::span<const float>) {
                              ++morceaux;
                              throw std::runtime_error("disque plein");
                          }),
                 std::runtime_error);
    // An exception from the receiver comes out of `rendre` unchanged and no further piece is made:
    // the clock stands at the end of the one piece already rendered.
    EXPECT_EQ(morceaux, 1);
    EXPECT_EQ(m.moteur().horloge(), Melangeur::tramesParMorceau);

    Melangeur tempsReel(Melangeur::Mode::tempsReel, 1, planificateur,
                        Sons::Essai::fabriqueFactice(std::make_shared<SortieFactice::Etat>()));
    try {
        // The mode is refused in this form of `rendre` too, with the mixer's own error and not the
        // receiver's.
        tempsReel.rendre(1.0, {}, [](std::span<const float>, std::span<const float>) {});
        ADD_FAILURE() << "no error";
    } catch (const Melangeur::Erreur& e) {
        EXPECT_EQ(e.cas(), Melangeur::Erreur::Cas::pasHorsLigne);
    }
}

TEST_F(HorsLigne, UneActionQuiEchoueArreteLeRendu)
{
    EXPECT_THROW(m.rendre(1.0, {{0.5, [](Melangeur&) { throw std::runtime_error("raté"); }}}), std::runtime_error);
    // The stretch before the action was rendered, 0.5 s or 24000 frames, and nothing after it.
    EXPECT_EQ(m.moteur().horloge(), 24000);
}

TEST_F(HorsLigne, LaSeanceNeProgrammeRien)
{
    m.commencerSeance(1);
    EXPECT_TRUE(m.seanceEnCours());
    m.mettreEnPause(1);
    EXPECT_TRUE(m.enPause());
    m.reprendre(1);
    EXPECT_FALSE(m.enPause());
    m.terminerSeance(1);
    EXPECT_FALSE(m.seanceEnCours());
    m.retirer(m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0), 1);
    // In real time these same calls leave closes and collections for later. Offline the renders do
    // that work, so the scheduler must stay empty.
    EXPECT_EQ(planificateur.nombreEnAttente(), 0u);
}

TEST(MelangeurHorsLigne, UnMelangeurTempsReelNeRendPasEnMemoire)
{
    Fondation::PlanificateurManuel planificateur;
    Melangeur m(Melangeur::Mode::tempsReel, 1, planificateur,
                Sons::Essai::fabriqueFactice(std::make_shared<SortieFactice::Etat>()));
    try {
        m.rendre(1.0);
        ADD_FAILURE() << "no error";
    } catch (const Melangeur::Erreur& e) {
        EXPECT_EQ(e.cas(), Melangeur::Erreur::Cas::pasHorsLigne);
    }
    EXPECT_THROW(m.rendre(1.0, {}), Melangeur::Erreur);
}

// -- Sessions in real time -------------------------------------------------------------------------------------

TEST_F(TempsReel, CommencerOuvreLaSortieEtLaSeance)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 0.5f, std::nullopt, 0);
    EXPECT_TRUE(appels().empty()); // nothing opened at creation, nor by a sound outside a session
    m->commencerSeance(Melangeur::Fondus::seance);
    // The opening is asked for inside `commencerSeance` itself, before the scheduler has moved.
    EXPECT_EQ(appels(), Strings{"ouvrir"});
    EXPECT_TRUE(m->seanceEnCours());
    EXPECT_FALSE(m->enPause());
    // Advancing by zero runs what is already due, here the answer of the fake output.
    planificateur.avancer(0);
    EXPECT_EQ(sortie->etat(), SortieAudio::Etat::joue);
    m->commencerSeance(Melangeur::Fondus::seance); // already playing: not opened twice
    EXPECT_EQ(appels(), Strings{"ouvrir"});
    EXPECT_FALSE(m->muet());
}

TEST_F(TempsReel, UneSeanceSansSonNOuvreJamaisLaSortie)
{
    m->commencerSeance(5);
    m->mettreEnPause(1);
    planificateur.avancer(2);
    m->reprendre(1);
    m->volumeGeneral(0.5f);
    m->terminerSeance(5);
    planificateur.avancer(10);
    m->commencerSeance(1);
    planificateur.avancer(10);
    // The deferred closes still run (closing nothing): only never an opening, and never a silence to tell.
    const Strings faits = appels();
    // Openings alone are counted, since the number of closes is not what this test is about.
    EXPECT_EQ(std::count(faits.begin(), faits.end(), "ouvrir"), 0);
    EXPECT_TRUE(m->seanceEnCours());
    EXPECT_FALSE(sortie->enMarche());
    EXPECT_FALSE(m->muet());
}

TEST_F(TempsReel, LaSortieSuitLesSonsQuOnEntend)
{
    // Each step, then the output's calls so far and whether it is asked to play. Sounds are added without a fade
    // and removed over 0.5 s; `unTampon` stands for the output's thread, which hands the ended voices back.
    Id rose{0}, blanc{0};
    // `appels` is the whole log since the start of the test, not what the step adds, so the steps
    // depend on their order.
    struct Etape
    {
        const char* quoi;
        std::function<void()> faire;
        Strings appels;
        bool enMarche;
    };
    const auto ajouter = [&](CouleurBruit couleur) { return m->ajouter(Melangeur::Son::bruit(couleur), 1, {}, 0); };
    // 2400 frames are 0.05 s at 48 kHz: the engine and the scheduler move at the same pace, as
    // they would with a real device.
    const auto jouer = [&](double secondes) {
        for (double t = 0; t < secondes; t += 0.05) {
            unTampon(2400);
            planificateur.avancer(0.05);
        }
    };
    const Etape etapes[] = {
        {"séance sans son", [&] { m->commencerSeance(1); }, {}, false},
        {"un premier son", [&] { rose = ajouter(CouleurBruit::rose); }, {"ouvrir"}, true},
        {"un second son", [&] { blanc = ajouter(CouleurBruit::blanc); }, {"ouvrir"}, true},
        {"le premier retiré",
         [&] {
             m->retirer(rose, 0.5);
             jouer(1);
         },
         {"ouvrir"},
         true},
        // The last sound's fade-out is heard to its end; the output closes once the voice is handed back.
        {"le dernier retiré, pendant son fondu",
         [&] {
             // The fade lasts 0.5 s, so after 0.3 s it is still heard; the 0.7 s of the next step
             // goes past its end and leaves time for the voice to be collected.
             m->retirer(blanc, 0.5);
             jouer(0.3);
         },
         {"ouvrir"},
         true},
        {"le dernier retiré, après son fondu", [&] { jouer(0.7); }, {"ouvrir", "fermer"}, false},
        {"un son choisi de nouveau", [&] { rose = ajouter(CouleurBruit::rose); }, {"ouvrir", "fermer", "ouvrir"}, true},
        // A pause closes the output once faded out: a paused device would still take silence.
        {"pause",
         [&] {
             m->mettreEnPause(1);
             jouer(1.5);
         },
         {"ouvrir", "fermer", "ouvrir", "fermer"},
         false},
        {"un son ajouté en pause",
         [&] { blanc = ajouter(CouleurBruit::blanc); },
         {"ouvrir", "fermer", "ouvrir", "fermer"},
         false},
        {"reprise", [&] { m->reprendre(1); }, {"ouvrir", "fermer", "ouvrir", "fermer", "ouvrir"}, true},
        {"fin",
         [&] {
             m->terminerSeance(1);
             jouer(1.5);
         },
         {"ouvrir", "fermer", "ouvrir", "fermer", "ouvrir", "fermer"},
         false},
        {"un son ajouté hors séance",
         [&] { ajouter(CouleurBruit::brun); },
         {"ouvrir", "fermer", "ouvrir", "fermer", "ouvrir", "fermer"},
         false},
    };
    // The state is carried from one step to the next. The checks are not fatal, so the later steps
    // still run after a failure.
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.quoi);
        e.faire();
        EXPECT_EQ(appels(), e.appels);
        EXPECT_EQ(sortie->enMarche(), e.enMarche);
    }
}

TEST_F(TempsReel, LesDerniersSonsRetiresPendantUnePauseFinissentALaReprise)
{
    const Id id = m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    m->commencerSeance(0.1);
    m->mettreEnPause(0.1);
    // Long enough for the pause's fade of 0.1 s and the close that follows it.
    planificateur.avancer(0.3);
    m->retirer(id, 0.1); // the output is closed: the voice's fade waits
    planificateur.avancer(1);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer"}));

    // Resumed, the output plays the end of that fade, then closes once the voice is handed back.
    m->reprendre(0.1);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer", "ouvrir"}));
    // 4800 frames are 0.1 s, the whole of the waiting fade. The next buffer lets the engine hand
    // the voice back, and the scheduler then collects it and closes the output.
    unTampon(4800);
    unTampon(512);
    planificateur.avancer(0.3);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer", "ouvrir", "fermer"}));
    EXPECT_TRUE(m->sons().empty());
    EXPECT_FALSE(m->muet());
}

TEST_F(TempsReel, TerminerFermeLaSortieApresLeFondu)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    m->commencerSeance(5);
    m->terminerSeance(5);
    EXPECT_FALSE(m->seanceEnCours());
    // The close comes a little after the 5 s of the fade: not yet at 5.1 s, but done at 5.2 s.
    planificateur.avancer(5.1);
    EXPECT_EQ(appels(), Strings{"ouvrir"});
    planificateur.avancer(0.1);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer"}));
}

TEST_F(TempsReel, UneSeanceReprisePendantLeFonduNeSArretePas)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    m->commencerSeance(5);
    m->terminerSeance(5);
    planificateur.avancer(2);
    m->commencerSeance(5);
    // Far beyond the time of the dropped close. The log holds a single opening because the output
    // was still running when the session came back.
    planificateur.avancer(60);
    EXPECT_EQ(appels(), Strings{"ouvrir"});
    EXPECT_TRUE(m->seanceEnCours());
}

TEST_F(TempsReel, PauseEtReprise)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    m->mettreEnPause(1); // outside a session: nothing
    planificateur.avancer(5);
    EXPECT_TRUE(appels().empty());
    EXPECT_FALSE(m->enPause());

    m->commencerSeance(1);
    m->reprendre(1); // not paused: nothing, and the output is not opened again
    m->mettreEnPause(1);
    EXPECT_TRUE(m->enPause());
    m->mettreEnPause(1); // one deferred close, not two
    // Past the fade of 1 s and its margin, so a second deferred close would show in the log.
    planificateur.avancer(1.2);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer"}));

    m->reprendre(1);
    EXPECT_FALSE(m->enPause());
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer", "ouvrir"}));

    // A resume before the pause fires cancels it.
    m->mettreEnPause(1);
    planificateur.avancer(0.5);
    m->reprendre(1);
    planificateur.avancer(5);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer", "ouvrir"}));
}

TEST_F(TempsReel, LeNettoyageDUnRetraitRecolteLesVoixTerminees)
{
    for (int i = 0; i < 65; ++i)
        m->ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 0.1f, {}, 0);
    m->retirer(Id{1}, 0);
    // The removed sound leaves the list at once: 2 to 65 remain, which makes 64. Number 65 is
    // still listed although it has no voice, because its refusal is not yet known here.
    EXPECT_EQ(m->sons().size(), 64u);
    unTampon();
    unTampon(); // voice 65 refused and handed back, voice 1 faded out
    unTampon();
    EXPECT_EQ(m->sons().back().valeur, 65u); // nothing collected yet
    // The clean-up set by the removal has now run. It also finds the refused voice: 2 to 64
    // remain, which makes 63.
    planificateur.avancer(0.26);
    EXPECT_EQ(m->sons().size(), 63u);
    EXPECT_EQ(m->sons().back().valeur, 64u);
}

TEST_F(TempsReel, LaSortieEstFermeeAvantLeMoteur)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    m->commencerSeance(1);
    unTampon(100);
    m.reset();
    // 100 frames come from the buffer above and the other 16 from the output while it closes. The
    // count can be read because `etat` outlives the mixer.
    EXPECT_EQ(etat->horlogeALaFermeture, 116); // the output's last call reached a living engine
}

TEST_F(TempsReel, UneSortieQuiRetientLeSonNEstFermeeQuUneFoisLeFonduEntendu)
{
    // An output that holds 0.8 s ahead of the loudspeakers: every close waits that much more than the fade, or
    // the end of the fade, still in the device, would be cut off. It answers a turn after it is asked: a fade
    // started before the answer waits for what it holds all the same.
    etat->retard = 0.8;
    const auto ajouter = [&] { return m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0); };
    const auto jouer = [&](double secondes) {
        // Adding 0.05 again and again may stop just under the target. The small margin prevents an
        // extra step, which would matter with limits only 0.1 s apart.
        for (double t = 0; t < secondes - 1e-9; t += 0.05) {
            unTampon(2400);
            planificateur.avancer(0.05);
        }
    };
    const Id rose = ajouter();
    m->commencerSeance(0.1);

    // 1 s of fade and 0.8 s held by the output make 1.8 s, plus a small margin: still open at 1.9
    // s, closed at 2 s.
    m->mettreEnPause(1);
    jouer(1.9);
    EXPECT_EQ(appels(), Strings{"ouvrir"}) << "closed while the pause's fade is still being heard";
    jouer(0.1);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer"}));

    m->reprendre(0.1);
    // The same sum with the fade of 5 s: the close falls between 5.9 s and 6 s.
    m->terminerSeance(5);
    jouer(5.9);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer", "ouvrir"}));
    jouer(0.1);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer", "ouvrir", "fermer"}));

    // The last sound removed: the voice is handed back once faded out in the engine, the output closes once
    // that end has been heard. A sound chosen meanwhile keeps it open.
    m->commencerSeance(0.1);
    jouer(0.05);
    // After 1 s the fade of 0.5 s is over in the engine, but its end is still on the way to the
    // loudspeakers, so the output is open. The sound added at that moment must call off the close
    // that was waiting.
    m->retirer(rose, 0.5);
    jouer(1.0);
    EXPECT_EQ(appels().size(), 5u);
    const Id blanc = ajouter();
    jouer(1.0);
    EXPECT_EQ(appels().size(), 5u) << "closed under a sound just chosen";
    EXPECT_TRUE(sortie->enMarche());
    // 0.5 s of fade and 0.8 s held make 1.3 s. Handing the voice back and collecting it take a
    // little more, so the close is expected between 1.5 s and 1.7 s.
    m->retirer(blanc, 0.5);
    jouer(1.5);
    EXPECT_EQ(appels().size(), 5u);
    EXPECT_TRUE(sortie->enMarche());
    jouer(0.2);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer", "ouvrir", "fermer", "ouvrir", "fermer"}));
    EXPECT_TRUE(m->sons().empty());
}

// -- The session follows the sound server -------------------------------------------------------------------------

/// Each step: what happens, then how long goes by, then what the output was asked in all, whether the session is
/// silent, and the session's flags.
struct PasDeServeur
{
    const char* quoi;
    std::function<void()> faire;
    // Seconds of scheduler time, passed after `faire` and before the checks. With 0, only what is
    // already due runs, such as the output's answer.
    double attente;
    // The full log from the start, not only the calls of this step.
    Strings appels;
    // True when sound should be heard and is not. A pause, or a session with no sound, is not
    // silent in this sense.
    bool muet;
    bool enPause = false;
};

// Runs the steps one after the other on the same mixer. `etat` is taken by reference, so each
// comparison sees the log as it stands at that moment.
void derouler(Fondation::PlanificateurManuel& planificateur, const Melangeur& m, const SortieFactice::Etat& etat,
              const std::vector<PasDeServeur>& pas)
{
    for (const PasDeServeur& p : pas) {
        SCOPED_TRACE(p.quoi);
        p.faire();
        planificateur.avancer(p.attente);
        EXPECT_EQ(etat.appels, p.appels);
        EXPECT_EQ(m.muet(), p.muet);
        EXPECT_TRUE(m.seanceEnCours()) << "the session stands, whatever the output does";
        EXPECT_EQ(m.enPause(), p.enPause);
    }
}

TEST_F(TempsReel, SansServeurLaSeanceAttendSonSonEtLeRetrouveQuandUnServeurRepond)
{
    // No server at the session's start: asked again 5 s, then 10 s, later (the retry's pace); one starts.
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    // Set before the session starts, because the first opening already meets the refusal.
    etat->reponse = SortieFactice::Reponse::refus;
    derouler(planificateur, *m, *etat,
             {
                 {"la séance commence", [&] { m->commencerSeance(5); }, 0, {"ouvrir"}, true},
                 {"pas de nouvelle demande avant la relance", [] {}, 4.9, {"ouvrir"}, true},
                 {"première relance", [] {}, 0.1, {"ouvrir", "ouvrir"}, true},
                 {"la suivante attend deux fois plus", [] {}, 9.9, {"ouvrir", "ouvrir"}, true},
                 {"un serveur répond",
                  [&] { etat->reponse = SortieFactice::Reponse::joue; },
                  0.1,
                  {"ouvrir", "ouvrir", "ouvrir"},
                  false},
                 {"et rien ne se demande plus", [] {}, 60, {"ouvrir", "ouvrir", "ouvrir"}, false},
             });
    EXPECT_EQ(sortie->etat(), SortieAudio::Etat::joue);
}

TEST_F(TempsReel, UnServeurQuiApparaitEstEssayeSansAttendreLaRelance)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    etat->reponse = SortieFactice::Reponse::refus;
    m->commencerSeance(5);
    // The first retry came at 5 s, so the second is due at 15 s.
    planificateur.avancer(6); // first retry refused too: the next waits 10 s
    ASSERT_EQ(appels(), (Strings{"ouvrir", "ouvrir"}));
    etat->reponse = SortieFactice::Reponse::joue;
    // The emission stands for a server that has just appeared: the third opening must come now, at
    // 6 s, not at 15 s.
    sortie->serveurApparu.emettre();
    planificateur.avancer(0);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "ouvrir", "ouvrir"}));
    EXPECT_FALSE(m->muet());
    // Its socket seen again while it plays: nothing to ask.
    sortie->serveurApparu.emettre();
    // This goes past 15 s, so a retry left over from before would show as a fourth opening.
    planificateur.avancer(30);
    EXPECT_EQ(appels().size(), 3u);
}

TEST_F(TempsReel, UnServeurQuiNeRepondPasRendLaSeanceMuetteApresUnDelaiDeGrace)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    etat->reponse = SortieFactice::Reponse::rien;
    // Silence from the server is not a refusal. The session is said to be silent only once
    // `delaiDeGrace` is over, and no retry is started while the first request is still open. A
    // late answer is accepted and ends the silence.
    derouler(planificateur, *m, *etat,
             {
                 {"la séance commence", [&] { m->commencerSeance(5); }, 0, {"ouvrir"}, false},
                 {"un serveur sain répond dans ce délai", [] {}, Melangeur::delaiDeGrace - 0.1, {"ouvrir"}, false},
                 {"celui-ci se tait", [] {}, 0.1, {"ouvrir"}, true},
                 // Still waiting for that answer: nothing is asked again meanwhile.
                 {"il se tait longtemps", [] {}, 60, {"ouvrir"}, true},
                 {"il se réveille et répond", [&] { sortie->repondre(true); }, 0, {"ouvrir"}, false},
             });
}

TEST_F(TempsReel, UnServeurPerduEstRetrouve)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    // The first loss is retried after 5 s, in vain, then after 10 s with success. Playing resets
    // the pace, so the second loss is retried after 5 s and not after 20 s.
    derouler(planificateur, *m, *etat,
             {
                 {"la séance joue", [&] { m->commencerSeance(1); }, 1, {"ouvrir"}, false},
                 {"le serveur s'en va",
                  [&] {
                      // The answer is changed before the loss, so that the retry 5 s later is
                      // refused.
                      etat->reponse = SortieFactice::Reponse::refus;
                      sortie->perdre();
                  },
                  0,
                  {"ouvrir"},
                  true},
                 {"la relance le trouve absent", [] {}, 5, {"ouvrir", "ouvrir"}, true},
                 {"il revient",
                  [&] { etat->reponse = SortieFactice::Reponse::joue; },
                  10,
                  {"ouvrir", "ouvrir", "ouvrir"},
                  false},
                 // Lost again: the retry's pace starts over, since it played in between.
                 {"perdu de nouveau", [&] { sortie->perdre(); }, 5, {"ouvrir", "ouvrir", "ouvrir", "ouvrir"}, false},
             });
}

TEST_F(TempsReel, PauseRepriseEtSonChoisiMarchentSurUneSeanceSansSon)
{
    etat->reponse = SortieFactice::Reponse::refus;
    // The times add up. The sound is refused at 0 s, so a retry is due at 5 s. The pause takes 2
    // s, and the resume at 2 s does not ask by itself: 3 s later the retry does. Refused again, it
    // waits 10 s, and the sound added at 5 s changes nothing to that. The opening at 15 s
    // succeeds.
    derouler(planificateur, *m, *etat,
             {
                 {"une séance sans son choisi", [&] { m->commencerSeance(5); }, 0, {}, false},
                 // A sound chosen opens the output, which finds no server.
                 {"un son choisi",
                  [&] { m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 2); },
                  0,
                  {"ouvrir"},
                  true},
                 // Nothing should be heard in a pause: nothing to tell, and the output is closed after the fade.
                 {"pause", [&] { m->mettreEnPause(1); }, 2, {"ouvrir", "fermer"}, false, true},
                 // Resumed within the retry's wait: silent at once, asked again when the wait ends.
                 {"reprise", [&] { m->reprendre(1); }, 0, {"ouvrir", "fermer"}, true},
                 {"la relance", [] {}, 3, {"ouvrir", "fermer", "ouvrir"}, true},
                 {"un second son, dans l'attente suivante",
                  [&] { m->ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 1, {}, 2); },
                  0,
                  {"ouvrir", "fermer", "ouvrir"},
                  true},
                 {"le serveur revient",
                  [&] { etat->reponse = SortieFactice::Reponse::joue; },
                  10,
                  {"ouvrir", "fermer", "ouvrir", "ouvrir"},
                  false},
             });
    EXPECT_EQ(m->sons().size(), 2u);
}

TEST_F(TempsReel, UneNouvelleSeanceDemandeLaSortieSansAttendreLaRelance)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    etat->reponse = SortieFactice::Reponse::refus;
    m->commencerSeance(1);
    planificateur.avancer(1);
    m->terminerSeance(1);
    planificateur.avancer(2);
    EXPECT_FALSE(m->muet()); // no session, nothing to tell
    ASSERT_EQ(appels(), (Strings{"ouvrir", "fermer"}));
    etat->reponse = SortieFactice::Reponse::joue;
    // Only 3 s have gone by since the refusal, less than the 5 s of the first wait. Unlike a
    // resume, a new session asks at once: the log is checked before the scheduler moves.
    m->commencerSeance(1);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer", "ouvrir"}));
    planificateur.avancer(0);
    EXPECT_FALSE(m->muet());
}

// -- Changes heard at once ------------------------------------------------------------------------------------------

TEST_F(TempsReel, UnReglageEntenduRendLaSortieVivePuisLeCalmeLaLaisseRetenir)
{
    const Id rose = m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 0.5f, {}, 0);
    m->commencerSeance(5);
    planificateur.avancer(10);
    EXPECT_TRUE(etat->reactivites.empty()) << "a session's start is no change to hear at once";

    // Every change that is heard, each with what it asks of the output, then the return after the calm.
    struct Cas
    {
        // `reactivites` lists the requests made by the change alone, `true` asking for a lively
        // output. The `false` that follows the calm is added by the loop.
        const char* quoi;
        std::function<void()> faire;
        std::vector<bool> reactivites;
    };
    // The order matters: the second case repeats the volume set by the first, so nothing changes
    // and nothing is asked, and the last one removes the sound added just before it.
    const Cas cas[] = {
        {"le volume général", [&] { m->volumeGeneral(0.4f); }, {true}},
        {"le même volume général", [&] { m->volumeGeneral(0.4f); }, {}},
        {"le volume d'un son", [&] { m->regler(0.3f, rose); }, {true}},
        {"un son choisi", [&] { m->ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 1, {}, 2); }, {true}},
        {"un son retiré", [&] { m->retirer(m->sons().back(), 2); }, {true}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        etat->reactivites.clear();
        c.faire();
        EXPECT_EQ(etat->reactivites, c.reactivites);
        // Just before the end of the calm the output must still be lively; the next 0.2 s goes
        // past that end.
        planificateur.avancer(Melangeur::calmeAvantRetour - 0.1);
        EXPECT_EQ(etat->reactivites, c.reactivites);
        planificateur.avancer(0.2);
        // A change that asked for nothing has nothing to undo, so no `false` is expected after it.
        std::vector<bool> attendues = c.reactivites;
        if (!attendues.empty()) attendues.push_back(false);
        EXPECT_EQ(etat->reactivites, attendues);
    }

    // Changes in a row keep it lively: asked once, and the calm counts from the last.
    etat->reactivites.clear();
    // Each change comes 1 s before the calm would end and starts it again. After the last one 1 s
    // is left, which the 1.1 s below goes past.
    for (const float volume : {0.6f, 0.7f, 0.8f}) {
        m->volumeGeneral(volume);
        planificateur.avancer(Melangeur::calmeAvantRetour - 1);
    }
    EXPECT_EQ(etat->reactivites, std::vector<bool>{true});
    planificateur.avancer(1.1);
    EXPECT_EQ(etat->reactivites, (std::vector<bool>{true, false}));
}

TEST_F(TempsReel, LeCalmeNeFaitPasRetenirDavantagePendantLeFonduDUnePause)
{
    etat->retard = 0.8;
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 0.5f, {}, 0);
    m->commencerSeance(0.1);
    planificateur.avancer(1);
    m->volumeGeneral(0.5f);
    // 1 s of calm is left when the pause begins, so the calm ends in the middle of the fade of 10
    // s.
    planificateur.avancer(Melangeur::calmeAvantRetour - 1);
    // The pause's close waits for the end of its fade as held now: the output may not hold more meanwhile.
    m->mettreEnPause(10); // closes 10.95 s later
    planificateur.avancer(10.5);
    EXPECT_EQ(etat->reactivites, std::vector<bool>{true});
    EXPECT_EQ(appels(), Strings{"ouvrir"});
    // This makes 11 s since the pause began, just past the close at 10.95 s.
    planificateur.avancer(0.5);
    EXPECT_EQ(appels(), (Strings{"ouvrir", "fermer"}));
    // The return to holding more is put off, not dropped: it comes once the output is closed.
    planificateur.avancer(Melangeur::calmeAvantRetour);
    EXPECT_EQ(etat->reactivites, (std::vector<bool>{true, false}));
}
