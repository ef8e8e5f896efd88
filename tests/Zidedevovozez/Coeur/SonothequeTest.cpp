// The sound library over the real mixer, with the audio output faked at the platform's edge and ambience loads
// completed by hand, so that every interleaving of synchronisations and loads is played out step by step.

#include "Zidedevovozez/Coeur/Sonotheque.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/support/SortieFactice.hpp"
#include "commun/DossierTemporaire.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace Zidedevovozez;
using Sons::Derive;
using Sons::Melangeur;
using Textes = std::vector<std::string>;

namespace {

using Sons::Essai::SortieFactice;

struct SonothequeTest : testing::Test
{
    Essai::DossierTemporaire config;
    Essai::DossierTemporaire sons;
    Fondation::PlanificateurManuel planificateur;
    Preferences prefs{config.chemin(), planificateur};
    std::shared_ptr<SortieFactice::Etat> sortie = std::make_shared<SortieFactice::Etat>();
    /// The output of the last mixer made.
    SortieFactice* laSortie = nullptr;
    bool fabriqueEnPanne = false;
    int melangeursFaits = 0;

    /// A load asked of the loader, waiting for the test to complete it.
    struct Chargement
    {
        Sons::DescriptionAmbiance description;
        std::function<void(Sons::CatalogueAmbiances::ResultatChargement)> rendre;
    };
    std::vector<Chargement> chargements;
    std::unique_ptr<Sonotheque> s;

    void SetUp() override
    {
        for (const char* fichier : {"pluie-legere-a.flac", "pluie-legere-ponctuel-1.flac", "cafe-a.wav", "cafe-b.wav",
                                    "feu-a.flac", "inconnue-a.wav", "orage-ponctuel-1.wav"})
            sons.toucher(fichier);
        s = creer(sons.chemin());
    }

    std::unique_ptr<Sonotheque> creer(const std::filesystem::path& dossier)
    {
        return std::make_unique<Sonotheque>(
            prefs, planificateur, dossier,
            [this]() -> std::unique_ptr<Melangeur> {
                if (fabriqueEnPanne) throw Sons::ErreurMelangeur::rendu("pas de son");
                ++melangeursFaits;
                return std::make_unique<Melangeur>(Melangeur::Mode::tempsReel, 7, planificateur,
                                                   Sons::Essai::fabriqueFactice(sortie, &laSortie));
            },
            [this](Sons::DescriptionAmbiance d, auto rendre) {
                chargements.push_back({std::move(d), rendre});
            });
    }

    Melangeur& m() { return *s->melangeur(); }
    Sons::IdentifiantSon handle(const std::string& id) const { return s->dansLeMelange().at(id); }
    Textes dansLeMelange() const
    {
        Textes ids;
        for (const auto& [id, h] : s->dansLeMelange())
            ids.push_back(id);
        return ids;
    }

    /// Completes the `i`-th load: with a small ambience built from its description, or with a failure.
    void charger(std::size_t i, bool reussi = true)
    {
        const Chargement c = chargements.at(i);
        if (!reussi) return c.rendre(Sons::ErreurChargement::illisible(c.description.id + "-a.wav"));
        Sons::AmbianceChargee a{c.description, {}, {}, {}};
        for (std::size_t k = 0; k < c.description.couches.size(); ++k)
            a.couches.push_back(std::make_shared<const Sons::TamponStereo>(std::vector<float>(4800, 0.05f),
                                                                           std::vector<float>(4800, 0.05f)));
        c.rendre(std::move(a));
    }

    /// Root mean square of the left channel over `de`...`a` seconds of the next `duree` seconds of the mix.
    std::vector<float> rendre(double duree)
    {
        const auto n = static_cast<std::size_t>(duree * 48000);
        std::vector<float> g(n), d(n);
        m().moteur().rendre(g.data(), d.data(), static_cast<std::uint32_t>(n));
        return g;
    }
    static double niveau(const std::vector<float>& x, double de, double a)
    {
        double somme = 0;
        const auto i0 = static_cast<std::size_t>(de * 48000);
        const auto i1 = static_cast<std::size_t>(a * 48000);
        for (std::size_t i = i0; i < i1; ++i)
            somme += double(x[i]) * x[i];
        return std::sqrt(somme / double(i1 - i0));
    }
};

} // namespace

