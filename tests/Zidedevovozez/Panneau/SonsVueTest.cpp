/*
 * Follows the sounds tab from a control to the preferences and from there to the mixer. Switches,
 * title and pill change at once, while the set of sounds playing and their drift are brought up to
 * date later, which is why temps.avancer(0) comes before those are read. Volumes go to the mixer
 * without that wait. The mixer itself does not exist until something has to play, so the tests
 * that measure sound start it first.
 */
#include "Zidedevovozez/Panneau/SonsVue.hpp"

#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/Filet.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/LigneSon.hpp"
#include "Zidedevovozez/Panneau/PastilleTexte.hpp"
#include "Zidedevovozez/Panneau/RegletteDouce.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QTest>
#include <cmath>
#include <gmock/gmock.h>

using namespace Zidedevovozez;
using ::testing::ElementsAre;

namespace {

constexpr int largeur = 392;

/// The sounds tab on the coordinator of the fixture, whose catalogue holds the three noises only.
class SonsVueTest : public Essai::BancPanneau
{
protected:
    SonsVueTest()
    {
        // A steady mix, so that levels measure the volumes alone.
        prefs.sonVivant.affecter(false);
    }

    // Built at the first call and kept for the whole test, so references to its controls stay good
    // and later writes to the preferences check that it follows them.
    SonsVue& vue()
    {
        if (!vue_) {
            vue_ = std::make_unique<SonsVue>(orchestre(), prefs, services());
            Essai::montrer(*vue_, largeur);
        }
        return *vue_;
    }
    // An unknown identifier throws with its name, so the test stops there with a readable message
    // and has no null row to handle.
    LigneSon& ligne(const std::string& id)
    {
        for (LigneSon* l : vue().bruits())
            if (l->son().id == id) return *l;
        throw std::logic_error("pas de ligne " + id);
    }
    // A negative x stands for "no point given" and means the centre, since no point inside a
    // widget has one.
    static void cliquer(QWidget& w, QPoint ou = {-1, -1})
    {
        QTest::mouseClick(&w, Qt::LeftButton, {}, ou.x() < 0 ? w.rect().center() : ou);
    }
    /// Presses the slider where it asks for `valeur`.
    static void glisser(RegletteDouce& r, double valeur)
    {
        // The inverse of the slider's own reading: the knob's centre travels from half a diameter
        // to half a diameter plus the useful length, for values from 0 to 1. The position is
        // rounded to a whole pixel, so the value obtained is only close to the one asked for, and
        // the checks allow 0.01.
        const double x = RegletteDouce::diametre / 2 + valeur * RegletteDouce::longueurUtile(r.width());
        cliquer(r, QPoint(static_cast<int>(std::lround(x)), r.height() / 2));
    }
    /// The root mean square of the mixer's next `duree` seconds, over their last half.
    double niveau(double duree)
    {
        // Leaving out the first half gives a change of volume time to settle before it is
        // measured. The mixer must already exist, as it is dereferenced here unchecked.
        return Essai::niveau(orchestre().sons().melangeur()->rendre(duree), duree / 2, duree);
    }

    std::unique_ptr<SonsVue> vue_;
};

TEST_F(SonsVueTest, LeTitreDuMelangeSuitLOrdreDesSonsActifsPasCeluiDuCatalogue)
{
    // Identifiers missing from the catalogue are passed over without leaving a gap or a stray "+",
    // and a list made up only of those reads as silence. With brown before white, the title
    // follows the order of activation.
    const struct
    {
        std::vector<std::string> actifs;
        const char* titre;
    } cas[] = {
        {{}, "Silence"},
        {{"bruit-inconnu"}, "Silence"},
        {{"bruit-rose"}, "Bruit rose"},
        {{"bruit-brun", "bruit-blanc"}, "Bruit brun + Bruit blanc"},
        {{"bruit-blanc", "bruit-inconnu", "bruit-rose"}, "Bruit blanc + Bruit rose"},
    };
    // One view serves all the cases: the first list is in place when it is built, and the others
    // must reach it as changes.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.titre);
        prefs.sonsActifs.affecter(c.actifs);
        EXPECT_EQ(vue().titre().texte(), c.titre);
        for (LigneSon* l : vue().bruits()) {
            const bool actif = std::find(c.actifs.begin(), c.actifs.end(), l->son().id) != c.actifs.end();
            EXPECT_EQ(l->interrupteur().isChecked(), actif) << l->son().id;
            EXPECT_EQ(l->volume().isEnabled(), actif) << l->son().id;
        }
    }
    EXPECT_EQ(vue().titre().taille(), 34);
}

