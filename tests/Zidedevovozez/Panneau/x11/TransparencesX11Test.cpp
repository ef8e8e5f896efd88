// The application's transparent windows on a private X server with a real window manager, without a compositor
// and with one (picom): the hint bubble, the floating session panel with the main panel in it, and the companion's
// window show what they draw over the desktop, never a black rectangle around it. Each is pictured into
// <build>/images-essais for a person to look at.

#include "Fondation/Geometrie.hpp"
#include "Plateforme/Apparence.hpp"
#include "Plateforme/Composition.hpp"
#include "Plateforme/EspaceEcran.hpp"
#include "Plateforme/PlanificateurQt.hpp"
#include "Plateforme/X11DeQt.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/HintBubble.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/NoticeToast.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"
#include "Zidedevovozez/Fenetres/FenetresFlottantes.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/x11/SurBureauX11.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"
#include "Zidedevovozez/Panneau/MenuBarre.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Zidedevovozez;

namespace {

using Essai::bureauX11;

/// The light desktop behind the windows, so that black means something.
const QColor couleurFond(0xEC, 0xEC, 0xEE);

/// picom, the compositor, on the test's desktop until it goes; none (with the reason) where it cannot start.
std::unique_ptr<Essai::Processus> demarrerCompositeur(std::string& erreur)
{
    if (!Essai::programmeDisponible("picom")) {
        erreur = "picom est introuvable : pas d'essai avec un compositeur";
        return nullptr;
    }
    auto picom = std::make_unique<Essai::Processus>(
        std::vector<std::string>{"picom", "--backend", "xrender", "--config", "/dev/null"},
        std::map<std::string, std::string>{{"DISPLAY", bureauX11->affichage()}});
    if (!Essai::attendreQue([] { return Plateforme::compositionActive(); }, 10)) {
        erreur = "picom n'a pas pris la composition de l'écran";
        return nullptr;
    }
    return picom;
}

/// Whether `couleur` is the desktop's, give or take a rounding of the compositor's blend.
bool estLeFond(const QColor& couleur)
{
    return std::abs(couleur.red() - couleurFond.red()) <= 3 && std::abs(couleur.green() - couleurFond.green()) <= 3 &&
           std::abs(couleur.blue() - couleurFond.blue()) <= 3;
}

/// The colour of a point of `image` as "#rrggbb", for a failure's message.
std::string nomCouleur(const QImage& image, const QPoint& point)
{
    return image.pixelColor(point).name().toStdString();
}

/// Without a compositor (false) and with one (true).
class TransparencesX11Test : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!bureauX11) GTEST_SKIP() << Essai::raisonSansBureauX11;
        if (GetParam()) {
            std::string erreur;
            compositeur_ = demarrerCompositeur(erreur);
            if (!compositeur_) GTEST_SKIP() << erreur;
        }
        ASSERT_EQ(Plateforme::compositionActive(), GetParam());
        banc_.construire();
        fond_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
        // The desktop's own background: a borderless window the size of the screen is otherwise a full-screen one
        // to Openbox, kept over every other while nothing has the focus, the companion window among them.
        if (xcb_connection_t* connexion = Plateforme::connexionDeQt()) {
            const xcb_atom_t bureau = Plateforme::atomeX11(connexion, "_NET_WM_WINDOW_TYPE_DESKTOP");
            xcb_change_property(connexion, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(fond_->winId()),
                                Plateforme::atomeX11(connexion, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &bureau);
        }
        QPalette palette = fond_->palette();
        palette.setColor(QPalette::Window, couleurFond);
        fond_->setPalette(palette);
        fond_->setAutoFillBackground(true);
        fond_->setGeometry(QGuiApplication::primaryScreen()->geometry());
        fond_->show();
        Essai::tourner(0.5);
    }
    void TearDown() override
    {
        fond_.reset();
        Plateforme::Apparence::partagee().forcerSombre(std::nullopt);
        if (compositeur_) {
            compositeur_->arreter();
            Essai::attendreQue([] { return !Plateforme::compositionActive(); }, 5);
        }
    }

    /// "<quoi>-sans-compositeur" or "<quoi>-avec-compositeur".
    std::string nom(const std::string& quoi) const
    {
        return "x11-" + quoi + (GetParam() ? "-avec-compositeur" : "-sans-compositeur");
    }
    /// The screen as it rests: grabbed again until two grabs 0.1 s apart agree (a compositor may show a window's
    /// new state a little after the window has it, and the first grab after a quiet while can come before).
    static QImage ecran()
    {
        auto prendre = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
        QImage avant = prendre();
        for (int i = 0; i < 30; ++i) {
            Essai::tourner(0.1);
            QImage apres = prendre();
            if (apres == avant) break;
            avant = std::move(apres);
        }
        return avant;
    }
    /// The points just inside the corners of `cadre`, `retrait` pixels in on both axes.
    /// The screen once every point of `lesCoins` shows the desktop, or after 5 s. On a busy machine the compositor
    /// can be late to blend a new window: its transparent corners first show black.
    static QImage ecranAuxCoinsFondus(const std::vector<QPoint>& lesCoins)
    {
        QImage image;
        Essai::attendreQue(
            [&] {
                image = ecran();
                return std::all_of(lesCoins.begin(), lesCoins.end(),
                                   [&](const QPoint& coin) { return estLeFond(image.pixelColor(coin)); });
            },
            5);
        return image;
    }

    static std::vector<QPoint> coins(const QRect& cadre, int retrait)
    {
        return {cadre.topLeft() + QPoint(retrait, retrait), cadre.topRight() + QPoint(-retrait, retrait),
                cadre.bottomLeft() + QPoint(retrait, -retrait), cadre.bottomRight() + QPoint(-retrait, -retrait)};
    }

    Plateforme::PlanificateurQt planificateur_;
    Essai::BancOrchestre banc_;
    Mascotte mascotte_{planificateur_};
    Bureau bureau_ = Bureau::application(planificateur_);

