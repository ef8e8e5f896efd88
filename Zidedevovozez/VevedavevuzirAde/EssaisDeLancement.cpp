/*
 * Plays the launch scenarios as coroutines that act on the application only through the callbacks
 * in the parts they were given. Each scenario runs inside the starting call up to its first wait,
 * then goes on from the scheduler, so several requested together interleave. They write their
 * findings as text lines or captures, and all but the photo series end by asking the application
 * to quit.
 */
#include "Zidedevovozez/VevedavevuzirAde/EssaisDeLancement.hpp"

#include "Fondation/Nombres.hpp"

#include <fmt/format.h>

namespace Zidedevovozez {

namespace {

const char* vraiFaux(bool valeur)
{
    return valeur ? "true" : "false";
}

} // namespace

EssaisDeLancement::EssaisDeLancement(Parties parties) : parties_(std::move(parties))
{}

void EssaisDeLancement::demarrer(const ScenariosDemandes& demandes)
{
    // No scenario waits for the one before it: their delays all count from about the same moment.
    if (demandes.fenetres) essaiFenetres(*demandes.fenetres);
    if (demandes.onglets) essaiOnglets();
    if (demandes.pensee) essaiPensee();
    if (demandes.commencer) essaiCommencer();
    if (demandes.fin) essaiFin();
    if (demandes.direct) {
        // The session starts before both coroutines, so the captures and the session's length are
        // timed from the same launch. Photos are taken only along with this scenario.
        parties_.lancer("Essai de l'app");
        if (demandes.photos) essaiPhotos(*demandes.photos);
        essaiDirect(*demandes.direct);
    }
}

std::string EssaisDeLancement::texteCadre(const Fondation::Rectangle& cadre)
{
    using Fondation::Nombres::formaterExact;
    return "{{" + formaterExact(cadre.x) + ", " + formaterExact(cadre.y) + "}, {" + formaterExact(cadre.largeur) +
           ", " + formaterExact(cadre.hauteur) + "}}";
}

std::string EssaisDeLancement::ligneCarnet(double attente, const EtatCarnet& etat)
{
    const std::string cle = etat.cle ? etat.cle->classe + " " + texteCadre(etat.cle->cadre) : "aucune";
    // A missing name and an empty one both print as "-".
    const std::string devant = etat.devant && !etat.devant->empty() ? *etat.devant : "-";
    return fmt::format("après {} s : panneau {}, clé = {}, carnet visible = {}, active = {}, devant = {}\n",
                       Fondation::Nombres::formaterReel(attente), etat.panneauOuvert ? "ouvert" : "fermé", cle,
                       vraiFaux(etat.carnetVisible), vraiFaux(etat.active), devant);
}

std::string EssaisDeLancement::cadrePanneau() const
{
    const auto cadre = parties_.cadrePanneauSeance();
    return cadre ? texteCadre(*cadre) : "-";
}

// The folder is taken by value because the coroutine's frame must keep its own copy across the
// waits; the object itself is only pointed to and must outlive them.
Deroulement EssaisDeLancement::essaiFenetres(std::filesystem::path dossier)
{
    co_await attendre(3);
    parties_.capturer(dossier, "1-lancement");
    parties_.fermerFenetresTitrees();
    co_await attendre(1);
    parties_.capturer(dossier, "2-fermee");
    // The captures fall about 3, 4 and 10 s after the start, the last one leaving 6 s for
    // something to happen after the windows close.
    co_await attendre(6);
    parties_.capturer(dossier, "3-apres-clic-dock");
    parties_.quitter();
}

Deroulement EssaisDeLancement::essaiOnglets()
{
    co_await attendre(2);
    parties_.ouvrirPanneauSeance();
    co_await attendre(2);
    parties_.ecrire("ouvert : " + cadrePanneau() + "\n");
    for (const std::string& onglet : ongletsDemandes(parties_.variable("ONGLETS"))) {
        // The measurement is started before the tab changes so that it covers the whole change;
        // its 1.0 s fits within the 1.5 s wait that follows.
        parties_.mesurer(Vue::panneauSeance, "vers " + onglet, 1.0);
        parties_.choisirOnglet(onglet);
        co_await attendre(1.5);
        // Read afresh after each tab.
        if (const auto photos = parties_.variable("PHOTOS")) parties_.capturer(*photos, onglet);
        parties_.ecrire("onglet " + onglet + " : " + cadrePanneau() + "\n");
    }
    parties_.quitter();
}

Deroulement EssaisDeLancement::essaiPensee()
{
    parties_.lancer("Essai du carnet");
    co_await attendre(2);
    parties_.ouvrirPanneauSeance();
    co_await attendre(2);
    // The notebook closes the open panel first and shows itself once the panel has gone.
    parties_.ouvrirCarnet();
    // The waits add up: each printed figure is the time since the previous line, not since the
    // notebook was asked for.
    for (const double attente : attentesCarnet) {
        co_await attendre(attente);
        parties_.ecrire(ligneCarnet(attente, parties_.etatCarnet()));
    }
    parties_.terminer();
    co_await attendre(1);
    parties_.quitter();
}

Deroulement EssaisDeLancement::essaiCommencer()
{
    co_await attendre(2);
    // Each round takes 2 + 2 + 1 = 5 s, so after the initial 2 s the quit comes at about 17 s.
    for (int tour = 0; tour < 3; ++tour) {
        parties_.ouvrirPanneauSeance();
        co_await attendre(2);
        parties_.lancer("Essai du lancement");
        co_await attendre(2);
        parties_.terminer();
        co_await attendre(1);
    }
    parties_.quitter();
}

Deroulement EssaisDeLancement::essaiFin()
{
    // Shorter than the 1.5 s waits after the measurements, so that one is over before the next
    // step begins.
    constexpr double mesure = 1.2;
    co_await attendre(2);
    parties_.lancer("Essai de la fin");
    co_await attendre(2);
    parties_.mesurer(Vue::compagnon, "aile seule en séance", mesure);
    co_await attendre(1.5);
    parties_.reveillerMascotte(true);
    parties_.mesurer(Vue::compagnon, "aile seule, réveil", mesure);
    co_await attendre(1.5);
    parties_.endormirMascotte();
    parties_.ouvrirPanneauSeance();
    co_await attendre(2);
    parties_.mesurer(Vue::panneauSeance, "panneau ouvert en séance", mesure);
    co_await attendre(1.5);
    parties_.mesurer(Vue::panneauSeance, "panneau à « Terminer »", mesure);
    parties_.mesurer(Vue::compagnon, "aile à « Terminer »", mesure);
    // The clock is moved only if the parts provide a way to do so, and before the first reading
    // below, so the jump does not count in the timings.
    if (bilanDemande(parties_.variable("FIN")) && parties_.avancerHorloge) parties_.avancerHorloge(avanceBilan);

    const double t0 = parties_.horloge.monotone();
    parties_.terminer();
    const double t1 = parties_.horloge.monotone();
    // What the end left for the main thread runs before this turn: its second figure.
    parties_.planificateur.prochainTour([this, t0, t1] {
        // Readings of 10.000, 10.004 and 10.010 s would print 4.0 ms for the call itself and 6.0
        // ms for the work up to this turn.
        const double t2 = parties_.horloge.monotone();
        parties_.ecrire(
            fmt::format("terminer : {:.1f} ms, tour suivant : {:.1f} ms\n", (t1 - t0) * 1000, (t2 - t1) * 1000));
    });

    co_await attendre(2);
    parties_.fermerPanneauSeance();
    co_await attendre(1.5);
    parties_.lancer("Essai de la fin");
    co_await attendre(2);
    parties_.ouvrirPanneauSeance();
    co_await attendre(2);
    // The termination ends this second session on the way out.
    parties_.quitter();
}

Deroulement EssaisDeLancement::essaiDirect(double secondes)
{
    // A duration of 0 or less does not suspend, so the session then ends within the starting call.
    co_await attendre(secondes);
    parties_.terminer();
    co_await attendre(3);
    parties_.quitter();
}

Deroulement EssaisDeLancement::essaiPhotos(std::filesystem::path dossier)
{
    double precedent = 0;
    for (const int moment : {1, 6, 14}) {
        // Moments count from the start while waits count from the previous capture: 1, then 5,
        // then 8 s. The time a capture takes is not subtracted, so later ones can slip a little.
        co_await attendre(moment - precedent);
        parties_.capturer(dossier, "t" + std::to_string(moment) + "s");
        precedent = moment;
    }
}

} // namespace Zidedevovozez
