// What the main panel costs on Qt's offscreen platform: the running face's refresh once a second (a fresh snapshot
// of the engine into the card, then the repaint of what changed, and, as an upper bound, of the whole panel), and
// the panel's first show (every widget built, laid out, and painted once: the process's very first, then any).
// CPU time of the process: the backing store's repaint may hand work to Qt's threads. The coordinator runs on a
// manual clock with an offline mixer; its journal lives in a temporary folder.

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/PlanificateurManuel.hpp"
#include "Plateforme/Apparence.hpp"
#include "Plateforme/EcransFixes.hpp"
#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "Plateforme/Pointeur.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Panneau/MenuBarre.hpp"
#include "Zidedevovozez/Panneau/SeanceEnCoursVue.hpp"
#include "commun/DossierTemporaire.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

using namespace Zidedevovozez;

namespace {

void application()
{
    static int argc = 1;
    static char nom[] = "banc";
    static char* argv[] = {nom, nullptr};
    if (QApplication::instance() != nullptr) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: the application's fonts must outlive the program's statics.
    static auto* app = new QApplication(argc, argv);
    (void)app;
    RozuriruveUI::BundledFonts::registerFonts();
    RozuriruveReverie::ReveriePolices::inscrire();
    Tokens::installerBrume();
}

/// A coordinator and the panel's services, all on manual clocks.
struct Banc
{
    Banc()
        : horloge(std::make_shared<Fondation::HorlogeReglable>(Fondation::Instant::depuisUnix(1796634000))),
          planificateur(horloge), prefs(dossier / "reglages", planificateur), bulles({ecrans, apparence, images})
    {
        Orchestre::Parties parties;
        parties.dossierJournal = dossier / "journal";
        parties.horloge = horloge;
        parties.horlogeSysteme = horloge;
        parties.dossierSons.clear();
        parties.fabriqueMelangeur = [this] {
            return std::make_unique<Sons::Melangeur>(Sons::Melangeur::Mode::horsLigne, 1, planificateur);
        };
        orchestre = std::make_unique<Orchestre>(prefs, planificateur, std::move(parties));
    }
    ~Banc() { orchestre.reset(); }

    ServicesPanneau services()
    {
        return {bureau.environnement(), bulles, [] {}, [] {}, &bureau, {}};
    }

    /// Lets the panel lay out and paint what was posted.
    static void traiter()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    struct Immobile : Plateforme::Pointeur
    {
        Fondation::Point position() const override { return {0, 0}; }
    };
    /// The mascot's own frame clock: still, the mascot is drawn as it stands whenever the panel repaints.
    static std::unique_ptr<Plateforme::HorlogeImages> horlogeA(double cadence)
    {
        return std::make_unique<Plateforme::HorlogeImagesManuelle>(cadence);
    }

    Essai::DossierTemporaire dossier;
    std::shared_ptr<Fondation::HorlogeReglable> horloge;
    Fondation::PlanificateurManuel planificateur;
    Preferences prefs;
    Plateforme::HorlogeImagesManuelle images{60};
    Plateforme::Apparence apparence;
    Plateforme::EcransFixes ecrans;
    Immobile pointeur;
    RozuriruveUI::HintPanel bulles;
    Bureau bureau{planificateur, images, *horloge, apparence, ecrans, pointeur, &Banc::horlogeA};
    std::unique_ptr<Orchestre> orchestre;
};

/// A running session in a shown panel, on the running face.
struct PanneauEnSeance
{
    PanneauEnSeance()
    {
        banc.orchestre->lancer("Relire le chapitre trois et préparer les questions de l'atelier");
        banc.orchestre->noter("Appeler la banque");
        panneau = std::make_unique<MenuBarre>(*banc.orchestre, banc.prefs, banc.services());
        panneau->show();
        banc.planificateur.avancer(0);
        Banc::traiter();
        face = qobject_cast<SeanceEnCoursVue*>(panneau->vueFace());
    }
    Banc banc;
    std::unique_ptr<MenuBarre> panneau;
    SeanceEnCoursVue* face = nullptr;
};

/// The panel built, shown, laid out and painted once, on the new-session face.
std::unique_ptr<MenuBarre> montrerUnPanneau(Banc& banc)
{
    auto panneau = std::make_unique<MenuBarre>(*banc.orchestre, banc.prefs, banc.services());
    panneau->show();
    Banc::traiter();
    QImage image(panneau->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    panneau->render(&image);
    benchmark::DoNotOptimize(image.constBits());
    return panneau;
}

/// The process's very first panel, when its icons, glyphs and styles are met for the first time (the fonts are
/// registered at start-up, before): once, and first of the benchmarks when none is filtered out.
void BM_PremiereApparitionDuPanneauAFroid(benchmark::State& etat)
{
    application();
    Banc banc;
    std::unique_ptr<MenuBarre> panneau; // destroyed after the measure
    for (auto _ : etat)
        panneau = montrerUnPanneau(banc);
}
BENCHMARK(BM_PremiereApparitionDuPanneauAFroid)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

/// One tick of the running face as the application lives it: the snapshot of the next second shown, then what
/// changed repainted by Qt into the window's backing store.
void BM_SecondeDeLaSeanceEnCours(benchmark::State& etat)
{
    application();
    PanneauEnSeance p;
    if (p.face == nullptr) {
        etat.SkipWithError("pas de séance en cours");
        return;
    }
    for (auto _ : etat) {
        p.banc.horloge->avancer(1);
        p.face->rafraichir();
        Banc::traiter();
    }
}
BENCHMARK(BM_SecondeDeLaSeanceEnCours)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// The same tick with the whole panel painted into a picture: the most a tick can cost.
void BM_SecondeDeLaSeanceEnCoursPanneauEntier(benchmark::State& etat)
{
    application();
    PanneauEnSeance p;
    if (p.face == nullptr) {
        etat.SkipWithError("pas de séance en cours");
        return;
    }
    QImage image(p.panneau->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        p.banc.horloge->avancer(1);
        p.face->rafraichir();
        image.fill(Qt::transparent);
        p.panneau->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SecondeDeLaSeanceEnCoursPanneauEntier)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// The panel shown again and again: what a show costs once the process has met it.
void BM_PremiereApparitionDuPanneau(benchmark::State& etat)
{
    application();
    Banc banc;
    for (auto _ : etat) {
        auto panneau = montrerUnPanneau(banc);
        etat.PauseTiming();
        panneau.reset();
        Banc::traiter();
        etat.ResumeTiming();
    }
}
BENCHMARK(BM_PremiereApparitionDuPanneau)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
