/*
 * Draws the whole panel at the main moments of a session, then with a notice and on its other
 * tabs, each in light and dark. One panel lives through each test while the orchestrator and the
 * engine change the session under it, so every picture depends on the steps before it.
 */
#include "Plateforme/Apparence.hpp"
#include "RozuriruveUI/NoticeToast.hpp"
#include "Zidedevovozez/Panneau/MenuBarre.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <memory>
#include <string>

using namespace Zidedevovozez;

namespace {

class ImagesPanneauTest : public Essai::BancPanneau
{
protected:
    /// Lets the panel lay out and its height settle, then draws it light and dark into "<nom>-clair.png" and
    /// "<nom>-sombre.png".
    void photographier(MenuBarre& panneau, const std::string& nom)
    {
        poser();
        avancer(1.5);
        // The panel's height is animated. Equality here means that it has arrived, so the picture
        // is not taken in mid-movement.
        EXPECT_EQ(panneau.hauteurMontree(), panneau.height()) << nom;
        for (const bool sombre : {false, true}) {
            Plateforme::Apparence::forcerSombre(panneau, sombre);
            const QImage image = Essai::rendu(panneau);
            EXPECT_EQ(image.width(), 420);
            EXPECT_FALSE(Essai::enregistrer(image, nom + (sombre ? "-sombre" : "-clair")).empty());
        }
        // The loop ends in dark and the same panel is used again, so it goes back to light before
        // the session moves on.
        Plateforme::Apparence::forcerSombre(panneau, false);
    }
};

TEST_F(ImagesPanneauTest, LesTroisFacesClairesEtSombres)
{
    prefs.sonsActifs.affecter({"bruit-rose", "bruit-brun"});
    auto panneau = std::make_unique<MenuBarre>(orchestre(), prefs, services());
    panneau->show();
    photographier(*panneau, "panneau-nouvelle");

    orchestre().lancer("Relire le chapitre trois et préparer les questions de l'atelier");
    orchestre().noter("Appeler la banque");
    avancer(100);
    photographier(*panneau, "panneau-en-cours");
    moteur().suspendre();
    photographier(*panneau, "panneau-en-pause");
    // Resumes before time moves again, since the long wait below is meant for a running session.
    moteur().reprendre();

    // With the call to the bank noted earlier these make six thoughts, one more than the five that
    // the end-of-session face lists, so the last picture also covers the line counting the rest.
    for (const char* idee : {"Acheter du pain", "Relire la note de Claire", "Réserver la salle", "Écrire à Sam",
                             "Trier les photos de l'atelier"})
        orchestre().noter(idee);
    avancer(1500);
    photographier(*panneau, "panneau-pause-due");
    orchestre().terminer();
    photographier(*panneau, "panneau-fin");
}

TEST_F(ImagesPanneauTest, UneNoticeSousLaSeanceEtLIndicateurDansLaGoutiere)
{
    // As the floating session panel shows them: rounded, its long tabs bounded.
    auto panneau = std::make_unique<MenuBarre>(orchestre(), prefs, services(), 300, 26);
    panneau->show();
    orchestre().lancer("Relire le chapitre trois et préparer les questions de l'atelier");
    poser();
    avancer(1);
    // Raised once the session's face has settled, so that the notice appears under a layout
    // already in place.
    panneau->notices().error("Le son n'a pas pu démarrer.", "Aucune sortie audio n'est disponible.");
    photographier(*panneau, "panneau-notice-sous-la-seance");
    // Hides the notice and gives it a second to leave, so that it does not appear in the pictures
    // of the tabs.
    panneau->toast().model().hide();
    avancer(1);
    panneau->choisirOnglet(OngletRizaz::sons, false);
    photographier(*panneau, "panneau-sons-goutiere");
    panneau->choisirOnglet(OngletRizaz::reglages, false);
    photographier(*panneau, "panneau-reglages-goutiere");
}

} // namespace
