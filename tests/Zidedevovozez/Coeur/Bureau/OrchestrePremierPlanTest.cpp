// The application in front through a user's sessions, from the desktop to the journal: the real coordinator,
// engine, journal, observer and frontmost-application source, on the fake readers of each desktop (the X server's
// root, KWin's script, GNOME's extension), on the test's time.

#include "Fondation/Json.hpp"
#include "Signaux/Sources/support/BureauSimule.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"
#include "commun/Texte.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zidedevovozez;
using Essai::FenetreVue;
namespace fs = std::filesystem;

namespace {

constexpr pid_t pidPropre = 4242;
const std::string idListee = "org.exemple.Distrayante";
const FenetreVue listee{idListee};
const FenetreVue editeur{"org.gnome.TextEditor"};
/// Our main panel: an X11 window of our process (XWayland on a Wayland desktop).
const FenetreVue panneau{"Zidedevovozez", true, pidPropre};

/// One thing the user or the desktop does, at `t` seconds.
struct Etape
{
    enum class Quoi
    {
        devant,   ///< `fenetre` takes the focus
        lancer,   ///< a session starts (from the panel, whichever window has the focus)
        terminer, ///< the session ends
        lister,   ///< the application is added to the list, as the settings tab does
        retirer,  ///< and taken off it
    };
    double t;
    Quoi quoi;
    const FenetreVue* fenetre = nullptr;
};

Etape devant(double t, const FenetreVue& fenetre)
{
    return {t, Etape::Quoi::devant, &fenetre};
}
Etape lancer(double t)
{
    return {t, Etape::Quoi::lancer};
}
Etape terminer(double t)
{
    return {t, Etape::Quoi::terminer};
}
Etape lister(double t)
{
    return {t, Etape::Quoi::lister};
}
Etape retirer(double t)
{
    return {t, Etape::Quoi::retirer};
}

/// What the journal holds of one session: its distractions, and its focused time, within bounds (seconds).
struct SeanceAttendue
{
    int decrochages;
    double concentreMin;
    double concentreMax;
};

/// The start-up (the pour, 0.05 s), the tolerance (3 s) and a poll (1 s): the most a distraction in front from
/// the start may leave as focused time.
constexpr double auPlusDesLeDebut = 4.1;

struct Cas
{
    const char* nom;
    std::vector<Etape> etapes;
    std::vector<SeanceAttendue> seances;
};

/// A coordinator whose observer watches one fake desktop.
struct Banc
{
    explicit Banc(Essai::Bureau bureau)
    {
        Essai::ecrire(entrees / (idListee + ".desktop"), "[Desktop Entry]\nName=Distrayante\n");
        Essai::ecrire(entrees / "org.gnome.TextEditor.desktop", "[Desktop Entry]\nName=Text Editor\n");
        bureauSimule = std::make_unique<Essai::BureauSimule>(
            bureau, std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{entrees.chemin()}),
            b.temps.planificateur, pidPropre);
        b.sources = {bureauSimule->source()};
        b.prefs.appsDistrayantes.affecter({idListee});
        b.construire();
    }

    /// The list as the settings tab changes it: the preference, then the observer at once.
    void changerLaListe(std::vector<std::string> liste)
    {
        b.prefs.appsDistrayantes.affecter(liste);
        b.o().appliquerReglagesObservation();
    }

    void jouer(const std::vector<Etape>& etapes)
    {
        double maintenant = 0;
        for (const auto& etape : etapes) {
            b.avancer(etape.t - maintenant);
            maintenant = etape.t;
            switch (etape.quoi) {
            case Etape::Quoi::devant:
                bureauSimule->devant(*etape.fenetre);
                break;
            case Etape::Quoi::lancer:
                b.o().lancer("Rapport");
                break;
            case Etape::Quoi::terminer:
                b.o().terminer();
                break;
            case Etape::Quoi::lister:
                changerLaListe({idListee});
                break;
            case Etape::Quoi::retirer:
                changerLaListe({});
                break;
            }
        }
        b.avancer(1);
    }