TEST_F(SonsVueTest, UnSonAllumeJoueApresLaSynchronisationEtSaRegletteSeLibere)
{
    // Puts one sound in the mix beforehand, so that the second is added to a mix that is already
    // set up.
    prefs.sonsActifs.affecter({"bruit-rose"});
    orchestre().sons().synchroniser();
    temps.avancer(0);
    LigneSon& brun = ligne("bruit-brun");
    EXPECT_FALSE(brun.volume().isEnabled());
    // The slider shows a sound's volume even while it is disabled; here that is still the default.
    EXPECT_DOUBLE_EQ(brun.volume().valeur(), 0.7);

    cliquer(brun.interrupteur());
    // A sound switched on goes to the end of the list, which gives the title its order.
    EXPECT_THAT(prefs.sonsActifs(), ElementsAre("bruit-rose", "bruit-brun"));
    EXPECT_TRUE(brun.interrupteur().isChecked());
    EXPECT_TRUE(brun.volume().isEnabled());
    EXPECT_EQ(vue().titre().texte(), "Bruit rose + Bruit brun");
    // The preference has changed but the mix has not yet: the update waits for the clock's next
    // turn. Advancing by 0 runs what is due without letting any time pass.
    EXPECT_FALSE(orchestre().sons().dansLeMelange().contains("bruit-brun"));
    temps.avancer(0);
    EXPECT_TRUE(orchestre().sons().dansLeMelange().contains("bruit-brun"));

    // Its own volume: stored for it alone, and set on the playing sound.
    glisser(brun.volume(), 0.5);
    EXPECT_NEAR(prefs.volumes().at("bruit-brun"), 0.5, 0.01);
    EXPECT_FALSE(prefs.volumes().contains("bruit-rose"));
    // The mix gives the mixer's own handle for each identifier, and the volume is asked for with
    // that handle.
    EXPECT_NEAR(*orchestre().sons().melangeur()->volume(orchestre().sons().dansLeMelange().at("bruit-brun")), 0.5,
                0.01);
    EXPECT_NEAR(brun.volume().valeur(), 0.5, 0.01);

    cliquer(brun.interrupteur());
    EXPECT_THAT(prefs.sonsActifs(), ElementsAre("bruit-rose"));
    EXPECT_FALSE(brun.volume().isEnabled());
    temps.avancer(0);
    EXPECT_FALSE(orchestre().sons().dansLeMelange().contains("bruit-brun"));
}

TEST_F(SonsVueTest, EcouterSeDesactiveDesQuUneSeanceExiste)
{
    // The same button serves to start and to stop listening: its label changes in place, so the
    // reference holds throughout.
    RozuriruveUI::StyledButton& ecouter = vue().ecouter();
    EXPECT_TRUE(ecouter.isEnabled());
    EXPECT_EQ(ecouter.label().title, "Écouter");

    cliquer(ecouter);
    EXPECT_TRUE(orchestre().sons().ecouteHorsSeance());
    EXPECT_EQ(ecouter.label().title, "Arrêter");
    cliquer(ecouter);
    EXPECT_FALSE(orchestre().sons().ecouteHorsSeance());
    EXPECT_EQ(ecouter.label().title, "Écouter");

    orchestre().lancer("Écrire");
    ASSERT_TRUE(orchestre().seance().etat().estTravail());
    EXPECT_FALSE(ecouter.isEnabled());
    // A suspended session still exists, and that is what counts: the button stays disabled until
    // the session has ended.
    orchestre().seance().suspendre();
    EXPECT_FALSE(ecouter.isEnabled());
    // The other controls still work during a session.
    EXPECT_TRUE(vue().volumeGeneral().isEnabled());
    EXPECT_TRUE(vue().sonVivant().isEnabled());
    temps.avancer(400);
    orchestre().terminer();
    ASSERT_TRUE(orchestre().seance().etat().estAucuneSeance());
    EXPECT_TRUE(ecouter.isEnabled());
}

