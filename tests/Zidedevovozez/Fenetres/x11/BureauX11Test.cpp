// The floating windows on a real X server with a real window manager: the breathing card hides another
// application's windows, the virtual notch and the wing show on the screen itself, a panel the manager takes
// in knows where it stands from its first showing, and no panel is a task of the taskbar or the pager.

#include "Fondation/Geometrie.hpp"
#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/EcransQt.hpp"
#include "Plateforme/EspaceEcran.hpp"
#include "Plateforme/FenetresX11.hpp"
#include "Plateforme/HorlogeImagesQt.hpp"
#include "Plateforme/PlanificateurQt.hpp"
#include "Plateforme/PointeurX11.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "Plateforme/X11DeQt.hpp"
#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Signaux/Sources/support/FenetresDeTest.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Zidedevovozez/Fenetres/AileEncoche.hpp"
#include "Zidedevovozez/Fenetres/CarteRespiration.hpp"
#include "Zidedevovozez/Fenetres/Encoche.hpp"
#include "Zidedevovozez/Fenetres/FenetresFlottantes.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/x11/SurBureauX11.hpp"
#include "commun/DossierTemporaire.hpp"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace Zidedevovozez;

namespace {

using Essai::bureauX11;

/// The application's parts on the real desktop: its scheduler, its frame clock, the screens (with the virtual
/// notch), settings of their own and the main mascot.
struct Application
{
    Plateforme::PlanificateurQt planificateur;
    Essai::DossierTemporaire dossier;
    Preferences preferences{dossier.chemin(), planificateur};
    Mascotte mascotte{planificateur};
    Bureau bureau = Bureau::application(planificateur);
};

struct BureauX11Test : testing::Test
{
    void SetUp() override
    {
        if (!bureauX11) GTEST_SKIP() << Essai::raisonSansBureauX11;
    }
};

void ecrireFichier(const std::filesystem::path& chemin, const std::string& contenu)
{
    std::filesystem::create_directories(chemin.parent_path());
    std::ofstream(chemin) << contenu;
}

} // namespace

TEST_F(BureauX11Test, JeReviensAMaTacheIconifieLesFenetresDeLApplication)
{
    Essai::DossierTemporaire entrees;
    ecrireFichier(entrees.chemin() / "org.exemple.Jeux.desktop", "[Desktop Entry]\nName=Jeux\nStartupWMClass=JeuxX\n");
    auto resolveur = std::make_shared<Plateforme::ResolveurIdentite>(std::vector{entrees.chemin()});
    auto x11 = Plateforme::ConnexionX11::ouvrir(bureauX11->affichage());
    ASSERT_TRUE(x11);
    Essai::FenetresDeTest clients(bureauX11->affichage());
    ASSERT_TRUE(clients.estConnecte());
    const std::vector<xcb_window_t> jeux{clients.creer({"jeux", "JeuxX", {}, {}}),
                                         clients.creer({"jeux", "JeuxX", {}, {}})};
    const auto autre = clients.creer({"notes", "Notes", {}, {}});
    auto etat = [&](xcb_window_t fenetre) {
        const auto valeur = x11->propriete(fenetre, x11->atome("WM_STATE"), x11->atome("WM_STATE"));
        std::uint32_t e = 0;
        if (valeur && valeur->size() >= 4) std::memcpy(&e, valeur->data(), 4);
        return e;
    };
    for (const auto f : {jeux[0], jeux[1], autre})
        ASSERT_TRUE(Essai::attendreQue([&] { return etat(f) == 1; })) << "fenêtre jamais montrée : " << f;

    Application a;
    RespirationQt respiration(a.bureau, a.mascotte, std::make_shared<Plateforme::FenetresX11>(x11, resolveur));
    respiration.montrer({"org.exemple.Jeux", "Jeux"}, "Écrire le chapitre 3");
    ASSERT_TRUE(Essai::attendreQue([&] { return respiration.panneau()->isVisible(); }));
    Essai::tourner(0.3);
    QTest::mouseClick(&respiration.carte()->boutonRevenir(), Qt::LeftButton);

    for (const auto f : jeux)
        EXPECT_TRUE(Essai::attendreQue([&] { return etat(f) == 3; })) << "fenêtre " << f << " pas iconifiée";
    EXPECT_EQ(etat(autre), 1u);
    EXPECT_FALSE(respiration.panneau()->isVisible());
}

