/*
 * Runs an engine on a temporary folder and a clock the test moves, and reads or writes files for
 * it. The constructor of Banc and a simulated restart both go through redemarrer, so an engine is
 * wired the same way each time. Its events gather in evenements until prendre empties the list. On
 * bad input utc and lireJson record a failure and still return a value, so the test goes on.
 */
#include "MoteurEssai.hpp"

#include "Fondation/FichierAtomique.hpp"
#include "Fondation/Iso8601.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace SeanceEssai {

namespace fs = std::filesystem;

Fondation::Instant utc(const char* t)
{
    auto lu = Fondation::Iso8601::lire(t);
    EXPECT_TRUE(lu.has_value()) << t;
    return lu.value_or(Fondation::Instant{});
}

std::string texte(Fondation::Instant instant)
{
    return Fondation::Iso8601::ecrire(instant);
}

Fondation::Json::Valeur lireJson(const fs::path& chemin)
{
    std::string contenu;
    if (std::error_code e = Fondation::lireFichier(chemin, contenu)) {
        ADD_FAILURE() << "lecture de " << chemin << " : " << e.message();
        return {};
    }
    try {
        return Fondation::Json::analyser(contenu);
    } catch (const std::exception& e) {
        ADD_FAILURE() << chemin << " : " << e.what();
        return {};
    }
}

void ecrireTexte(const fs::path& chemin, const std::string& contenu)
{
    fs::create_directories(chemin.parent_path());
    // Binary mode writes the line ends exactly as given; a file already there is replaced.
    std::ofstream(chemin, std::ios::binary) << contenu;
}

Banc::Banc(const char* depart, int heure, const char* zone)
    : calendrier(Seance::Calendrier::pourZone(zone)), heureDeBascule(heure), temps(utc(depart))
{
    redemarrer();
}

void Banc::redemarrer()
{
    // The order matters: the subscription goes before the engine it listens to, and the old engine
    // is destroyed before a new one is given the same folder. Subscribing comes last, so an event
    // emitted during construction would not be recorded.
    abonnement = {};
    moteur.reset();
    evenements.clear();
    moteur = std::make_unique<Seance::MoteurDeSeance>(dossier.chemin(), horloge, heureDeBascule, seuilFauxDepart,
                                                      seuilDecrochageProlonge, calendrier);
    abonnement = moteur->abonner([this](const Seance::Evenement& e) { evenements.push_back(e); });
}

std::vector<Seance::Evenement> Banc::prendre()
{
    return std::exchange(evenements, {});
}

fs::path Banc::fichierEnCours() const
{
    return dossier.chemin() / "seance-en-cours.json";
}

fs::path Banc::fichierJournee(const std::string& journee) const
{
    return dossier.chemin() / "journees" / (journee + ".json");
}

Seance::ModeDeSeance pomodoro(double travail, double pauseCourte, double pauseLongue, int cyclesAvantPauseLongue,
                              int cyclesPrevus)
{
    Seance::ReglagesPomodoro r;
    r.travail = travail;
    r.pauseCourte = pauseCourte;
    r.pauseLongue = pauseLongue;
    r.cyclesAvantPauseLongue = cyclesAvantPauseLongue;
    // Zero or a negative count means no plan, whereas libre takes 0 as a real duration.
    r.cyclesPrevus = cyclesPrevus > 0 ? std::optional<int>(cyclesPrevus) : std::nullopt;
    return Seance::ModeDeSeance::pomodoro(r);
}

Seance::ModeDeSeance libre(double duree)
{
    return Seance::ModeDeSeance::libre(duree >= 0 ? std::optional<double>(duree) : std::nullopt);
}

} // namespace SeanceEssai