// -- The catalogue ------------------------------------------------------------------------------------------------

TEST_F(SonothequeTest, LeCatalogueProposeLesBruitsPuisLesAmbiancesDeLaListeDansSonOrdre)
{
    const std::vector<Sons::DescriptionAmbiance> inventaire = Sons::CatalogueAmbiances::inventaire(sons.chemin());
    auto description = [&](const std::string& id) {
        for (const auto& d : inventaire)
            if (d.id == id) return d;
        throw std::logic_error(id);
    };
    using Son = Sonotheque::SonPropose;
    const std::vector<Son> attendus{
        {"bruit-blanc", "Bruit blanc", Sons::CouleurBruit::blanc, std::nullopt},
        {"bruit-rose", "Bruit rose", Sons::CouleurBruit::rose, std::nullopt},
        {"bruit-brun", "Bruit brun", Sons::CouleurBruit::brun, std::nullopt},
        // In the list's order, not the folder's: "inconnue" is not proposed, "orage" has no layer.
        {"pluie-legere", "Pluie légère", std::nullopt, description("pluie-legere")},
        {"feu", "Feu de bois", std::nullopt, description("feu")},
        {"cafe", "Café", std::nullopt, description("cafe")},
    };
    EXPECT_EQ(s->sonsProposes(), attendus);
    EXPECT_NE(std::hash<Son>{}(attendus[3]), std::hash<Son>{}(attendus[4]));

    // Only noises when the folder is missing, or holds no ambience of the list.
    Essai::DossierTemporaire autres;
    autres.toucher("marais-a.wav");
    for (const std::filesystem::path& dossier : {sons / "absent", autres.chemin(), std::filesystem::path()}) {
        SCOPED_TRACE(dossier.string());
        const auto seul = creer(dossier);
        EXPECT_EQ(seul->sonsProposes(), std::vector<Son>(attendus.begin(), attendus.begin() + 3));
    }
    EXPECT_EQ(Sonotheque::titreAmbiance("vent-arbres"), "Vent dans les arbres");
    EXPECT_EQ(Sonotheque::titreAmbiance("marais"), "marais");
}

// -- Synchronisation ------------------------------------------------------------------------------------------------

TEST_F(SonothequeTest, LaPremiereSynchronisationAjouteLeBruitRoseUneSecondeNeFaitQueReappliquer)
{
    EXPECT_EQ(s->melangeur(), nullptr); // no mixer before the first synchronisation
    s->synchroniser();
    ASSERT_NE(s->melangeur(), nullptr);
    EXPECT_EQ(m().volumeGeneral(), 0.8f);
    EXPECT_EQ(dansLeMelange(), Textes{"bruit-rose"});
    const Sons::IdentifiantSon rose = handle("bruit-rose");
    EXPECT_EQ(m().sons(), std::vector<Sons::IdentifiantSon>{rose});
    EXPECT_EQ(m().volume(rose), 0.7f);
    EXPECT_EQ(m().derive(rose), Derive::standard);
    EXPECT_TRUE(sortie->appels.empty()); // syncing plays nothing by itself

    prefs.volumes.affecter({{"bruit-rose", 0.3}});
    prefs.sonVivant.affecter(false);
    prefs.volumeGeneral.affecter(1.4);
    s->synchroniser();
    EXPECT_EQ(melangeursFaits, 1);
    EXPECT_EQ(m().sons(), std::vector<Sons::IdentifiantSon>{rose});
    EXPECT_EQ(m().volume(rose), 0.3f);
    EXPECT_EQ(m().derive(rose), std::nullopt);
    EXPECT_EQ(m().volumeGeneral(), 1.0f);
}