TEST_F(BureauX11Test, LEncocheVirtuelleEtLAileSurLEcran)
{
    Application a;
    const auto ecrans = a.bureau.ecrans.liste();
    ASSERT_FALSE(ecrans.empty());
    const auto encoche = Encoche::rectangle(ecrans);
    const auto aile = Encoche::cadreAile(ecrans);
    ASSERT_TRUE(encoche && aile) << "ENCOCHE_VIRTUELLE n'a pas donné d'encoche";

    // A light backdrop over the whole screen, under the panels, so that black means something.
    QWidget fond(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    QPalette palette = fond.palette();
    palette.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEE));
    fond.setPalette(palette);
    fond.setAutoFillBackground(true);
    fond.setGeometry(QGuiApplication::primaryScreen()->geometry());
    fond.show();
    Essai::tourner(0.2);

    FenetresFlottantes fenetres(a.bureau, a.preferences, a.mascotte, nullptr, nullptr);
    fenetres.compagnon.montrer();
    ASSERT_TRUE(Essai::attendreQue(
        [&] { return fenetres.compagnon.aile() != nullptr && fenetres.compagnon.aile()->decalage() == 0; }));
    Essai::tourner(0.5);
    const QImage ecran = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const auto chemin = Essai::enregistrerImage(ecran, "bureau-encoche-virtuelle");
    SCOPED_TRACE(chemin.string());

    const Plateforme::EspaceEcran espace = Plateforme::EspaceEcran::courant();
    const QRect qtEncoche = espace.versQtArrondi(*encoche);
    const QRect qtAile = espace.versQtArrondi(*aile);
    const QRect detail(qtEncoche.left() - 20, 0, qtAile.right() + 20 - (qtEncoche.left() - 20), qtAile.height() + 8);
    Essai::enregistrerImage(ecran.copy(detail).scaled(detail.size() * 4), "bureau-encoche-virtuelle-detail");
    // The notch is black, the backdrop around it light.
    EXPECT_EQ(ecran.pixelColor(qtEncoche.center()), QColor(Qt::black));
    EXPECT_EQ(ecran.pixelColor(qtEncoche.left() + 30, qtEncoche.top() + 4), QColor(Qt::black));
    EXPECT_GT(ecran.pixelColor(qtEncoche.left() - 30, 10).lightness(), 200);
    EXPECT_GT(ecran.pixelColor(qtAile.right() + 30, 10).lightness(), 200);
    // No compositor here: the shapes are cut out of their windows, so that their rounded corners and the wing's
    // flare show the screen below instead of black (the notch's right corner lies behind the wing).
    EXPECT_GT(ecran.pixelColor(qtEncoche.left(), qtEncoche.bottom()).lightness(), 200);
    EXPECT_GT(ecran.pixelColor(qtAile.right() - 1, qtAile.top() + 6).lightness(), 200);
    EXPECT_GT(ecran.pixelColor(qtAile.right() - 8, qtAile.bottom()).lightness(), 200);
    // Right of the notch, the wing: black around the mascot's pale body.
    int noirs = 0, mascotte = 0;
    for (int x = qtEncoche.right() + 1; x <= qtAile.right(); ++x)
        for (int y = qtAile.top(); y <= qtAile.bottom(); ++y) {
            const QColor c = ecran.pixelColor(x, y);
            noirs += c == QColor(Qt::black);
            mascotte += c.blue() > 180 && c.red() > 140 && c.green() > 140;
        }
    EXPECT_GT(noirs, 200);
    EXPECT_GT(mascotte, 150);
}