private:
    std::unique_ptr<Essai::Processus> compositeur_;
    std::unique_ptr<QWidget> fond_;
};

TEST_P(TransparencesX11Test, LaBulleDUneAide)
{
    RozuriruveUI::HintPanel& bulles = RozuriruveUI::HintPanel::shared();
    const int proprietaire = 0;
    for (const bool sombre : {false, true}) {
        SCOPED_TRACE(sombre ? "sombre" : "clair");
        Plateforme::Apparence::partagee().forcerSombre(sombre);
        bulles.show(std::make_unique<RozuriruveUI::HintBubble>("Quitter", "Ferme l'app et arrête la séance en cours."),
                    Fondation::Rectangle{700, 500, 30, 30}, false, &proprietaire, nullptr);
        ASSERT_TRUE(Essai::attendreQue([&] { return bulles.alpha() == 1; }));
        Essai::tourner(0.3);
        const QRect cadre = Plateforme::EspaceEcran::courant().versQtArrondi(bulles.cadre());
        const QImage image = ecranAuxCoinsFondus(coins(cadre, 1));
        Essai::enregistrerImage(image.copy(cadre.adjusted(-12, -12, 12, 12)),
                                nom(sombre ? "bulle-sombre" : "bulle-claire"));
        // Its rounded corners show the desktop; its middle, the bubble's surface.
        for (const QPoint& coin : coins(cadre, 1))
            EXPECT_TRUE(estLeFond(image.pixelColor(coin)))
                << coin.x() << ", " << coin.y() << " : " << nomCouleur(image, coin);
        EXPECT_EQ(image.pixelColor(cadre.center().x(), cadre.bottom() - 3),
                  RozuriruveUI::Color::surface().pour(sombre));
        bulles.hide(&proprietaire);
    }
}

