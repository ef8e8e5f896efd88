/*
 * Tests the notifications section at two levels: first the rule that words its message, on plain
 * lists of names, then the widget itself, driven by clicks and keys. A check starts the shortcuts
 * tool on a temporary folder, and its answer comes back later through the scheduler, so a test has
 * to wait for that turn before it reads the list or the message. The section keeps the list it
 * received, and the message compares it with the names as they currently stand in the fields.
 */
#include "RozuriruveUI/CommitField.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Coeur/DossierRaccourcis.hpp"
#include "Zidedevovozez/Panneau/BasculeReglage.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/MessageRaccourcis.hpp"
#include "Zidedevovozez/Panneau/SectionNotifications.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

using namespace Zidedevovozez;
using ::testing::ElementsAre;

namespace {

TEST(MessageRaccourcisRegle, NommeLesManquantsDansLOrdreAvecLeursGuillemets)
{
    const std::vector<std::string> trouves{"Zidedevovozez début", "Zidedevovozez fin", "Autre"};
    // Names must match to the letter: another case or a trailing space makes a name missing, and
    // the message quotes it as typed so that the difference can be seen. An empty name is missing
    // too, and the same missing name in both fields is listed twice. Extra shortcuts in the
    // folder, such as "Autre", change nothing.
    const struct
    {
        const char* debut;
        const char* fin;
        // The rows below copy the vector of the same name declared outside the struct, except the
        // one that gives an empty list.
        std::vector<std::string> trouves;
        const char* message;
    } cas[] = {
        {"Zidedevovozez début", "Zidedevovozez fin", trouves, "Les deux raccourcis sont bien là."},
        {"Zidedevovozez début", "Zidedevovozez fim", trouves, "Introuvable dans Raccourcis : « Zidedevovozez fim »."},
        {"Début", "Fin", trouves, "Introuvable dans Raccourcis : « Début », « Fin »."},
        {"Début", "Fin", {}, "Introuvable dans Raccourcis : « Début », « Fin »."},
        {"", "Zidedevovozez fin", trouves, "Introuvable dans Raccourcis : «  »."},
        {"zidedevovozez début", "Zidedevovozez fin ", trouves,
         "Introuvable dans Raccourcis : « zidedevovozez début », « Zidedevovozez fin  »."},
        {"Pareil", "Pareil", trouves, "Introuvable dans Raccourcis : « Pareil », « Pareil »."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(messageRaccourcis(c.debut, c.fin, c.trouves), c.message) << c.debut << " / " << c.fin;
}

/// The section over the real shortcuts tool, with the user's settings folder in a folder of its own.
class NotificationsTest : public Essai::BancPanneau
{
protected:
    NotificationsTest()
    {
        // Set before `services()` is called, so that the section is built with the tool already
        // chosen.
        outilRaccourcis = ZDZ_OUTIL_RACCOURCIS;
        section_ = std::make_unique<SectionNotifications>(prefs, services(), reglages());
        Essai::montrer(*section_, 392);
    }

    // Not to be called once a test has reset `section_`, since it dereferences the pointer without
    // a check.
    SectionNotifications& section() { return *section_; }
    // The cast is not checked at run time: it holds only as long as the editor of the field is a
    // QLineEdit.
    QLineEdit& editeur(RozuriruveUI::CommitField& champ) { return static_cast<QLineEdit&>(champ.editor()); }
    /// Presses "Vérifier les noms" and waits for the tool's answer to come back to the main thread.
    void verifier()
    {
        QTest::mouseClick(&section().boutonVerifier(), Qt::LeftButton);
        // A failed ASSERT leaves this method only; the test that called it records the failure and
        // goes on.
        ASSERT_TRUE(temps.planificateur.attendreTour(10)) << "l'outil des raccourcis n'a pas répondu";
    }

    // Declared before the section, so destroyed after it: the temporary folders outlast the widget
    // that uses them.
    Essai::DossiersPersonnelsTemporaires maison;
    std::unique_ptr<SectionNotifications> section_;
};

TEST_F(NotificationsTest, LesNomsSEcriventAChaqueFrappeEtLeCommutateurNeCacheRien)
{
    EXPECT_EQ(editeur(section().champDebut()).text(), "Zidedevovozez début");
    EXPECT_EQ(editeur(section().champDebut()).placeholderText(), "Raccourci de début");
    EXPECT_EQ(editeur(section().champFin()).placeholderText(), "Raccourci de fin");
    EXPECT_EQ(section().champFin().editor().accessibleName(), "Raccourci de fin");

    std::vector<std::string> ecrits;
    auto ecoute = prefs.raccourciDebut.changement().connecter([&](const std::string& n) { ecrits.push_back(n); });
    QLineEdit& debut = editeur(section().champDebut());
    debut.setFocus(Qt::MouseFocusReason);
    // With the whole default name selected, the first key replaces it, so the first value written
    // is "D" and not the old name with a letter added.
    debut.selectAll();
    QTest::keyClicks(&debut, "DND");
    // One write for each key, without waiting for Return or for the field to lose the keyboard.
    EXPECT_THAT(ecrits, ElementsAre("D", "DN", "DND"));
    EXPECT_EQ(prefs.raccourciDebut(), "DND");

    // Off, the fields, the buttons and the message stay.
    const auto textes = Essai::textesVisibles(section());
    QTest::mouseClick(&section().couperNotifications().interrupteur(), Qt::LeftButton);
    EXPECT_TRUE(prefs.couperNotifications());
    QTest::mouseClick(&section().couperNotifications().interrupteur(), Qt::LeftButton);
    EXPECT_FALSE(prefs.couperNotifications());
    // The switch has gone on and back off by now, so a text hidden or added along the way and not
    // restored would show as a difference.
    EXPECT_EQ(Essai::textesVisibles(section()), textes);
    EXPECT_TRUE(section().champFin().isVisible());
    EXPECT_TRUE(section().boutonOuvrir().isVisible());
}

TEST_F(NotificationsTest, OuvrirRaccourcisMontreLeDossierGarniDesDeuxScripts)
{
    const auto dossier = maison.dossiers().configuration / "Zidedevovozez" / "raccourcis";
    QTest::mouseClick(&section().boutonOuvrir(), Qt::LeftButton);
    EXPECT_THAT(fichiers.dossiers, ElementsAre(dossier));
    // The click also puts the scripts in the folder, under the names the fields hold by default.
    // The next test relies on this to turn a failed check into a good one.
    EXPECT_THAT(DossierRaccourcis::lister(dossier), ElementsAre("Zidedevovozez début", "Zidedevovozez fin"));
}

TEST_F(NotificationsTest, LaVerificationListeLeDossierEtLeMessageSuitLesNoms)
{
    EXPECT_FALSE(section().message().isVisible());
    EXPECT_FALSE(section().raccourcisTrouves());

    // Nothing in the folder yet: both names are missing.
    verifier();
    // No value means that no check has answered yet, while an empty list means that the folder was
    // read and held nothing. The ASSERT protects the dereference that follows.
    ASSERT_TRUE(section().raccourcisTrouves());
    EXPECT_TRUE(section().raccourcisTrouves()->empty());
    EXPECT_TRUE(section().message().isVisible());
    EXPECT_EQ(section().message().texte(),
              "Introuvable dans Raccourcis : « Zidedevovozez début », « Zidedevovozez fin ».");

    QTest::mouseClick(&section().boutonOuvrir(), Qt::LeftButton);
    verifier();
    EXPECT_EQ(section().message().texte(), "Les deux raccourcis sont bien là.");

    // A name edited after the check is judged at once against its list.
    QLineEdit& fin = editeur(section().champFin());
    fin.setFocus(Qt::MouseFocusReason);
    // Puts the cursor at the end with nothing selected, so that Backspace removes the final "n"
    // alone. On a selection it would erase the whole name.
    fin.end(false);
    QTest::keyClick(&fin, Qt::Key_Backspace);
    EXPECT_EQ(section().message().texte(), "Introuvable dans Raccourcis : « Zidedevovozez fi ».");
    QTest::keyClicks(&fin, "n");
    EXPECT_EQ(section().message().texte(), "Les deux raccourcis sont bien là.");
}

TEST_F(NotificationsTest, CocheeLaSectionVerifieDElleMemeQuandElleSeMontre)
{
    prefs.couperNotifications.affecter(true);
    // The fixture's own section was shown with the setting off. This one is built with it on, so
    // showing it is enough to start the check, without a click.
    SectionNotifications montree(prefs, services(), reglages());
    Essai::montrer(montree, 392);
    ASSERT_TRUE(temps.planificateur.attendreTour(10)) << "l'outil des raccourcis n'a pas répondu";
    EXPECT_TRUE(montree.message().isVisible());
    EXPECT_EQ(montree.message().texte(),
              "Introuvable dans Raccourcis : « Zidedevovozez début », « Zidedevovozez fin ».");
    // Unticked, a look asks nothing.
    prefs.couperNotifications.affecter(false);
    SectionNotifications decochee(prefs, services(), reglages());
    Essai::montrer(decochee, 392);
    // Here the wait is meant to run out, so its limit is short: a passing test spends all of it.
    EXPECT_FALSE(temps.planificateur.attendreTour(0.3));
    EXPECT_FALSE(decochee.raccourcisTrouves());
}

TEST_F(NotificationsTest, UneReponseQuiArriveApresLaSectionEstPerdue)
{
    // Clicks directly instead of calling `verifier()`, which would wait for the answer and leave
    // none pending when the section is destroyed.
    QTest::mouseClick(&section().boutonVerifier(), Qt::LeftButton);
    section_.reset();
    // The answer comes back to the main thread and finds nobody to write to.
    EXPECT_TRUE(temps.planificateur.attendreTour(10)) << "l'outil des raccourcis n'a pas répondu";
    // A section opened again starts without a message.
    SectionNotifications rouverte(prefs, services(), reglages());
    EXPECT_FALSE(rouverte.raccourcisTrouves());
    // This section is never shown, so `isVisible()` would be false whatever the message holds.
    // `isVisibleTo` tells whether the message would appear along with the section.
    EXPECT_FALSE(rouverte.message().isVisibleTo(&rouverte));
}

} // namespace