TEST_F(SonothequeTest, UnSonEntreEtSortEnDeuxSecondesSansDeriveQuandLeSonNEstPasVivant)
{
    prefs.sonsActifs.affecter({"bruit-blanc"});
    prefs.volumes.affecter({{"bruit-blanc", 0.3}});
    prefs.sonVivant.affecter(false);
    s->synchroniser();
    EXPECT_EQ(m().derive(handle("bruit-blanc")), std::nullopt);
    m().commencerSeance(0); // the session curve open at once: only the sound's own fade is heard

    const std::vector<float> entree = rendre(3.0);
    const double plein = niveau(entree, 2.5, 3.0);
    ASSERT_GT(plein, 1e-3);
    // Half way through a fade its gain is a quarter (the fade's eased curve, squared, is 0.5² there): 1.5 s or
    // 2.5 s would give about 0.55 or 0.12.
    EXPECT_LT(niveau(entree, 0.0, 0.1), 0.01 * plein);
    EXPECT_NEAR(niveau(entree, 0.95, 1.05) / plein, 0.25, 0.03);

    // An empty list fades every sound out over the same 2 s and empties the mix.
    prefs.sonsActifs.affecter({});
    s->synchroniser();
    EXPECT_TRUE(s->dansLeMelange().empty());
    EXPECT_TRUE(m().sons().empty());
    const std::vector<float> sortieDuSon = rendre(3.0);
    EXPECT_NEAR(niveau(sortieDuSon, 0.95, 1.05) / plein, 0.25, 0.03);
    EXPECT_LT(niveau(sortieDuSon, 2.5, 3.0), 1e-4);
}

TEST_F(SonothequeTest, UnIdentifiantQueLeCatalogueNeProposePasEstSauteEtGarde)
{
    prefs.sonsActifs.affecter({"marais", "bruit-brun", "orage"});
    s->synchroniser();
    EXPECT_EQ(dansLeMelange(), Textes{"bruit-brun"});
    EXPECT_EQ(prefs.sonsActifs(), (Textes{"marais", "bruit-brun", "orage"}));
    EXPECT_TRUE(chargements.empty());
}

// -- Ambience loads -------------------------------------------------------------------------------------------------

TEST_F(SonothequeTest, UneAmbianceSeChargeUneFoisPuisSertDepuisLesCharges)
{
    prefs.sonsActifs.affecter({"cafe"});
    bool fini = false;
    s->synchroniser([&] { fini = true; });
    ASSERT_EQ(chargements.size(), 1u);
    EXPECT_EQ(chargements[0].description, s->sonsProposes()[5].description);
    EXPECT_FALSE(fini); // the walk waits for the load
    EXPECT_TRUE(s->dansLeMelange().empty());
    charger(0);
    EXPECT_TRUE(fini);
    EXPECT_EQ(dansLeMelange(), Textes{"cafe"});
    EXPECT_EQ(s->charges().count("cafe"), 1u);

    // Off, then on again: played from what was loaded, no second load.
    prefs.sonsActifs.affecter({});
    s->synchroniser();
    prefs.sonsActifs.affecter({"cafe"});
    s->synchroniser();
    EXPECT_EQ(chargements.size(), 1u);
    EXPECT_EQ(dansLeMelange(), Textes{"cafe"});
    EXPECT_EQ(m().sons().size(), 1u);
}

TEST_F(SonothequeTest, UnChargementEnCoursPourUnSonCoupeNAjouteRien)
{
    prefs.sonsActifs.affecter({"pluie-legere"});
    s->synchroniser();
    ASSERT_EQ(chargements.size(), 1u);
    s->basculer("pluie-legere");
    planificateur.executerTours();
    charger(0);
    EXPECT_TRUE(s->dansLeMelange().empty());
    EXPECT_TRUE(m().sons().empty());
    EXPECT_EQ(s->charges().count("pluie-legere"), 1u); // what was loaded is kept all the same
}

TEST_F(SonothequeTest, DeuxSynchronisationsQuiChargentLeMemeSonNeLAjoutentQuUneFois)
{
    prefs.sonsActifs.affecter({"feu", "bruit-rose"});
    s->synchroniser();
    s->synchroniser();
    ASSERT_EQ(chargements.size(), 2u);
    // Both walks wait at the ambience: the noise after it is not reached yet.
    EXPECT_EQ(dansLeMelange(), Textes{});
    charger(1);
    EXPECT_EQ(dansLeMelange(), (Textes{"bruit-rose", "feu"}));
    charger(0);
    EXPECT_EQ(dansLeMelange(), (Textes{"bruit-rose", "feu"}));
    EXPECT_EQ(m().sons().size(), 2u);
}

