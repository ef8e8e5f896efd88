// One second of the coordinator during a session: the observer's poll of the desktop's real default sources (on a
// private X server, the machine's own /proc and /dev, no bus and no sound server to answer), the progress timer
// twice, and the follow loop as often as it wakes; the mixer offline, so that no audio thread runs. Time moves on
// a manual scheduler, one second per iteration: the process's CPU time per iteration is the coordinator's share
// of a core.

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/SourcesParDefaut.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/TempsManuel.hpp"

#include <benchmark/benchmark.h>
#include <ctime>
#include <string>

using namespace Zidedevovozez;

namespace {

double tempsProcesseur()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_UneSecondeDeCoordinateur(benchmark::State& etat)
{
    Essai::assurerApplicationQt();
    std::string erreur;
    const auto xvfb = Essai::XvfbDeTest::demarrer(erreur);
    if (!xvfb) {
        etat.SkipWithError(erreur.c_str());
        return;
    }
    Essai::DossierTemporaire dossier;
    Signaux::AccesSysteme acces;
    acces.x11 = Plateforme::ConnexionX11::ouvrir(xvfb->affichage());
    acces.serveurPulse = "unix:" + (dossier / "pas-de-son").string();

    Essai::TempsManuel temps;
    Preferences prefs(dossier / "reglages", temps.planificateur);
    prefs.facon.affecter(Preferences::Facon::sansFin);
    prefs.appsDistrayantes.affecter({"org.exemple.Jeu"});
    Orchestre::Parties parties;
    parties.dossierJournal = dossier / "journal";
    parties.horloge = temps.horloge;
    parties.horlogeSysteme = temps.horloge;
    parties.sources = Signaux::sourcesParDefaut(acces, temps.planificateur);
    parties.dossierSons.clear();
    parties.fabriqueMelangeur = [&] {
        return std::make_unique<Sons::Melangeur>(Sons::Melangeur::Mode::horsLigne, 1, temps.planificateur);
    };
    Orchestre orchestre(prefs, temps.planificateur, std::move(parties));
    orchestre.lancer("Banc");
    temps.avancer(2); // past the start-up: the observer runs
    if (!orchestre.observateur().enMarche()) {
        etat.SkipWithError("l'observateur n'a pas démarré");
        return;
    }

    const double avant = tempsProcesseur();
    for (auto _ : etat)
        temps.avancer(1);
    const double parSeconde = (tempsProcesseur() - avant) / static_cast<double>(etat.iterations());
    etat.counters["part_d_un_coeur_pourcent"] = parSeconde * 100;
    etat.counters["temps_processeur_us"] = parSeconde * 1e6;
}
BENCHMARK(BM_UneSecondeDeCoordinateur)->Unit(benchmark::kMicrosecond);

} // namespace
