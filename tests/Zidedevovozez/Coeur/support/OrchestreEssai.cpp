/*
 * Gives the coordinator's tests a bench where a real coordinator runs on manual time and its
 * neighbours write down what they are asked. Calls from the coordinator end up as strings in the
 * companion's list, while continuations go back through the bench's scheduler, so they run only
 * when the test advances time. The bench's fields are read when the coordinator is built, so a
 * test sets them first and then builds.
 */
#include "OrchestreEssai.hpp"

#include "Zidedevovozez/Coeur/Verification.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Essai {

void CompagnonEnregistreur::cacher(double apres)
{
    std::ostringstream s;
    // A stream writes 1.5 as "1.5" and 0 as "0", without the padding zeros of `std::to_string`, so
    // tests can compare short strings.
    s << "cacher(" << apres << ")";
    appels.push_back(s.str());
}

void CompagnonEnregistreur::quitter(Suite puis)
{
    appels.push_back("quitter");
    // Left to the next turn, so the continuation never runs inside the call; `delaiRentree` plays
    // no part here.
    if (puis) planificateur_.prochainTour(std::move(puis));
}

void CompagnonEnregistreur::rentrerPanneaux(Suite puis)
{
    // The label is chosen before the move, which would leave `puis` unusable for the test.
    appels.push_back(puis ? "rentrerPanneaux(puis)" : "rentrerPanneaux");
    suivre(std::move(puis));
}

void CompagnonEnregistreur::rentrerFenetresTitrees(Suite puis)
{
    appels.push_back("rentrerFenetresTitrees");
    suivre(std::move(puis));
}

void CompagnonEnregistreur::suivre(Suite puis)
{
    if (!puis) return;
    // With a negative delay the test holds the continuation and decides when, or whether, to run
    // it.
    if (delaiRentree < 0)
        suitesGardees.push_back(std::move(puis));
    else
        planificateur_.apres(delaiRentree, std::move(puis));
}

int CompagnonEnregistreur::nombre(const std::string& appel) const
{
    return static_cast<int>(std::count(appels.begin(), appels.end(), appel));
}

BancOrchestre::BancOrchestre()
    : prefs(dossierReglages.chemin(), temps.planificateur),
      compagnon(std::make_shared<CompagnonEnregistreur>(temps.planificateur)),
      respiration(std::make_shared<RespirationEnregistreuse>()),
      premierPlan(std::make_shared<SourcePremierPlanFactice>()), horloge(temps.horloge), horlogeSysteme(temps.horloge)
{
    // A steady mix (white noise, no drift), so that levels measure the fades alone.
    prefs.sonsActifs.affecter({"bruit-blanc"});
    prefs.sonVivant.affecter(false);
}

BancOrchestre::~BancOrchestre()
{
    // Before the preferences and the scheduler it uses.
    orchestre.reset();
}

Zidedevovozez::Orchestre& BancOrchestre::construire()
{
    // The old coordinator goes before the new one is made, so two never work on the same journal
    // folder and preferences at once.
    orchestre.reset();
    Zidedevovozez::Orchestre::Parties parties;
    parties.dossierJournal = dossierJournal.chemin();
    parties.horloge = horloge;
    parties.horlogeSysteme = horlogeSysteme;
    parties.sources = sources;
    // Filled in on the parts alone: `sources` stays empty, and a later build falls back the same
    // way.
    if (parties.sources.empty()) parties.sources = {premierPlan};
    parties.dossierSons = dossierSons;
    parties.chargeur = chargeurSons;
    parties.fabriqueMelangeur = [this] {
        // Read when the mixer is made, not when the coordinator is built, unlike the other
        // settings.
        if (sortieSons)
            return std::make_unique<Sons::Melangeur>(Sons::Melangeur::Mode::tempsReel, 7, temps.planificateur,
                                                     sortieSons);
        return std::make_unique<Sons::Melangeur>(Sons::Melangeur::Mode::horsLigne, 7, temps.planificateur);
    };
    parties.lancerRaccourci =
        lancerRaccourci ? lancerRaccourci : [this](std::string_view nom) { raccourcis.emplace_back(nom); };
    parties.compagnon = compagnon;
    parties.respiration = respiration;
    orchestre = std::make_unique<Zidedevovozez::Orchestre>(prefs, temps.planificateur, std::move(parties));
    return *orchestre;
}

Sons::Melangeur& BancOrchestre::melangeur()
{
    if (!o().sons().melangeur()) o().sons().synchroniser();
    return *o().sons().melangeur();
}

double niveau(const Sons::TamponPCM& tampon, double de, double a)
{
    // Seconds become sample indices, kept within the buffer: at 48000 Hz, 0.5 to 1 covers samples
    // 24000 to 47999 of each channel.
    const auto debut = static_cast<std::size_t>(std::max(0.0, de) * tampon.frequence);
    const auto fin = std::min(tampon.longueur, static_cast<std::size_t>(a * tampon.frequence));
    double somme = 0;
    std::size_t n = 0;
    for (const auto& canal : tampon.canaux)
        for (std::size_t i = debut; i < fin; ++i, ++n)
            somme += static_cast<double>(canal[i]) * canal[i];
    // An empty range counts no sample and gives 0 instead of a division by zero.
    return n == 0 ? 0 : std::sqrt(somme / static_cast<double>(n));
}

// The earlier value is kept rather than assumed false, so nested objects restore it correctly.
VerificationEnCours::VerificationEnCours() : avant_(Zidedevovozez::verificationEnCours)
{
    Zidedevovozez::verificationEnCours = true;
}

VerificationEnCours::~VerificationEnCours()
{
    Zidedevovozez::verificationEnCours = avant_;
}

} // namespace Essai