TEST_F(SonothequeTest, UnChargementRateDonneLErreurLesAutresSonsPassentEtLaSynchronisationSuivanteReessaie)
{
    std::vector<std::optional<std::string>> erreurs;
    auto c = s->changementErreur().connecter([&](const auto& e) { erreurs.push_back(e); });
    prefs.sonsActifs.affecter({"bruit-rose", "cafe", "pluie-legere"});
    s->synchroniser();
    EXPECT_EQ(dansLeMelange(), Textes{"bruit-rose"});
    ASSERT_EQ(chargements.size(), 1u);
    charger(0, false);
    EXPECT_EQ(s->erreur(), "« Café » n'a pas pu être lu.");
    ASSERT_EQ(chargements.size(), 2u); // the walk went on to the next ambience
    charger(1);
    EXPECT_EQ(dansLeMelange(), (Textes{"bruit-rose", "pluie-legere"}));
    EXPECT_EQ(prefs.sonsActifs(), (Textes{"bruit-rose", "cafe", "pluie-legere"}));
    EXPECT_EQ(s->charges().count("cafe"), 0u);

    // The next synchronisation tries the failed one again; the same failure sets the same text.
    s->synchroniser();
    ASSERT_EQ(chargements.size(), 3u);
    EXPECT_EQ(chargements[2].description.id, "cafe");
    charger(2, false);
    EXPECT_EQ(s->erreur(), "« Café » n'a pas pu être lu.");
    EXPECT_EQ(erreurs.size(), 1u);
    s->synchroniser();
    charger(3);
    EXPECT_EQ(dansLeMelange(), (Textes{"bruit-rose", "cafe", "pluie-legere"}));
    EXPECT_EQ(s->erreur(), "« Café » n'a pas pu être lu."); // never cleared by the library itself
}

TEST_F(SonothequeTest, LaDeriveEstCelleDAvantLeChargementLeVolumeCeluiDeLAjout)
{
    prefs.sonsActifs.affecter({"feu"});
    s->synchroniser();
    prefs.sonVivant.affecter(false);
    s->reglerVolume(0.25, "feu");
    charger(0);
    EXPECT_EQ(m().derive(handle("feu")), Derive::standard);
    EXPECT_EQ(m().volume(handle("feu")), 0.25f);
}

// -- The user's choices ---------------------------------------------------------------------------------------------

TEST_F(SonothequeTest, BasculerAjouteOuRetireLaPremiereOccurrenceEtSynchroniseAuTourSuivant)
{
    int ajouts = 0;
    s->quandSonAjoute = [&] { ++ajouts; };
    int notifications = 0;
    auto c = prefs.sonsActifs.changement().connecter([&](const Textes&) { ++notifications; });

    s->basculer("bruit-brun");
    EXPECT_EQ(prefs.sonsActifs(), (Textes{"bruit-rose", "bruit-brun"}));
    EXPECT_EQ(prefs.d().at("sonsActifs"), Fondation::Json::Valeur::array({"bruit-rose", "bruit-brun"}));
    EXPECT_EQ(ajouts, 1);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(s->melangeur(), nullptr); // the synchronisation waits for the next turn
    planificateur.executerTours();
    EXPECT_EQ(dansLeMelange(), (Textes{"bruit-brun", "bruit-rose"}));

    s->basculer("bruit-brun");
    EXPECT_EQ(prefs.sonsActifs(), Textes{"bruit-rose"});
    EXPECT_EQ(ajouts, 1);
    EXPECT_EQ(notifications, 2);
    planificateur.executerTours();
    EXPECT_EQ(dansLeMelange(), Textes{"bruit-rose"});

    // A list holding an id twice loses only its first occurrence: the sound plays on.
    prefs.sonsActifs.affecter({"bruit-blanc", "bruit-rose", "bruit-blanc"});
    s->synchroniser();
    s->basculer("bruit-blanc");
    EXPECT_EQ(prefs.sonsActifs(), (Textes{"bruit-rose", "bruit-blanc"}));
    planificateur.executerTours();
    EXPECT_EQ(dansLeMelange(), (Textes{"bruit-blanc", "bruit-rose"}));
    EXPECT_EQ(ajouts, 1);
}

