/*
 * Builds the day view and its session cards on a temporary journal, shows them at the column's
 * width and compares the visible texts, positions and pixels with what the data should give. The
 * helpers make thoughts and sessions dated 7 December 2026, the day the fixture's clock stands at,
 * so the journal files them under its current day. Tests of the view write to the journal before
 * building the view, or while it lives to see it follow. Tests of a card hand a session straight
 * to it, and the final one covers date patterns with neither journal nor widget.
 */
#include "Zidedevovozez/Panneau/JourneeVue.hpp"

#include "Fondation/Iso8601.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Seance/Journal.hpp"
#include "Zidedevovozez/Panneau/CarteSeance.hpp"
#include "Zidedevovozez/Panneau/Dates.hpp"
#include "Zidedevovozez/Panneau/LignePensee.hpp"
#include "Zidedevovozez/Panneau/PastilleIcone.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QDateTime>
#include <gmock/gmock.h>

using namespace Zidedevovozez;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

namespace {

/// The width of the panel's column.
constexpr int largeur = 392;

// The parse result is dereferenced without a test, so pass well-formed ISO 8601 literals only.
Fondation::Instant utc(const char* texte)
{
    return *Fondation::Iso8601::lire(texte);
}

// The random identifier keeps two thoughts with the same text distinct. The fixed time, 08:10 UTC,
// lies after the 04:00 start of the journal's day.
Seance::Pensee pensee(const char* texte)
{
    return {Fondation::Uuid::aleatoire(), texte, utc("2026-12-07T08:10:00.000Z")};
}

// A free session of 30 minutes whose end follows from its start: 09:00 gives 09:30. Lapses and
// outcome keep their defaults, so a test that depends on either sets it itself; the day's totals
// rely on zero lapses.
Seance::Bilan bilan(const char* intention, const char* debut = "2026-12-07T09:00:00.000Z")
{
    Seance::Bilan b;
    b.id = Fondation::Uuid::aleatoire();
    b.intention = intention;
    b.mode = Seance::ModeDeSeance::libre(1800.0);
    b.debut = utc(debut);
    b.fin = b.debut + 1800;
    b.dureeReelle = 1800;
    b.tempsDeTravail = 1800;
    // Less than the 1800 s worked, so that a card showing the wrong duration would read 30 min
    // instead of 25.
    b.tempsConcentre = 1500;
    return b;
}

/// A journal of its own on the test's clock (2026-12-07, 09:00 UTC), days starting at 04:00.
class JourneeVueTest : public Essai::BancPanneau
{
protected:
    // Declared before the journal because members are built in this order and destroyed in
    // reverse: the journal needs the folder's path when built, and must be gone before the folder
    // is.
    Essai::DossierTemporaire dossier;
    Seance::Journal journal{dossier.chemin(), temps.horloge, 4, Seance::Calendrier::utc()};
};

TEST_F(JourneeVueTest, UnJourVideNeMontreQueLaCarteDuJour)
{
    JourneeVue vue(journal);
    Essai::montrer(vue, largeur);
    // ElementsAre wants the whole list in order, so a stray section title would fail here. The
    // date is asked of the view because it follows the system's clock in this test and changes
    // from run to run.
    EXPECT_THAT(Essai::textesVisibles(vue), ElementsAre(vue.texteDate(), "Pas encore de séance",
                                                        "Lance-en une dans l'onglet Séance : une phrase suffit."));
    EXPECT_TRUE(vue.cartes().empty());
    EXPECT_TRUE(vue.penseesHorsSeance().empty());
}

TEST_F(JourneeVueTest, DesPenseesSansSeanceGardentLEtatVideEtSuiventDansMisesDeCote)
{
    // Noted before the view exists, so the view has to read what the journal already holds and not
    // just its later changes.
    journal.noterPenseesHorsSeance({pensee("Appeler le plombier"), pensee("Relire la note")});
    JourneeVue vue(journal);
    Essai::montrer(vue, largeur);
    EXPECT_THAT(Essai::textesVisibles(vue), ElementsAre(vue.texteDate(), "Pas encore de séance",
                                                        "Lance-en une dans l'onglet Séance : une phrase suffit.",
                                                        "Mises de côté", "Appeler le plombier", "Relire la note"));
    ASSERT_EQ(vue.penseesHorsSeance().size(), 2u);
    // The thoughts' card lies under the day card, 14 points and a title further down.
    EXPECT_GT(vue.penseesHorsSeance()[0]->mapTo(&vue, QPoint()).y(), vue.carteDuJour().geometry().bottom() + 14);
}

TEST_F(JourneeVueTest, LesChiffresDuJourComptentLesPenseesDesSeancesEtLesAutres)
{
    Seance::Bilan troisPensees = bilan("Écrire le rapport");
    troisPensees.pensees = {pensee("un"), pensee("deux"), pensee("trois")};
    troisPensees.tempsConcentre = 3000;
    journal.enregistrer(troisPensees);
    journal.enregistrer(bilan("Ranger le bureau", "2026-12-07T11:00:00.000Z"));
    journal.noterPenseesHorsSeance({pensee("quatre"), pensee("cinq")});
    // The sessions give 3000 + 1500 = 4500 s; three thoughts noted in a session and two outside
    // make 5.
    EXPECT_EQ(totauxJournee(journal.seancesDuJour(), journal.penseesHorsSeance()), (TotauxJournee{4500, 2, 5, 0}));

    JourneeVue vue(journal);
    Essai::montrer(vue, largeur);
    const auto textes = Essai::textesVisibles(vue);
    // 4500 s focused; two sessions, five thoughts, no lapse (zero takes the singular in French).
    EXPECT_THAT(textes, IsSupersetOf({QString("1 h 15 de concentration"), QString("2"), QString("séances"),
                                      QString("5"), QString("pensées de côté"), QString("0"), QString("décrochage")}));
    // The superset match above cannot notice a text too many, hence these counts: the empty state
    // must be gone, and the section title must stand once for both sessions.
    EXPECT_EQ(std::count(textes.begin(), textes.end(), "Pas encore de séance"), 0);
    EXPECT_EQ(std::count(textes.begin(), textes.end(), "Séances"), 1);
}

TEST_F(JourneeVueTest, LesSeancesVontDeLaPlusRecenteALaPlusAncienne)
{
    // Recorded oldest first, so the order expected below has to come from a reversal and not from
    // the order of insertion.
    journal.enregistrer(bilan("Matin", "2026-12-07T09:00:00.000Z"));
    journal.enregistrer(bilan("Fin de matinée", "2026-12-07T11:00:00.000Z"));
    journal.enregistrer(bilan("Après-midi", "2026-12-07T14:00:00.000Z"));
    JourneeVue vue(journal);
    Essai::montrer(vue, largeur);
    ASSERT_EQ(vue.cartes().size(), 3u);
    std::vector<QString> heures, intentions;
    for (const CarteSeance* carte : vue.cartes()) {
        heures.push_back(carte->heure().texte());
        intentions.push_back(carte->intention().texte());
    }
    EXPECT_THAT(heures, ElementsAre("14:00", "11:00", "09:00"));
    EXPECT_THAT(intentions, ElementsAre("Après-midi", "Fin de matinée", "Matin"));
    EXPECT_LT(vue.cartes()[0]->y(), vue.cartes()[1]->y());
    // QRect::bottom() is y + height - 1, so one more is taken off to get the real gap: a card at y
    // 100, 50 high, has its bottom at 149, and a next card at 158 is 8 away.
    EXPECT_EQ(vue.cartes()[2]->y() - vue.cartes()[1]->geometry().bottom() - 1, JourneeVue::espacement);
}

TEST_F(JourneeVueTest, LaVueSuitLeJournalEtLaDateDuSystemePasCelleDuJournal)
{
    // A Saturday 6 December, a year before the journal's clock.
    const Fondation::Instant samedi = utc("2025-12-06T10:00:00.000Z");
    // The lambda holds the instant by reference, so the instant must outlive the view.
    JourneeVue vue(journal, [&] { return samedi; });
    Essai::montrer(vue, largeur);
    EXPECT_EQ(vue.texteDate(), "samedi 6 décembre");
    EXPECT_TRUE(Essai::montre(vue, "samedi 6 décembre"));
    const int avant = vue.constructions();

    journal.enregistrer(bilan("Écrire"));
    // Read without processing events first: the view rebuilds within the journal's call, once per
    // change.
    EXPECT_EQ(vue.constructions(), avant + 1);
    ASSERT_EQ(vue.cartes().size(), 1u);
    journal.noterPenseesHorsSeance({pensee("Une idée")});
    EXPECT_EQ(vue.constructions(), avant + 2);
    journal.modifierCeQueJaiFait("Le plan est écrit", journal.seancesDuJour()[0].id);
    Essai::traiterEvenements();
    // The cards are fetched from the view again after each change, since a pointer kept from
    // before a rebuild may no longer be valid.
    ASSERT_EQ(vue.cartes().size(), 1u);
    ASSERT_NE(vue.cartes()[0]->ceQueJaiFait(), nullptr);
    EXPECT_EQ(vue.cartes()[0]->ceQueJaiFait()->texte(), "Le plan est écrit");
    EXPECT_EQ(vue.penseesHorsSeance().size(), 1u);

    // Without a source of its own, the view reads the system's date.
    const QDate avantLaVue = QDate::currentDate();
    JourneeVue systeme(journal);
    const QDate apres = QDate::currentDate();
    EXPECT_TRUE(systeme.texteDate() == Dates::texteJour(avantLaVue) || systeme.texteDate() == Dates::texteJour(apres));
    EXPECT_NE(systeme.texteDate(), Dates::texteJour(QDate(2026, 12, 7)));
}

TEST_F(JourneeVueTest, LesPastillesDUneSeanceSuiventSesDecrochagesEtSonAboutissement)
{
    const struct
    {
        int decrochages;
        Seance::Aboutissement aboutissement;
        // Expected in display order: focus time, then lapses if there are any, then "à reprendre"
        // for an unfinished session. The flag is true for that last chip alone.
        std::vector<CarteSeance::Puce> puces;
    } cas[] = {
        {0, Seance::Aboutissement::terminee, {{"25 min concentrée"}}},
        {1, Seance::Aboutissement::terminee, {{"25 min concentrée"}, {"1 décrochage"}}},
        {3, Seance::Aboutissement::terminee, {{"25 min concentrée"}, {"3 décrochages"}}},
        {0, Seance::Aboutissement::inachevee, {{"25 min concentrée"}, {"à reprendre", true}}},
        {1, Seance::Aboutissement::inachevee, {{"25 min concentrée"}, {"1 décrochage"}, {"à reprendre", true}}},
        {3, Seance::Aboutissement::inachevee, {{"25 min concentrée"}, {"3 décrochages"}, {"à reprendre", true}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.decrochages << " décrochages, " << Fondation::texte(c.aboutissement));
        Seance::Bilan b = bilan("Lire");
        b.decrochages = c.decrochages;
        b.aboutissement = c.aboutissement;
        EXPECT_EQ(CarteSeance::puces(b), c.puces);
        CarteSeance carte(b);
        Essai::montrer(carte, largeur);
        // Stops here on a mismatch, as the loops below index both lists by the same position.
        ASSERT_EQ(carte.pastilles().size(), c.puces.size());
        for (std::size_t i = 0; i < c.puces.size(); ++i)
            EXPECT_EQ(carte.pastilles()[i]->accessibleName().toStdString(), c.puces[i].texte);
        // The chips stand in one row, 6 points apart.
        for (std::size_t i = 1; i < carte.pastilles().size(); ++i)
            EXPECT_EQ(carte.pastilles()[i]->x() - carte.pastilles()[i - 1]->geometry().right() - 1,
                      CarteSeance::espacementPuces);
    }

    // "à reprendre" is drawn on the day sky's flat colour, the others on a faint ink.
    Seance::Bilan b = bilan("Lire");
    b.aboutissement = Seance::Aboutissement::inachevee;
    CarteSeance carte(b);
    Essai::montrer(carte, largeur);
    const QImage image = Essai::rendu(carte);
    // Gives a widget's rectangle in the card's coordinates, which are also those of the rendered
    // image, however deeply the widget is nested.
    const auto dans = [&](const QWidget* w) { return QRect(w->mapTo(&carte, QPoint()), w->size()); };
    const QRect aReprendre = dans(carte.pastilles().back());
    // Sampled just under the top edge, to hit the chip's fill rather than its lettering.
    EXPECT_EQ(image.pixelColor(aReprendre.center().x(), aReprendre.top() + 2), QColor(0xF6CDB4));
    const QRect concentree = dans(carte.pastilles().front());
    // Taken near the left edge, before the text begins. The accepted red, 231 to 249, is a range
    // because a faint ink gives a pale tint, neither white nor a solid colour.
    const QColor fond = image.pixelColor(concentree.left() + 4, concentree.center().y());
    EXPECT_LT(fond.red(), 250);
    EXPECT_GT(fond.red(), 230);
}

TEST_F(JourneeVueTest, UneLongueIntentionPasseALaLigneEtLHeureResteSurLaPremiere)
{
    Seance::Bilan b = bilan("Reprendre la bibliographie du troisième chapitre et vérifier chaque référence citée dans "
                            "les notes de bas de page",
                            "2026-12-07T14:05:00.000Z");
    CarteSeance carte(b);
    Essai::montrer(carte, largeur);
    const RozuriruveUI::Texte& intention = carte.intention();
    const RozuriruveUI::Texte& heure = carte.heure();
    EXPECT_EQ(heure.texte(), "14:05");
    // Laid out at the width the card really gave the text; without a second line, the checks on
    // the first would prove nothing.
    EXPECT_GE(intention.miseEnPage(intention.width()).nombreDeLignes(), 2);
    // At the trailing edge, at least 12 points from the intention, never cut.
    EXPECT_EQ(heure.mapTo(&carte, QPoint(heure.width(), 0)).x(), largeur - 14);
    EXPECT_GE(heure.mapTo(&carte, QPoint()).x() - intention.mapTo(&carte, QPoint(intention.width(), 0)).x(),
              CarteSeance::ecartMinimal);
    EXPECT_EQ(heure.size(), heure.sizeHint());
    // On the first line: above the second, below the intention's top.
    const int hautIntention = intention.mapTo(&carte, QPoint()).y();
    const int hautHeure = heure.mapTo(&carte, QPoint()).y();
    EXPECT_GT(hautHeure, hautIntention);
    // With exactly two lines, half the intention's height is where the first one ends.
    EXPECT_LT(hautHeure + heure.height(), hautIntention + intention.height() / 2);
    // Digits of one width.
    EXPECT_EQ(CarteSeance(bilan("a", "2026-12-07T11:11:00.000Z")).heure().sizeHint().width(),
              CarteSeance(bilan("a", "2026-12-07T20:00:00.000Z")).heure().sizeHint().width());
}

TEST_F(JourneeVueTest, LesPenseesDUneSeanceSuiventSonFiletEtSaLigne)
{
    // Without thoughts or an answer the card makes no such widgets at all: the accessors return
    // null, so callers must test them.
    CarteSeance sansPensee(bilan("Lire"));
    EXPECT_EQ(sansPensee.filet(), nullptr);
    EXPECT_EQ(sansPensee.ceQueJaiFait(), nullptr);

    Seance::Bilan b = bilan("Lire");
    b.ceQueJaiFait = "Deux chapitres lus";
    b.pensees = {pensee("Acheter du thé"),
                 pensee("Une idée assez longue pour tenir sur plusieurs lignes à côté de son ampoule, qui reste au "
                        "milieu de sa hauteur")};
    CarteSeance carte(b);
    Essai::montrer(carte, largeur);
    ASSERT_NE(carte.filet(), nullptr);
    ASSERT_NE(carte.ceQueJaiFait(), nullptr);
    ASSERT_EQ(carte.pensees().size(), 2u);
    // Positions are brought to the card's coordinates so that widgets with different parents can
    // be compared.
    const auto y = [&](const QWidget& w) { return w.mapTo(&carte, QPoint()).y(); };
    EXPECT_LT(y(*carte.ceQueJaiFait()), y(*carte.filet()));
    EXPECT_LT(y(*carte.filet()), y(*carte.pensees()[0]));
    EXPECT_EQ(carte.filet()->height(), 1);
    EXPECT_EQ(carte.pensees()[0]->texte().texte(), "Acheter du thé");

    const LignePensee& longue = *carte.pensees()[1];
    EXPECT_GE(longue.texte().miseEnPage(longue.texte().width()).nombreDeLignes(), 2);
    const QRect ampoule = longue.pastille().geometry();
    const QRect texte = longue.texte().geometry();
    EXPECT_EQ(ampoule.size(), QSize(24, 24));
    // One pixel is tolerated because QRect::center() rounds to whole points, which shifts the
    // middle of an even height.
    EXPECT_NEAR(ampoule.center().y(), texte.center().y(), 1);
    EXPECT_EQ(texte.left() - ampoule.right() - 1, LignePensee::espacement);
}

TEST(DatesPanneau, LeJourSansSonAnneeSelonLaLangue)
{
    // The year goes together with what ties it to the rest: a comma, a space, a quoted word or 年.
    // In "dddd, d 'de' MMMM 'de' yyyy" the second 'de' is dropped and the first stays. A pattern
    // without a year comes back unchanged.
    const struct
    {
        const char* format;
        const char* sansAnnee;
    } formats[] = {
        {"dddd d MMMM yyyy", "dddd d MMMM"},     {"dddd, MMMM d, yyyy", "dddd, MMMM d"},
        {"dddd, d. MMMM yyyy", "dddd, d. MMMM"}, {"dddd, d 'de' MMMM 'de' yyyy", "dddd, d 'de' MMMM"},
        {"yyyy年M月d日dddd", "M月d日dddd"},      {"dddd d MMMM", "dddd d MMMM"},
    };
    for (const auto& f : formats)
        EXPECT_EQ(Dates::formatSansAnnee(QString::fromUtf8(f.format)), QString::fromUtf8(f.sansAnnee)) << f.format;
    const QDate samedi(2025, 12, 6);
    // The locale is passed explicitly, so the order of words and the language do not depend on the
    // machine running the test.
    EXPECT_EQ(Dates::texteJour(samedi, QLocale(QLocale::French, QLocale::France)), "samedi 6 décembre");
    EXPECT_EQ(Dates::texteJour(samedi, QLocale(QLocale::English, QLocale::UnitedStates)), "Saturday, December 6");
}

} // namespace
