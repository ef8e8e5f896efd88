#include "Sons/Melangeur.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "support/RenduAmbiance.hpp"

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

/// The audio output faked at the platform's edge: it notes what the mixer asks and can fail or lose its device.
/// Like a real output, its last act when destroyed is one more call into the render engine.
class SortieFactice : public SortieAudio
{
public:
    struct Etat
    {
        std::vector<std::string> appels;
        bool echec = false;
        std::int64_t horlogeALaFermeture = -1;
        /// What the output holds ahead of the loudspeakers, in seconds.
        double retard = 0;
    };

    SortieFactice(MoteurDeRendu& moteur, std::shared_ptr<Etat> etat) : moteur_(moteur), etat_(std::move(etat)) {}
    ~SortieFactice() override
    {
        float g[16], d[16];
        moteur_.rendre(g, d, 16);
        etat_->horlogeALaFermeture = moteur_.horloge();
    }

    void demarrer() override
    {
        etat_->appels.push_back("demarrer");
        if (etat_->echec) throw ErreurMelangeur::rendu("aucune sortie audio n'est disponible");
        enMarche_ = true;
    }
    void arreter() override
    {
        etat_->appels.push_back("arreter");
        enMarche_ = false;
    }
    bool enMarche() const override { return enMarche_; }
    double retard() const override { return enMarche_ ? etat_->retard : 0; }

    /// The device went away under the output.
    void perdre()
    {
        enMarche_ = false;
        configurationChangee.emettre();
    }

private:
    MoteurDeRendu& moteur_;
    std::shared_ptr<Etat> etat_;
    bool enMarche_ = false;
};

struct TempsReel : testing::Test
{
    Fondation::PlanificateurManuel planificateur;
    std::shared_ptr<SortieFactice::Etat> etat = std::make_shared<SortieFactice::Etat>();
    SortieFactice* sortie = nullptr;
    std::unique_ptr<Melangeur> m = std::make_unique<Melangeur>(
        Melangeur::Mode::tempsReel, 1, planificateur, [this](MoteurDeRendu& moteur, Fondation::Planificateur&) {
            auto s = std::make_unique<SortieFactice>(moteur, etat);
            sortie = s.get();
            return s;
        });

    std::vector<std::string> appels() const { return etat->appels; }
    /// One buffer through the render engine, as the output's thread would.
    void unTampon(std::uint32_t n = 512)
    {
        std::vector<float> g(n), d(n);
        m->moteur().rendre(g.data(), d.data(), n);
    }
};

struct HorsLigne : testing::Test
{
    Fondation::PlanificateurManuel planificateur;
    Melangeur m{Melangeur::Mode::horsLigne, 42, planificateur};
};

using Strings = std::vector<std::string>;

bool memesEchantillons(const TamponPCM& a, const TamponPCM& b)
{
    if (a.longueur != b.longueur) return false;
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < a.longueur; ++i)
            if (a.canaux[c][i] != b.canaux[c][i]) return false;
    return true;
}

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
    const Id c = m.ajouter(Melangeur::Son::ambiance(Sons::Essai::ambianceEnMemoire()), 0.5f, std::nullopt, 0);
    EXPECT_EQ(c.valeur, 3u);
    EXPECT_EQ(m.sons(), (std::vector<Id>{b, c}));
}

TEST_F(HorsLigne, ReglagesBornesEtIgnoresPourUnSonInconnu)
{
    const Id id = m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.7f, Derive::standard, 0);
    EXPECT_EQ(m.volume(id), 1.0f);
    EXPECT_EQ(m.derive(id), Derive::standard);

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
    m.regler(std::optional<Derive>(), id);
    EXPECT_EQ(m.derive(id), std::nullopt);
    EXPECT_TRUE(m.volume(id).has_value());

    const Id inconnu{99};
    m.regler(0.5f, inconnu);
    m.regler(Derive::ample, inconnu);
    EXPECT_EQ(m.volume(inconnu), std::nullopt);
    EXPECT_EQ(m.derive(inconnu), std::nullopt);
    m.retirer(id, 0);
    EXPECT_EQ(m.volume(id), std::nullopt);
}