TEST_F(SonothequeTest, LeVolumeEstGardeTelQuelEtBorneParLeMelangeur)
{
    s->synchroniser();
    s->reglerVolume(1.7, "bruit-rose");
    EXPECT_EQ(prefs.volumes().at("bruit-rose"), 1.7);
    EXPECT_EQ(prefs.d().at("volumes").at("bruit-rose"), 1.7);
    EXPECT_EQ(m().volume(handle("bruit-rose")), 1.0f);

    // A sound that is not playing: only stored, and used when it is added.
    s->reglerVolume(0.25, "bruit-brun");
    EXPECT_EQ(m().sons().size(), 1u);
    prefs.sonsActifs.affecter({"bruit-rose", "bruit-brun"});
    s->synchroniser();
    EXPECT_EQ(m().volume(handle("bruit-brun")), 0.25f);
}

// -- Listening outside a session and the session sounds -------------------------------------------------------------

TEST_F(SonothequeTest, EcouterHorsSeanceAgitAChaqueAffectation)
{
    bool enSeance = false;
    s->enSeance = [&] { return enSeance; };
    int notifications = 0;
    auto c = s->changementEcouteHorsSeance().connecter([&](const bool&) { ++notifications; });

    struct Etape
    {
        const char* quoi;
        std::function<void()> avant;
        bool valeur;
        int notifications;
        bool seanceDuMelangeur;
        bool sortieEnMarche;
    };
    const Etape etapes[] = {
        {"allumer", [] {}, true, 1, true, true},
        // Again while on: nobody is told, but it synchronises and starts the session curve again.
        {"rallumer après une perte de la sortie",
         [&] {
             prefs.sonsActifs.affecter({"bruit-rose", "bruit-blanc"});
             laSortie->perdre();
         },
         true, 1, true, true},
        // Off during a session: the session's sounds go on.
        {"éteindre pendant une séance", [&] { enSeance = true; }, false, 2, true, true},
        {"éteindre hors séance", [&] { enSeance = false; }, false, 2, false, false},
        {"rallumer", [] {}, true, 3, true, true},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.quoi);
        e.avant();
        const std::size_t demarrages = std::count(sortie->appels.begin(), sortie->appels.end(), "ouvrir");
        s->ecouteHorsSeance(e.valeur);
        EXPECT_EQ(s->ecouteHorsSeance(), e.valeur);
        EXPECT_EQ(notifications, e.notifications);
        // Switching on acts on the next turn; the output stops once the 1.0 s fade is over.
        planificateur.executerTours();
        planificateur.avancer(1.5);
        EXPECT_EQ(m().seanceEnCours(), e.seanceDuMelangeur);
        EXPECT_EQ(laSortie->enMarche(), e.sortieEnMarche);
        if (e.valeur) {
            EXPECT_EQ(std::count(sortie->appels.begin(), sortie->appels.end(), "ouvrir"), demarrages + 1);
        }
    }
    EXPECT_EQ(dansLeMelange(), (Textes{"bruit-blanc", "bruit-rose"}));
    EXPECT_EQ(s->erreur(), std::nullopt);
}