    Essai::BancOrchestre b;
    Essai::DossierTemporaire entrees;
    std::unique_ptr<Essai::BureauSimule> bureauSimule;
};

TEST(OrchestrePremierPlan, LApplicationDevantEstJugeeDesLeDebutEtAvecLaListeDuMoment)
{
    const Cas cas[] = {
        {"deux séances de suite, l'app listée devant de bout en bout",
         {devant(0, listee), lancer(10), terminer(410), lancer(420), terminer(820)},
         {{1, 0, auPlusDesLeDebut}, {1, 0, auPlusDesLeDebut}}},
        {"lancée depuis notre panneau ouvert sur l'app listée, qui reprend le focus une fois le panneau rentré",
         {devant(0, listee), devant(5, panneau), lancer(10), devant(10.5, listee), terminer(410)},
         {{1, 0.5, auPlusDesLeDebut + 0.5}}},
        {"l'app listée reprend le focus avant que la veille ne démarre",
         {devant(0, listee), devant(5, panneau), lancer(10), devant(10.01, listee), terminer(410)},
         {{1, 0, auPlusDesLeDebut}}},
        {"finie sur l'app listée, la suivante lancée depuis notre panneau ouvert sur elle",
         {devant(0, listee), lancer(10), terminer(410), devant(415, panneau), lancer(420), devant(420.5, listee),
          terminer(820)},
         {{1, 0, auPlusDesLeDebut}, {1, 0.5, auPlusDesLeDebut + 0.5}}},
        {"retirée entre deux séances : la suivante ne la compte plus",
         {devant(0, listee), lancer(10), terminer(410), retirer(415), lancer(420), terminer(820)},
         {{1, 0, auPlusDesLeDebut}, {0, 399.9, 400}}},
        {"listée en pleine séance pendant qu'elle est devant",
         {retirer(0), devant(0, listee), lancer(10), lister(100), terminer(500)},
         {{1, 90, 90 + auPlusDesLeDebut}}},
        {"listée en pleine séance depuis notre panneau ouvert sur elle, puis de nouveau devant",
         {retirer(0), devant(0, listee), lancer(10), devant(100, panneau), lister(105), devant(110, listee),
          terminer(510)},
         {{1, 95, 95 + auPlusDesLeDebut}}},
        {"listée en pleine séance avant de venir devant",
         {retirer(0), devant(0, editeur), lancer(10), lister(100), devant(200, listee), terminer(510)},
         {{1, 190, 190 + auPlusDesLeDebut}}},
        {"retirée en pleine séance pendant qu'elle est devant : le retour suit sa tolérance",
         {devant(0, listee), lancer(10), retirer(200), terminer(510)},
         // Distracted from the start until 2 s after it was taken off the list.
         {{1, 308, 308 + auPlusDesLeDebut}}},
    };
    for (const auto& [bureau, nomBureau] : Essai::tousLesBureaux()) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(nomBureau) + " : " + c.nom);
            Banc banc(bureau);
            banc.jouer(c.etapes);

            const auto jour = Fondation::Json::analyser(
                Essai::lireTexte(banc.b.dossierJournal / "journees" / "2026-12-07.json"))["seances"];
            ASSERT_EQ(jour.size(), c.seances.size());
            for (std::size_t i = 0; i < c.seances.size(); ++i) {
                SCOPED_TRACE("séance " + std::to_string(i + 1));
                const auto& attendue = c.seances[i];
                EXPECT_EQ(Fondation::Json::lireEntier(jour[i], "decrochages"), attendue.decrochages);
                const double concentre = Fondation::Json::lireNombre(jour[i], "tempsConcentre");
                EXPECT_GE(concentre, attendue.concentreMin);
                EXPECT_LE(concentre, attendue.concentreMax);
            }
        }
    }
}

} // namespace