TEST_F(BureauX11Test, UnPanneauQueLeGestionnairePrendSaitOuIlEstDesSaPremiereApparition)
{
    // Openbox takes the session panel and the companion window in its frames; Qt believed them at the frame's
    // (0, 0), and the hints beside their controls appeared that far from them.
    Application a;
    FenetresFlottantes fenetres(
        a.bureau, a.preferences, a.mascotte,
        [](double, double) {
            auto contenu = std::make_unique<QWidget>();
            contenu->setMinimumSize(420, 380);
            return contenu;
        },
        nullptr);
    xcb_connection_t* connexion = Plateforme::connexionDeQt();
    ASSERT_NE(connexion, nullptr);
    const auto comparer = [&](PanneauFlottant& panneau) {
        const auto surLEcran = Plateforme::positionSurLaRacine(connexion, static_cast<xcb_window_t>(panneau.winId()));
        ASSERT_TRUE(surLEcran);
        EXPECT_EQ(panneau.mapToGlobal(QPoint(0, 0)), QPoint(surLEcran->first, surLEcran->second))
            << "the panel believes it is where the manager put it";
        EXPECT_EQ(Plateforme::EspaceEcran::courant().versQtArrondi(panneau.cadre()).topLeft(),
                  QPoint(surLEcran->first, surLEcran->second));
    };
    const auto verifier = [&](PanneauFlottant& panneau) {
        const auto id = static_cast<xcb_window_t>(panneau.winId());
        // Until the manager has taken it in its frame and shown it: from then on a user sees it, and its hints.
        ASSERT_TRUE(Essai::attendreQue([&] {
            auto* arbre = xcb_query_tree_reply(connexion, xcb_query_tree(connexion, id), nullptr);
            const bool cadree = arbre != nullptr && arbre->parent != Plateforme::racineX11(connexion);
            std::free(arbre);
            return cadree && panneau.isVisible() && panneau.windowHandle()->isExposed();
        })) << "jamais pris par le gestionnaire";
        {
            SCOPED_TRACE("dès qu'il est à l'écran");
            comparer(panneau);
        }
        // The manager's later events, and the ones it never sends, change nothing.
        Essai::tourner(0.5);
        {
            SCOPED_TRACE("un moment plus tard");
            comparer(panneau);
        }
    };
    {
        SCOPED_TRACE("le panneau de séance, à sa première ouverture");
        fenetres.panneauSeance.ouvrir();
        ASSERT_TRUE(Essai::attendreQue([&] { return fenetres.panneauSeance.panneau() != nullptr; }));
        verifier(*fenetres.panneauSeance.panneau());
    }
    {
        SCOPED_TRACE("la fenêtre du compagnon");
        a.preferences.emplacement.affecter(Preferences::Emplacement::fenetre);
        fenetres.compagnon.montrer();
        ASSERT_NE(fenetres.compagnon.panneau(), nullptr);
        verifier(*fenetres.compagnon.panneau());
    }
}

TEST_F(BureauX11Test, AucunPanneauNEstUneTacheMemeCacheEtMontreDansLeMemeTour)
{
    // Each kind of panel as its owner makes it: the notebook and the session panel take the keyboard, the
    // companion window stays among the windows, the breathing card goes over everything (override-redirect).
    struct Cas
    {
        const char* nom;
        std::unique_ptr<PanneauFlottant> panneau;
    };
    Cas cas[] = {
        {"carnet", std::make_unique<PanneauFlottant>(true, PanneauFlottant::niveauFlottant, QString(), "carnet")},
        {"panneau de séance",
         std::make_unique<PanneauFlottant>(true, PanneauFlottant::niveauBarre, QString(), "panneau-seance")},
        {"fenêtre du compagnon", std::make_unique<PanneauFlottant>(false, PanneauFlottant::niveauFlottant, "fenetre",
                                                                   "", PanneauFlottant::Plan::flottant)},
        {"carte de respiration",
         std::make_unique<PanneauFlottant>(false, PanneauFlottant::niveauFlottant, QString(), "respiration")},
    };
    Essai::FenetresDeTest lecteur(bureauX11->affichage());
    ASSERT_TRUE(lecteur.estConnecte());
    xcb_connection_t* connexion = Plateforme::connexionDeQt();
    ASSERT_NE(connexion, nullptr);
    const xcb_atom_t etat = Plateforme::atomeX11(connexion, "_NET_WM_STATE");
    for (auto& c : cas) {
        SCOPED_TRACE(c.nom);
        PanneauFlottant& panneau = *c.panneau;
        panneau.setGeometry(100, 100, 200, 80);
        std::vector<std::string> etats;
        // Once it is on screen, as the manager keeps them: the window's own handle names the X window on screen.
        const auto horsDesListes = [&] {
            if (!panneau.isVisible() || !panneau.windowHandle()->isExposed()) return false;
            etats = lecteur.atomes(static_cast<xcb_window_t>(panneau.windowHandle()->winId()), "_NET_WM_STATE");
            const auto a = [&](const char* etat) { return std::find(etats.begin(), etats.end(), etat) != etats.end(); };
            return a("_NET_WM_STATE_SKIP_TASKBAR") && a("_NET_WM_STATE_SKIP_PAGER");
        };
        panneau.show();
        EXPECT_TRUE(Essai::attendreQue(horsDesListes))
            << "à la première apparition : " << testing::PrintToString(etats);
        for (int tour = 0; tour < 2; ++tour) {
            // Hidden long enough for the manager to let it go, which erases its states.
            panneau.hide();
            Essai::tourner(0.3);
            panneau.show();
            EXPECT_TRUE(Essai::attendreQue(horsDesListes)) << "remontré : " << testing::PrintToString(etats);
            // Hidden and shown in one turn: the states are written again before the manager has let it go. A
            // manager that erases the states of a window it lets go (KWin, Mutter, xfwm4; Openbox keeps them) does
            // it after that: the test plays its part.
            panneau.hide();
            panneau.show();
            xcb_delete_property(connexion, static_cast<xcb_window_t>(panneau.windowHandle()->winId()), etat);
            xcb_flush(connexion);
            EXPECT_TRUE(Essai::attendreQue(horsDesListes))
                << "caché et remontré dans le même tour : " << testing::PrintToString(etats);
        }
        panneau.hide();
    }
}