TEST_F(SonothequeTest, LeSonQuiNeVientPasSeDitPendantLaSeanceTantQueRienNeJoue)
{
    bool enSeance = false;
    s->enSeance = [&] { return enSeance; };
    std::vector<bool> annonces;
    auto c = s->changementSansSon().connecter([&](const bool& sansSon) { annonces.push_back(sansSon); });
    const std::string message = "Le son n'a pas pu démarrer.";

    // Each step, then what the library says: the silence, and its message.
    struct Etape
    {
        const char* quoi;
        std::function<void()> faire;
        bool sansSon;
        std::optional<std::string> erreur;
    };
    const Etape etapes[] = {
        // Listening outside a session is a nicety: its silence is not told.
        {"écouter hors séance sans serveur",
         [&] {
             sortie->reponse = SortieFactice::Reponse::refus;
             s->ecouteHorsSeance(true);
             planificateur.executerTours();
         },
         false, std::nullopt},
        {"la séance commence sans serveur",
         [&] {
             enSeance = true;
             s->demarrerSons();
             planificateur.executerTours();
         },
         true, message},
        {"une pause : rien ne doit s'entendre", [&] { m().mettreEnPause(1); }, false, std::nullopt},
        {"la reprise, toujours sans serveur", [&] { m().reprendre(1); }, true, message},
        // Another problem said meanwhile keeps its own words, and the silence is still there.
        {"une ambiance illisible",
         [&] {
             s->basculer("feu");
             planificateur.executerTours();
             charger(0, false);
         },
         true, "« Feu de bois » n'a pas pu être lu."},
        {"le serveur revient",
         [&] {
             sortie->reponse = SortieFactice::Reponse::joue;
             planificateur.avancer(60);
         },
         false, "« Feu de bois » n'a pas pu être lu."},
        {"le serveur s'en va", [&] { laSortie->perdre(); }, true, message},
        {"il revient", [&] { planificateur.avancer(5); }, false, std::nullopt},
        {"la séance finit",
         [&] {
             enSeance = false;
             m().terminerSeance(5);
             planificateur.avancer(6);
         },
         false, std::nullopt},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.quoi);
        e.faire();
        EXPECT_EQ(s->sansSon(), e.sansSon);
        EXPECT_EQ(s->erreur(), e.erreur);
    }
    // Told once per change, never while it plays.
    EXPECT_EQ(annonces, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(SonothequeTest, UnSonChoisiEnSeanceQuiNeTrouvePasDeSortieLeDit)
{
    s->enSeance = [] { return true; };
    // No sound chosen: the session opens no output, so nothing can fail yet.
    prefs.sonsActifs.affecter({});
    s->demarrerSons();
    EXPECT_TRUE(m().seanceEnCours());
    EXPECT_TRUE(sortie->appels.empty());
    EXPECT_EQ(s->erreur(), std::nullopt);

    // The first sound opens it, and its failure is told as any silent session.
    sortie->reponse = SortieFactice::Reponse::refus;
    s->basculer("bruit-rose");
    planificateur.executerTours();
    EXPECT_EQ(s->erreur(), "Le son n'a pas pu démarrer.");
    EXPECT_TRUE(s->sansSon());
    EXPECT_EQ(dansLeMelange(), Textes{"bruit-rose"});

    // Switched off again: nothing should be heard, nothing to tell.
    s->basculer("bruit-rose");
    planificateur.executerTours();
    EXPECT_FALSE(s->sansSon());
    EXPECT_EQ(s->erreur(), std::nullopt);
}

TEST_F(SonothequeTest, DemarrerLesSonsAttendLesChargementsPuisOuvreLaSeance)
{
    prefs.sonsActifs.affecter({"cafe"});
    s->demarrerSons();
    EXPECT_FALSE(m().seanceEnCours());
    charger(0);
    EXPECT_TRUE(m().seanceEnCours());
    EXPECT_EQ(dansLeMelange(), Textes{"cafe"});
}

TEST_F(SonothequeTest, SansMelangeurPossibleRienNeSeFaitEtLaSynchronisationSuivanteReessaie)
{
    fabriqueEnPanne = true;
    bool fini = false;
    s->synchroniser([&] { fini = true; });
    EXPECT_TRUE(fini);
    s->demarrerSons();
    s->ecouteHorsSeance(true);
    planificateur.executerTours();
    s->ecouteHorsSeance(false);
    s->reglerVolume(0.4, "bruit-rose");
    EXPECT_EQ(s->melangeur(), nullptr);
    EXPECT_EQ(s->erreur(), std::nullopt);
    EXPECT_TRUE(chargements.empty());

    fabriqueEnPanne = false;
    s->synchroniser();
    ASSERT_NE(s->melangeur(), nullptr);
    EXPECT_EQ(m().volume(handle("bruit-rose")), 0.4f);
}