TEST_F(HorsLigne, UnSonRetireEstLibereUneFoisSonFonduFini)
{
    // The ambience's buffers are shared with the voice's source: their count tells whether the voice still lives.
    const AmbianceChargee ambiance = Sons::Essai::ambianceEnMemoire();
    const TamponPartage couche = ambiance.couches[0];
    const long seuls = couche.use_count();
    const Id id = m.ajouter(Melangeur::Son::ambiance(ambiance), 1.0f, std::nullopt, 0);
    m.commencerSeance(0);
    m.rendre(0.5);
    ASSERT_GT(couche.use_count(), seuls);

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
    EXPECT_EQ(m.sons().size(), 64u);
    EXPECT_EQ(m.sons().back().valeur, 64u);
}

// -- Offline rendering -----------------------------------------------------------------------------------------

TEST(MelangeurHorsLigne, MemeGraineMemeSon)
{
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
    EXPECT_GT(niveauMoyen(a, 48000, 96000), 1e-5);
    EXPECT_TRUE(memesEchantillons(a, b));
    EXPECT_FALSE(memesEchantillons(a, scenario(43)));
    // Without a seed each sound draws its own from the system.
    EXPECT_FALSE(memesEchantillons(scenario(std::nullopt), scenario(std::nullopt)));
}

TEST_F(HorsLigne, DureesLimites)
{
    const TamponPCM vide = m.rendre(0);
    EXPECT_EQ(vide.capacite, 1u);
    EXPECT_EQ(vide.longueur, 0u);
    EXPECT_EQ(vide.frequence, 48000.0);
    EXPECT_EQ(vide.nombreCanaux(), 2u);
    EXPECT_EQ(m.rendre(-2.5).longueur, 0u);
    EXPECT_EQ(m.rendre(0.5 / 48000 + 1e-9).longueur, 1u); // rounded to the nearest frame
    EXPECT_EQ(m.rendre(1.25).longueur, 60000u);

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
        EXPECT_THROW(m.rendre(duree, {}), Melangeur::Erreur);
    }
}

TEST(MelangeurErreur, Messages)
{
    EXPECT_EQ(Melangeur::Erreur::rendu("tampon impossible à créer").description(),
              "Le rendu a échoué : tampon impossible à créer.");
    EXPECT_EQ(Melangeur::Erreur::rendu("statut -10").description(), "Le rendu a échoué : statut -10.");
    EXPECT_EQ(Melangeur::Erreur::pasHorsLigne().description(),
              "Le rendu en fichier n'est possible qu'en mode hors ligne.");
    EXPECT_EQ(Melangeur::Erreur::pasHorsLigne(), Melangeur::Erreur::pasHorsLigne());
    EXPECT_FALSE(Melangeur::Erreur::rendu("a") == Melangeur::Erreur::rendu("b"));
}

TEST_F(HorsLigne, RenduScripte)
{
    std::vector<std::pair<std::string, std::int64_t>> vus;
    auto noter = [&vus](std::string nom) {
        return [&vus, nom](Melangeur& x) { vus.emplace_back(nom, x.moteur().horloge()); };
    };
    const TamponPCM t = m.rendre(2.0, {{1.0, noter("a 1.0")},
                                       {3.0, noter("a 3.0")},
                                       {0.5, noter("a 0.5")},
                                       {1.0, noter("b 1.0")},
                                       {std::nan(""), noter("nan")}});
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
    for (Melangeur* x : {&scripte, &aLaMain})
        x->ajouter(Melangeur::Son::bruit(CouleurBruit::brun), 1, {}, 0.2);

    const TamponPCM a = scripte.rendre(1.5, {{0.4, [](Melangeur& x) { x.commencerSeance(0.3); }}});
    const TamponPCM debut = aLaMain.rendre(0.4);
    aLaMain.commencerSeance(0.3);
    const TamponPCM fin = aLaMain.rendre(1.1);

    ASSERT_EQ(a.longueur, debut.longueur + fin.longueur);
    for (std::size_t c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < debut.longueur; ++i)
            ASSERT_EQ(a.canaux[c][i], debut.canaux[c][i]);
        for (std::size_t i = 0; i < fin.longueur; ++i)
            ASSERT_EQ(a.canaux[c][debut.longueur + i], fin.canaux[c][i]);
    }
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
        evenements.push_back({1.7, [bruit](Melangeur& x) { x.retirer(bruit, 0.5); }});
        evenements.push_back({0.3, [bruit](Melangeur& x) { x.regler(0.3f, bruit); }});
        return evenements;
    };
    Fondation::PlanificateurManuel p1, p2;
    Melangeur enUnTampon(Melangeur::Mode::horsLigne, 5, p1);
    Melangeur parMorceaux(Melangeur::Mode::horsLigne, 5, p2);
    const TamponPCM attendu = enUnTampon.rendre(2.5, scenario(enUnTampon));
    EXPECT_EQ(attendu.longueur, 120001u);
    EXPECT_EQ(attendu.capacite, attendu.longueur);

    std::vector<float> gauche, droite;
    std::size_t plusGrandMorceau = 0;
    parMorceaux.rendre(2.5, scenario(parMorceaux), [&](std::span<const float> g, std::span<const float> d) {
        ASSERT_EQ(g.size(), d.size());
        plusGrandMorceau = std::max(plusGrandMorceau, g.size());
        gauche.insert(gauche.end(), g.begin(), g.end());
        droite.insert(droite.end(), d.begin(), d.end());
    });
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
    EXPECT_EQ(morceaux, 1);
    EXPECT_EQ(m.moteur().horloge(), Melangeur::tramesParMorceau);

    Melangeur tempsReel(Melangeur::Mode::tempsReel, 1, planificateur,
                        [](MoteurDeRendu& moteur, Fondation::Planificateur&) {
                            return std::make_unique<SortieFactice>(moteur, std::make_shared<SortieFactice::Etat>());
                        });
    try {
        tempsReel.rendre(1.0, {}, [](std::span<const float>, std::span<const float>) {});
        ADD_FAILURE() << "no error";
    } catch (const Melangeur::Erreur& e) {
        EXPECT_EQ(e.cas(), Melangeur::Erreur::Cas::pasHorsLigne);
    }
}

