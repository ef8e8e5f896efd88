/*
 * Puts a coordinator on the test's manual time, with an offline mixer and a companion that records
 * its calls, and reads back the texts a widget shows. The constructor gathers the coordinator's
 * parts and hands them over together. The settings' services are assembled on request around the
 * same companion, so its list of calls mixes those of both sides in order.
 */
#include "Zidedevovozez/Panneau/support/BancOnglets.hpp"

#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Coeur/RespirationNulle.hpp"

#include <QWidget>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace Essai {

void CompagnonNote::cacher(double apres)
{
    std::ostringstream s;
    // The stream writes the shortest form: 0 gives "cacher(0)" and 0.5 gives "cacher(0.5)", the
    // strings a test compares with.
    s << "cacher(" << apres << ")";
    appels.push_back(s.str());
}

BancOnglets::BancOnglets(std::filesystem::path dossierSons)
{
    Zidedevovozez::Orchestre::Parties parties;
    parties.dossierJournal = dossierJournal.chemin();
    parties.horloge = temps.horloge;
    // The same manual clock stands for system time too, so no date depends on the machine.
    parties.horlogeSysteme = temps.horloge;
    parties.dossierSons = std::move(dossierSons);
    parties.fabriqueMelangeur = [this] {
        return std::make_unique<Sons::Melangeur>(Sons::Melangeur::Mode::horsLigne, 7, temps.planificateur);
    };
    parties.lancerRaccourci = [](std::string_view) {};
    // The coordinator shares the companion with the settings, as in the application.
    parties.compagnon = std::shared_ptr<Zidedevovozez::Compagnon>(std::shared_ptr<void>(), &compagnon);
    parties.respiration = std::make_shared<Zidedevovozez::RespirationNulle>();
    orchestre = std::make_unique<Zidedevovozez::Orchestre>(prefs, temps.planificateur, std::move(parties));
}

BancOnglets::~BancOnglets()
{
    // Before the preferences and the scheduler it uses.
    orchestre.reset();
}

Zidedevovozez::ServicesReglages BancOnglets::reglages(std::string version)
{
    return reglagesSur(fenetres, resolveur, std::move(version));
}

Zidedevovozez::ServicesReglages BancOnglets::reglagesSur(Plateforme::FenetresApplications& desFenetres,
                                                         Plateforme::ResolveurIdentite& unResolveur,
                                                         std::string version)
{
    // Made once and kept: a later change of `outilRaccourcis` has no effect on the runner.
    if (!raccourcis) raccourcis = std::make_unique<Zidedevovozez::Raccourcis>(temps.planificateur, outilRaccourcis);
    return {compagnon, desFenetres, unResolveur, fichiers, *raccourcis, misesAJour, std::move(version)};
}

void BancOnglets::entree(const std::string& id, const std::string& contenu)
{
    std::ofstream(dossierEntrees / (id + ".desktop")) << contenu;
}

std::vector<QString> textesVisibles(const QWidget& racine)
{
    struct Place
    {
        QPoint coin;
        QString texte;
    };
    std::vector<Place> places;
    for (const auto* texte : racine.findChildren<RozuriruveUI::Texte*>())
        if (texte->isVisibleTo(&racine) && !texte->texte().isEmpty())
            places.push_back({texte->mapTo(&racine, QPoint(0, 0)), texte->texte()});
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        // Corners (40,10), (5,30), (5,10) come out as (5,10), (40,10), (5,30).
        return a.coin.y() != b.coin.y() ? a.coin.y() < b.coin.y() : a.coin.x() < b.coin.x();
    });
    std::vector<QString> textes;
    for (const Place& p : places)
        textes.push_back(p.texte);
    return textes;
}

bool montre(const QWidget& racine, const QString& texte)
{
    const auto textes = textesVisibles(racine);
    return std::find(textes.begin(), textes.end(), texte) != textes.end();
}

} // namespace Essai