TEST_P(TransparencesX11Test, LePanneauDeSeanceEtSonContenuArrondi)
{
    QPointer<MenuBarre> menu;
    const ServicesPanneau services = ServicesPanneau::application();
    FenetresFlottantes fenetres(
        bureau_, banc_.prefs, mascotte_,
        [&](double hauteurMax, double arrondi) {
            auto m = std::make_unique<MenuBarre>(banc_.o(), banc_.prefs, services, hauteurMax, arrondi);
            menu = m.get();
            return m;
        },
        nullptr);
    PanneauSeanceQt& seance = fenetres.panneauSeance;
    seance.ouvrir();
    ASSERT_TRUE(Essai::attendreQue([&] {
        return seance.panneau() != nullptr && seance.panneau()->isVisible() &&
               !fenetres.genie.calquePour(*seance.panneau());
    }));
    ASSERT_TRUE(menu);

    // Each picture once the panel has followed its content and come to rest.
    auto photographier = [&](const std::string& quoi) {
        Essai::attendreQue([&] { return menu->immobile() && seance.panneau()->height() == menu->height() + 16; });
        Essai::tourner(0.4);
        const QRect fenetre = seance.panneau()->geometry();
        const QRect contenu(fenetre.topLeft() + menu->pos(), menu->size());
        auto lesCoins = coins(fenetre, 1);
        const auto arrondis = coins(contenu, 2);
        lesCoins.insert(lesCoins.end(), arrondis.begin(), arrondis.end());
        const QImage image = ecranAuxCoinsFondus(lesCoins);
        Essai::enregistrerImage(image.copy(fenetre.adjusted(-12, -12, 12, 12)), nom(quoi));
        // The padding and the outline's round corners show the desktop; inside, the panel's dark page.
        for (const QPoint& coin : coins(fenetre, 1))
            EXPECT_TRUE(estLeFond(image.pixelColor(coin)))
                << quoi << " fenêtre " << coin.x() << ", " << coin.y() << " : " << nomCouleur(image, coin);
        for (const QPoint& coin : coins(contenu, 2))
            EXPECT_TRUE(estLeFond(image.pixelColor(coin)))
                << quoi << " arrondi " << coin.x() << ", " << coin.y() << " : " << nomCouleur(image, coin);
        EXPECT_EQ(image.pixelColor(contenu.center().x(), contenu.top() + 3),
                  RozuriruveReverie::Reverie::fond().pour(true))
            << quoi;
    };
    photographier("panneau-seance");

    menu->choisirOnglet(OngletRizaz::sons, true);
    photographier("panneau-seance-sons");

    // A notice at the foot of a running session: the panel grows to hold it below the session's buttons.
    menu->choisirOnglet(OngletRizaz::seance, false);
    banc_.o().lancer("Relire le chapitre trois");
    Essai::tourner(0.8);
    menu->notices().error("Le son n'a pas pu démarrer.");
    ASSERT_TRUE(Essai::attendreQue([&] { return menu->toast().model().shown(); }));
    Essai::tourner(1.2);
    photographier("panneau-seance-notice");
    banc_.o().terminer();
}

TEST_P(TransparencesX11Test, LaFenetreDuCompagnon)
{
    FenetresFlottantes fenetres(bureau_, banc_.prefs, mascotte_, nullptr, nullptr);
    fenetres.compagnon.montrer();
    ASSERT_TRUE(Essai::attendreQue(
        [&] { return fenetres.compagnon.panneau() != nullptr && fenetres.compagnon.panneau()->isVisible(); }));
    Essai::tourner(1);
    const QRect fenetre = fenetres.compagnon.panneau()->geometry();
    // A compositor on a busy machine can blend the new window late: its clear corners show black meanwhile.
    const QImage image = ecranAuxCoinsFondus(coins(fenetre, 2));
    Essai::enregistrerImage(image.copy(fenetre.adjusted(-12, -12, 12, 12)), nom("compagnon"));
    // Around the mascot, the desktop; the body in the middle of its lower part.
    for (const QPoint& coin : coins(fenetre, 2))
        EXPECT_TRUE(estLeFond(image.pixelColor(coin)))
            << coin.x() << ", " << coin.y() << " : " << nomCouleur(image, coin);
    EXPECT_FALSE(estLeFond(image.pixelColor(fenetre.center().x(), fenetre.top() + fenetre.height() * 3 / 4)));
}

INSTANTIATE_TEST_SUITE_P(Compositeur, TransparencesX11Test, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("AvecPicom") : std::string("Sans");
                         });

} // namespace

int main(int argc, char** argv)
{
    return Essai::executerSurBureauX11(argc, argv, "1512x982", false);
}