TEST_F(HorsLigne, UneActionQuiEchoueArreteLeRendu)
{
    EXPECT_THROW(m.rendre(1.0, {{0.5, [](Melangeur&) { throw std::runtime_error("raté"); }}}), std::runtime_error);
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
    EXPECT_EQ(planificateur.nombreEnAttente(), 0u);
}

TEST(MelangeurHorsLigne, UnMelangeurTempsReelNeRendPasEnMemoire)
{
    Fondation::PlanificateurManuel planificateur;
    Melangeur m(Melangeur::Mode::tempsReel, 1, planificateur, [](MoteurDeRendu& moteur, Fondation::Planificateur&) {
        return std::make_unique<SortieFactice>(moteur, std::make_shared<SortieFactice::Etat>());
    });
    try {
        m.rendre(1.0);
        ADD_FAILURE() << "no error";
    } catch (const Melangeur::Erreur& e) {
        EXPECT_EQ(e.cas(), Melangeur::Erreur::Cas::pasHorsLigne);
    }
    EXPECT_THROW(m.rendre(1.0, {}), Melangeur::Erreur);
}

// -- Sessions in real time -------------------------------------------------------------------------------------

TEST_F(TempsReel, CommencerDemarreLaSortieEtOuvreLaSeance)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 0.5f, std::nullopt, 0);
    EXPECT_TRUE(appels().empty()); // nothing started at creation, nor by a sound outside a session
    m->commencerSeance(Melangeur::Fondus::seance);
    EXPECT_EQ(appels(), Strings{"demarrer"});
    EXPECT_TRUE(m->seanceEnCours());
    EXPECT_FALSE(m->enPause());
    m->commencerSeance(Melangeur::Fondus::seance); // already running: not started twice
    EXPECT_EQ(appels(), Strings{"demarrer"});
}

TEST_F(TempsReel, UnDemarrageEnEchecNeChangeRien)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 1, {}, 0);
    etat->echec = true;
    try {
        m->commencerSeance(5);
        ADD_FAILURE() << "no error";
    } catch (const Melangeur::Erreur& e) {
        EXPECT_EQ(e.description(), "Le rendu a échoué : aucune sortie audio n'est disponible.");
    }
    EXPECT_FALSE(m->seanceEnCours());
    // Nor was the session gain opened: the voice stays silent.
    std::vector<float> g(4096), d(4096);
    m->moteur().rendre(g.data(), d.data(), 4096);
    for (const float x : g)
        ASSERT_EQ(x, 0.0f);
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
    // The deferred stops still run (closing nothing): only never a start.
    const Strings faits = appels();
    EXPECT_EQ(std::count(faits.begin(), faits.end(), "demarrer"), 0);
    EXPECT_TRUE(m->seanceEnCours());
    EXPECT_FALSE(sortie->enMarche());
}

