/*
 * Draws the day, sounds and settings tabs to image files, light and dark, from a journal and
 * preferences filled in advance. The fixture prepares the data, each test builds one tab, and
 * photographier() puts it in a column like the panel's, draws it twice and deletes it. The checks
 * are loose: the images are meant to be looked at.
 */
#include "Fondation/Iso8601.hpp"
#include "Plateforme/Apparence.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "Seance/Journal.hpp"
#include "Zidedevovozez/Panneau/JourneeVue.hpp"
#include "Zidedevovozez/Panneau/ReglagesVue.hpp"
#include "Zidedevovozez/Panneau/SectionNotifications.hpp"
#include "Zidedevovozez/Panneau/SonsVue.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QBoxLayout>
#include <QPainter>

using namespace Zidedevovozez;

namespace {

/// The panel's column around a tab: 420 wide, the tab 14 points in from the sides, on the page colour.
class Colonne : public QWidget
{
public:
    // The margins leave 420 - 2 × 14 = 392 points for the tab. Adding it to the layout makes the
    // column its parent, so the column would delete it on destruction unless it is detached first.
    explicit Colonne(QWidget* onglet)
    {
        auto* boite = new QVBoxLayout(this);
        boite->setContentsMargins(14, 14, 14, 18);
        boite->addWidget(onglet);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), RozuriruveReverie::Reverie::fond().resoudre(this));
    }
};

// Takes well-formed text only: the result of the parse is dereferenced without a check, which
// suits the literals used here.
Fondation::Instant utc(const char* texte)
{
    return *Fondation::Iso8601::lire(texte);
}

Seance::Pensee pensee(const char* texte)
{
    return {Fondation::Uuid::aleatoire(), texte, utc("2026-12-07T08:10:00.000Z")};
}

/// The three tabs as a person finds them after a morning's work, with the shipped ambiences in the catalogue.
class ImagesOngletsTest : public Essai::BancPanneau
{
protected:
    ImagesOngletsTest()
    {
        // The catalogue with the generated ambiences.
        banc.dossierSons = Sonotheque::dossierSonsParDefaut();
        // Rebuilds the bench after the sounds folder is set, so that the catalogue comes from that
        // folder.
        banc.construire();
        Seance::Bilan matin;
        matin.id = Fondation::Uuid::aleatoire();
        matin.intention = "Relire le chapitre trois";
        matin.debut = utc("2026-12-07T08:05:00.000Z");
        matin.tempsConcentre = 1440;
        matin.ceQueJaiFait = "Chapitre relu, deux passages à reprendre";
        journal.enregistrer(matin);
        // Starts as a copy, so whatever is not set again below is shared with the morning's
        // summary. The id has to be replaced, or two sessions would carry the same one.
        Seance::Bilan apres = matin;
        apres.id = Fondation::Uuid::aleatoire();
        apres.intention = "Reprendre la bibliographie du troisième chapitre et vérifier les références";
        apres.debut = utc("2026-12-07T10:30:00.000Z");
        apres.tempsConcentre = 2350;
        apres.decrochages = 3;
        apres.aboutissement = Seance::Aboutissement::inachevee;
        // Together with the unfinished outcome, the lapses, the long title and the thoughts, the
        // missing line gives the day tab an entry unlike the first.
        apres.ceQueJaiFait.reset();
        apres.pensees = {pensee("Demander l'édition de 2019 à la bibliothèque"), pensee("Acheter du thé")};
        journal.enregistrer(apres);
        journal.noterPenseesHorsSeance({pensee("Appeler le plombier")});

        prefs.sonsActifs.affecter({"pluie-legere", "bruit-rose"});
        // One of the two active sounds has a volume of its own; the other is left without an
        // entry.
        prefs.volumes.affecter({{"bruit-rose", 0.45}});
        // Of the two applications listed as distracting, just this one gets a desktop entry, so
        // the settings tab has to show one with a known name and one without.
        entree("org.mozilla.firefox", "[Desktop Entry]\nName=Firefox\nName[fr]=Navigateur Firefox\n");
        prefs.appsDistrayantes.affecter({"org.mozilla.firefox", "com.discordapp.Discord"});
    }

    // Takes ownership of the tab: it must come from new and must not be used after the call, which
    // deletes it.
    void photographier(QWidget* onglet, const std::string& nom)
    {
        for (bool sombre : {false, true}) {
            Colonne colonne(onglet);
            // Each pass has its own column, so the light pass needs no reset and dark is forced on
            // the second alone.
            if (sombre) Plateforme::Apparence::forcerSombre(colonne);
            Essai::montrer(colonne, 420);
            avancer(1);
            const auto chemin = Essai::enregistrer(Essai::rendu(colonne), nom + (sombre ? "-sombre" : "-clair"));
            EXPECT_TRUE(std::filesystem::exists(chemin)) << chemin;
            EXPECT_GT(colonne.height(), 200);
            // Takes the tab back before the column goes out of scope. Otherwise the column would
            // delete it, and the second pass and the final delete would use a dead object.
            onglet->setParent(nullptr);
        }
        delete onglet;
    }

    // Declared before the journal, which is built on its path: members are created in this order
    // and destroyed in reverse, so the folder outlives the journal.
    Essai::DossierTemporaire dossier;
    Seance::Journal journal{dossier.chemin(), temps.horloge, 4, Seance::Calendrier::utc()};
};

TEST_F(ImagesOngletsTest, AujourdHui)
{
    photographier(new JourneeVue(journal, [] { return utc("2025-12-06T10:00:00.000Z"); }), "onglet-journee");
}

TEST_F(ImagesOngletsTest, Sons)
{
    // Stops before drawing if the folder lacks the generated ambiences, since the picture would
    // then show a nearly empty list.
    ASSERT_GT(orchestre().sons().sonsProposes().size(), 3u) << "les ambiances générées manquent au dossier des sons";
    photographier(new SonsVue(orchestre(), prefs, services()), "onglet-sons");
}

TEST_F(ImagesOngletsTest, Reglages)
{
    auto* vue = new ReglagesVue(orchestre(), prefs, services(), reglages());
    // A check that found nothing: both names reported missing.
    vue->notifications().verifierRaccourcis();
    // The check answers on a later turn of the scheduler. The picture has to wait for it to show
    // the result.
    ASSERT_TRUE(temps.planificateur.attendreTour(10));
    photographier(vue, "onglet-reglages");
}

} // namespace
