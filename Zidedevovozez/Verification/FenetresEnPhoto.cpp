#include "Zidedevovozez/Verification/FenetresEnPhoto.hpp"

#include "Fondation/FichierAtomique.hpp"
#include "Fondation/Nombres.hpp"
#include "Plateforme/EcransQt.hpp"
#include "Plateforme/EspaceEcran.hpp"
#include "Plateforme/RegistreFenetres.hpp"
#include "Zidedevovozez/Fenetres/Encoche.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"

#include <QWidget>

namespace Zidedevovozez::Verification {

std::string texteRectangle(const Fondation::Rectangle& rectangle)
{
    using Fondation::Nombres::formaterReel;
    return "(" + formaterReel(rectangle.x) + ", " + formaterReel(rectangle.y) + ", " + formaterReel(rectangle.largeur) +
           ", " + formaterReel(rectangle.hauteur) + ")";
}

std::string ligneEcran(const Plateforme::Ecran& ecran, double largeurEncoche)
{
    using Fondation::Nombres::formaterReel;
    return "écran " + texteRectangle(ecran.cadre) + " · encoche " + formaterReel(largeurEncoche) +
           " pt · marge haute " + formaterReel(ecran.margeHaut) + "\n";
}

std::string ligneFenetre(std::size_t indice, std::string_view classe, std::string_view identifiant,
                         const Fondation::Rectangle& cadre, int niveau)
{
    return "fenêtre " + std::to_string(indice) + " " + std::string(classe) + " " +
           (identifiant.empty() ? std::string("-") : std::string(identifiant)) + " cadre " + texteRectangle(cadre) +
           " niveau " + std::to_string(niveau) + "\n";
}

std::string classeDe(const QWidget& widget)
{
    const std::string complet = nomDeType(widget);
    const auto fin = complet.rfind("::");
    return fin == std::string::npos ? complet : complet.substr(fin + 2);
}

Fondation::Rectangle cadreDe(const QWidget& fenetre)
{
    if (const auto* panneau = dynamic_cast<const PanneauFlottant*>(&fenetre)) return panneau->cadre();
    return Plateforme::EspaceEcran::courant().depuisQt(QRectF(fenetre.frameGeometry()));
}

void capturerFenetre(const std::filesystem::path& dossier, const std::string& nom)
{
    std::string raison;
    creerDossier(dossier, raison); // a failure only leaves the files missing

    std::string notes;
    const auto ecrans = Plateforme::EcransQt::partages().liste();
    if (!ecrans.empty()) notes += ligneEcran(ecrans.front(), Encoche::largeur(ecrans));

    const auto fenetres = Plateforme::RegistreFenetres::liste();
    for (std::size_t i = 0; i < fenetres.size(); ++i) {
        QWidget* fenetre = fenetres[i].fenetre.data();
        if (fenetre == nullptr || !fenetre->isVisible()) continue;
        notes += ligneFenetre(i, classeDe(*fenetre), fenetre->objectName().toStdString(), cadreDe(*fenetre),
                              fenetres[i].niveau);
        ecrirePng(fenetre->grab().toImage(), dossier, nom + "-fenetre" + std::to_string(i));
    }
    [[maybe_unused]] const auto erreur = Fondation::ecrireFichierAtomique(dossier / (nom + "-notes.txt"), notes);
}

} // namespace Zidedevovozez::Verification