TEST_F(TempsReel, LaSortieSuitLesSonsQuOnEntend)
{
    // Each step, then the output's calls so far and whether it plays. Sounds are added without a fade and
    // removed over 0.5 s; `unTampon` stands for the output's thread, which hands the ended voices back.
    Id rose{0}, blanc{0};
    struct Etape
    {
        const char* quoi;
        std::function<void()> faire;
        Strings appels;
        bool enMarche;
    };
    const auto ajouter = [&](CouleurBruit couleur) { return m->ajouter(Melangeur::Son::bruit(couleur), 1, {}, 0); };
    const auto jouer = [&](double secondes) {
        for (double t = 0; t < secondes; t += 0.05) {
            unTampon(2400);
            planificateur.avancer(0.05);
        }
    };
    const Etape etapes[] = {
        {"séance sans son", [&] { m->commencerSeance(1); }, {}, false},
        {"un premier son", [&] { rose = ajouter(CouleurBruit::rose); }, {"demarrer"}, true},
        {"un second son", [&] { blanc = ajouter(CouleurBruit::blanc); }, {"demarrer"}, true},
        {"le premier retiré",
         [&] {
             m->retirer(rose, 0.5);
             jouer(1);
         },
         {"demarrer"},
         true},
        // The last sound's fade-out is heard to its end; the output closes once the voice is handed back.
        {"le dernier retiré, pendant son fondu",
         [&] {
             m->retirer(blanc, 0.5);
             jouer(0.3);
         },
         {"demarrer"},
         true},
        {"le dernier retiré, après son fondu", [&] { jouer(0.7); }, {"demarrer", "arreter"}, false},
        {"un son choisi de nouveau",
         [&] { rose = ajouter(CouleurBruit::rose); },
         {"demarrer", "arreter", "demarrer"},
         true},
        // A pause closes the output once faded out: a paused device would still take silence.
        {"pause",
         [&] {
             m->mettreEnPause(1);
             jouer(1.5);
         },
         {"demarrer", "arreter", "demarrer", "arreter"},
         false},
        {"un son ajouté en pause",
         [&] { blanc = ajouter(CouleurBruit::blanc); },
         {"demarrer", "arreter", "demarrer", "arreter"},
         false},
        {"reprise", [&] { m->reprendre(1); }, {"demarrer", "arreter", "demarrer", "arreter", "demarrer"}, true},
        {"fin",
         [&] {
             m->terminerSeance(1);
             jouer(1.5);
         },
         {"demarrer", "arreter", "demarrer", "arreter", "demarrer", "arreter"},
         false},
        {"un son ajouté hors séance",
         [&] { ajouter(CouleurBruit::brun); },
         {"demarrer", "arreter", "demarrer", "arreter", "demarrer", "arreter"},
         false},
    };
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
    planificateur.avancer(0.3);
    m->retirer(id, 0.1); // the output is closed: the voice's fade waits
    planificateur.avancer(1);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter"}));

    // Resumed, the output plays the end of that fade, then closes once the voice is handed back.
    m->reprendre(0.1);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter", "demarrer"}));
    unTampon(4800);
    unTampon(512);
    planificateur.avancer(0.3);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter", "demarrer", "arreter"}));
    EXPECT_TRUE(m->sons().empty());
}

TEST_F(TempsReel, UneSortieQuiNeSOuvrePasPourUnSonAjouteEstSignalee)
{
    m->commencerSeance(1); // no sound: nothing to open, nothing fails
    std::vector<std::string> echecs;
    const Fondation::Connexion c =
        m->echecSortie.connecter([&](const Melangeur::Erreur& e) { echecs.push_back(e.description()); });
    etat->echec = true;
    const Id id = m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    EXPECT_EQ(echecs, Strings{"Le rendu a échoué : aucune sortie audio n'est disponible."});
    EXPECT_EQ(m->sons(), std::vector<Id>{id}); // the sound stays in the mix
    // The next sound tries again.
    etat->echec = false;
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 1, {}, 0);
    EXPECT_EQ(echecs.size(), 1u);
    EXPECT_TRUE(sortie->enMarche());
}

TEST_F(TempsReel, TerminerArreteLaSortieApresLeFondu)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    m->commencerSeance(5);
    m->terminerSeance(5);
    EXPECT_FALSE(m->seanceEnCours());
    planificateur.avancer(5.1);
    EXPECT_EQ(appels(), Strings{"demarrer"});
    planificateur.avancer(0.1);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter"}));
}