TEST_F(BureauX11Test, LePointeurDitSesMouvementsEtNEstLuQuApresUnMouvement)
{
    const Plateforme::Pointeur& pointeur = Plateforme::Pointeur::duBureau();
    const auto* x11 = dynamic_cast<const Plateforme::PointeurX11*>(&pointeur);
    ASSERT_NE(x11, nullptr) << "on X11 with XInput 2, the desktop's pointer hears its movements";
    // Relative moves go through the input devices, as a mouse's do (an absolute `mousemove` warps the pointer,
    // which no device reports).
    const auto deplacer = [&](int dx, int dy) {
        ASSERT_TRUE(Essai::xdotool(bureauX11->affichage(),
                                   {"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)}));
    };
    const auto ici = [] { return Plateforme::EspaceEcran::courant().depuisQt(QPointF(QCursor::pos())); };
    const auto attendreLecture = [] { Essai::tourner(1.5 / Plateforme::Pointeur::lecturesParSeconde); };
    ASSERT_TRUE(Essai::xdotool(bureauX11->affichage(), {"mousemove", "100", "100"}));
    int mouvements = 0;
    Fondation::Connexion lien = pointeur.suivre([&] { ++mouvements; });
    Essai::tourner(0.2);
    EXPECT_EQ(pointeur.position(), ici());

    // Still, its place is not asked again, however often it is read.
    const long lectures = x11->lectures();
    for (int i = 0; i < 20; ++i)
        pointeur.position();
    EXPECT_EQ(x11->lectures(), lectures);

    // Moves are told once, however many; then its place is read again, once.
    const Fondation::Point avant = pointeur.position();
    deplacer(60, 30);
    deplacer(20, 20);
    deplacer(20, 20);
    ASSERT_TRUE(Essai::attendreQue([&] { return mouvements > 0; }));
    Essai::tourner(0.2);
    EXPECT_EQ(mouvements, 1);
    attendreLecture();
    const Fondation::Point apres = pointeur.position();
    EXPECT_NE(apres, avant);
    EXPECT_EQ(apres, ici());
    EXPECT_EQ(pointeur.position(), apres);
    EXPECT_EQ(x11->lectures(), lectures + 1);

    // Once read, the next move is told again.
    deplacer(-40, 10);
    ASSERT_TRUE(Essai::attendreQue([&] { return mouvements == 2; }));
    attendreLecture();
    EXPECT_EQ(pointeur.position(), ici());

    // Read right after a move, it waits a fifteenth of a second before asking again.
    deplacer(10, 10);
    ASSERT_TRUE(Essai::attendreQue([&] { return mouvements == 3; }));
    const long juste = x11->lectures();
    pointeur.position();
    pointeur.position();
    EXPECT_LE(x11->lectures(), juste + 1);

    // Followed by no one, it hears nothing and each read asks Qt.
    lien.deconnecter();
    deplacer(30, 30);
    Essai::tourner(0.2);
    EXPECT_EQ(mouvements, 3);
    const long seul = x11->lectures();
    EXPECT_EQ(pointeur.position(), ici());
    pointeur.position();
    EXPECT_EQ(x11->lectures(), seul + 2);
}

int main(int argc, char** argv)
{
    return Essai::executerSurBureauX11(argc, argv, "640x480", true);
}