TEST_F(SonsVueTest, LeVolumeGeneralVaAuMelangeurDesQuIlExiste)
{
    prefs.sonsActifs.affecter({"bruit-blanc"});
    RegletteDouce& volume = vue().volumeGeneral();
    EXPECT_DOUBLE_EQ(volume.valeur(), 0.8);
    // No mixer yet: only the setting changes.
    ASSERT_EQ(orchestre().sons().melangeur(), nullptr);
    // Moving the slider must not bring a mixer into being; the value waits in the preferences and
    // is picked up when listening starts below.
    glisser(volume, 0.6);
    EXPECT_NEAR(prefs.volumeGeneral(), 0.6, 0.01);
    EXPECT_EQ(orchestre().sons().melangeur(), nullptr);

    cliquer(vue().ecouter());
    temps.avancer(0);
    Sons::Melangeur* melangeur = orchestre().sons().melangeur();
    ASSERT_NE(melangeur, nullptr);
    EXPECT_NEAR(melangeur->volumeGeneral(), 0.6, 0.01);
    const double avant = niveau(4.0);
    // Guards the ratio computed below: a silent mixer would make it meaningless, or divide by
    // zero.
    ASSERT_GT(avant, 0.01);

    glisser(volume, 0.3);
    EXPECT_NEAR(prefs.volumeGeneral(), 0.3, 0.01);
    EXPECT_NEAR(melangeur->volumeGeneral(), 0.3, 0.01);
    // Going from 0.6 to 0.3 halves the amplitude, so the level should be half of the first one.
    // The tolerance of 0.05 covers the variation of noise from one stretch to the next and the
    // pixel rounding of the slider.
    EXPECT_NEAR(niveau(1.0) / avant, 0.5, 0.05);
}

TEST_F(SonsVueTest, LeSonVivantChangeLaPastilleEtLaDeriveDesSonsQuiJouent)
{
    prefs.sonsActifs.affecter({"bruit-rose"});
    orchestre().sons().synchroniser();
    temps.avancer(0);
    // The handle is taken once and used again after the switch, so the drift has to be set on the
    // sound already playing and not on a fresh copy of it.
    const auto rose = orchestre().sons().dansLeMelange().at("bruit-rose");
    EXPECT_EQ(vue().pastille().texte().texte(), "Son fixe");
    EXPECT_FALSE(orchestre().sons().melangeur()->derive(rose));

    cliquer(vue().sonVivant());
    EXPECT_TRUE(prefs.sonVivant());
    EXPECT_EQ(vue().pastille().texte().texte(), "Son vivant · il varie tout seul");
    // The pill above needed no wait, but the drift is applied to the playing sounds only at the
    // clock's next turn.
    temps.avancer(0);
    EXPECT_TRUE(orchestre().sons().melangeur()->derive(rose));

    prefs.sonVivant.affecter(false);
    EXPECT_EQ(vue().pastille().texte().texte(), "Son fixe");
    EXPECT_FALSE(vue().sonVivant().isChecked());
}

TEST_F(SonsVueTest, LesListesSeparentLeursSonsEtLAmbianceResteSansCatalogue)
{
    ASSERT_EQ(vue().bruits().size(), 3u);
    EXPECT_TRUE(vue().ambiances().empty());
    // Rules only separate rows, so three rows have two of them.
    EXPECT_EQ(vue().listeBruits().findChildren<Filet*>().size(), 2);
    // The first row has no rule above it; each later one has.
    const int bas = vue().bruits()[0]->geometry().bottom();
    EXPECT_EQ(vue().bruits()[1]->y(), bas + 1 + Filet::epaisseur);
    EXPECT_EQ(vue().bruits()[0]->y(), 0);
    EXPECT_TRUE(Essai::montre(vue(), "Ambiance"));
    // With no ambience in the catalogue the list takes no height, while its title stays.
    EXPECT_EQ(vue().listeAmbiances().height(), 0);
    EXPECT_TRUE(Essai::montre(vue(), "Bruits"));
    EXPECT_EQ(vue().bruits()[0]->volume().width(), LigneSon::largeurVolume);
    EXPECT_EQ(vue().bruits()[0]->volume().titre(), "Volume de Bruit blanc");
}

} // namespace