TEST_F(TempsReel, UneSeanceReprisePendantLeFonduNeSArretePas)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    m->commencerSeance(5);
    m->terminerSeance(5);
    planificateur.avancer(2);
    m->commencerSeance(5);
    planificateur.avancer(60);
    EXPECT_EQ(appels(), Strings{"demarrer"});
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
    m->reprendre(1); // not paused: nothing, and the output is not started again
    m->mettreEnPause(1);
    EXPECT_TRUE(m->enPause());
    m->mettreEnPause(1);
    EXPECT_EQ(planificateur.nombreEnAttente(), 1u); // one deferred pause, not two
    planificateur.avancer(1.2);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter"}));

    m->reprendre(1);
    EXPECT_FALSE(m->enPause());
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter", "demarrer"}));

    // A resume before the pause fires cancels it.
    m->mettreEnPause(1);
    planificateur.avancer(0.5);
    m->reprendre(1);
    planificateur.avancer(5);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter", "demarrer"}));
}

TEST_F(TempsReel, UneRepriseEnEchecResteEnPause)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    m->commencerSeance(1);
    m->mettreEnPause(1);
    planificateur.avancer(2);
    etat->echec = true;
    EXPECT_THROW(m->reprendre(1), Melangeur::Erreur);
    EXPECT_TRUE(m->enPause());
    EXPECT_TRUE(m->seanceEnCours());
}

TEST_F(TempsReel, UnPeripheriquePerduEstRedemarreSeulementEnSeance)
{
    m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0);
    sortie->perdre(); // no session: nothing
    EXPECT_TRUE(appels().empty());

    m->commencerSeance(1);
    sortie->perdre();
    EXPECT_EQ(appels(), (Strings{"demarrer", "demarrer"}));
    EXPECT_TRUE(sortie->enMarche());

    etat->echec = true;
    EXPECT_NO_THROW(sortie->perdre()); // a failed restart is ignored
    etat->echec = false;

    m->mettreEnPause(1);
    sortie->perdre();
    m->terminerSeance(1);
    sortie->perdre();
    EXPECT_EQ(appels(), (Strings{"demarrer", "demarrer", "demarrer"}));
}

TEST_F(TempsReel, LeNettoyageDUnRetraitRecolteLesVoixTerminees)
{
    for (int i = 0; i < 65; ++i)
        m->ajouter(Melangeur::Son::bruit(CouleurBruit::blanc), 0.1f, {}, 0);
    m->retirer(Id{1}, 0);
    EXPECT_EQ(m->sons().size(), 64u);
    unTampon();
    unTampon(); // voice 65 refused and handed back, voice 1 faded out
    unTampon();
    EXPECT_EQ(m->sons().back().valeur, 65u); // nothing collected yet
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
    EXPECT_EQ(etat->horlogeALaFermeture, 116); // the output's last call reached a living engine
}

TEST_F(TempsReel, UneSortieQuiRetientLeSonNEstFermeeQuUneFoisLeFonduEntendu)
{
    // An output that holds 0.8 s ahead of the loudspeakers: every close waits that much more than the fade, or
    // the end of the fade, still in the device, would be cut off.
    etat->retard = 0.8;
    const auto ajouter = [&] { return m->ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1, {}, 0); };
    const auto jouer = [&](double secondes) {
        for (double t = 0; t < secondes - 1e-9; t += 0.05) {
            unTampon(2400);
            planificateur.avancer(0.05);
        }
    };
    const Id rose = ajouter();
    m->commencerSeance(0.1);

    m->mettreEnPause(1);
    jouer(1.9);
    EXPECT_EQ(appels(), Strings{"demarrer"}) << "closed while the pause's fade is still being heard";
    jouer(0.1);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter"}));

    m->reprendre(0.1);
    m->terminerSeance(5);
    jouer(5.9);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter", "demarrer"}));
    jouer(0.1);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter", "demarrer", "arreter"}));

    // The last sound removed: the voice is handed back once faded out in the engine, the output closes once
    // that end has been heard. A sound chosen meanwhile keeps it open.
    m->commencerSeance(0.1);
    m->retirer(rose, 0.5);
    jouer(1.0);
    EXPECT_EQ(appels().size(), 5u);
    const Id blanc = ajouter();
    jouer(1.0);
    EXPECT_EQ(appels().size(), 5u) << "closed under a sound just chosen";
    EXPECT_TRUE(sortie->enMarche());
    m->retirer(blanc, 0.5);
    jouer(1.5);
    EXPECT_EQ(appels().size(), 5u);
    EXPECT_TRUE(sortie->enMarche());
    jouer(0.2);
    EXPECT_EQ(appels(), (Strings{"demarrer", "arreter", "demarrer", "arreter", "demarrer", "arreter"}));
    EXPECT_TRUE(m->sons().empty());
}
