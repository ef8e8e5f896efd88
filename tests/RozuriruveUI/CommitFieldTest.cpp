/*
 * Sends key presses and focus changes to a text field and records what it hands back: committed
 * texts go to commits_, ends of edit to finsDEdition_. A test that uses champ_ calls creer first,
 * which leaves the focus outside the field and both records empty. Text is then typed into the
 * inner editor, and Return, a loss of focus or hiding the field can bring a commit. An owner that
 * stores the text makes the next end silent, while one that keeps its old value is handed the same
 * text again.
 */
#include "RozuriruveUI/CommitField.hpp"

#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/FieldChrome.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

/// A window with the field and another control to take the focus away, and an owner that may store each
/// committed text into the field's value, as the application's views do.
class CommitFieldTest : public Essai::TestKit
{
protected:
    void creer(QString valeur, CommitField::Options options, bool stocker = true)
    {
        valeur_ = valeur;
        // Replaces any endEdit the caller put in its options, so a test can watch the end of an
        // edit only through the counter.
        options.endEdit = [this] { ++finsDEdition_; };
        champ_ = new CommitField(
            "Intention", valeur, std::move(options),
            [this, stocker](const QString& texte) {
                commits_.push_back(texte);
                if (stocker) {
                    valeur_ = texte;
                    // Runs inside the field's own commit callback: the field has to accept a
                    // setValue before that call has returned.
                    champ_->setValue(texte);
                }
            },
            environnement());
        ailleurs_ = new QLineEdit;
        fenetre_ = std::make_unique<QWidget>();
        auto* boite = new QVBoxLayout(fenetre_.get());
        boite->addWidget(champ_);
        boite->addWidget(ailleurs_);
        boite->addStretch(1);
        fenetre_->resize(400, 300);
        fenetre_->show();
        Essai::traiterEvenements();
        // Focus events need an active window. A failed ASSERT leaves creer alone, not the test
        // that called it, which then goes on with records that were not reset.
        ASSERT_TRUE(fenetre_->isActiveWindow());
        // The window gives its first field the keyboard: start from the other control.
        sortirDe();
        // Reset last, because the change of focus just above can itself reach the callbacks: in
        // live mode leaving the field ends an edit.
        commits_.clear();
        finsDEdition_ = 0;
    }
    /// The window goes while the owner's records still exist (closing it hides the field, which commits).
    void TearDown() override { fenetre_.reset(); }
    // The mouse reason matters: a QLineEdit that gets the focus by Tab selects its whole text, and
    // the next key would replace "Lire" instead of adding to it.
    void entrerDans() { champ_->editor().setFocus(Qt::MouseFocusReason); }
    void sortirDe() { ailleurs_->setFocus(Qt::TabFocusReason); }
    void taper(const QString& texte) { QTest::keyClicks(&champ_->editor(), texte); }
    void touche(Qt::Key cle, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        QTest::keyClick(&champ_->editor(), cle, modificateurs);
    }
    /// A change of height climbs one layout per turn of the event loop.
    static void disposer()
    {
        for (int tour = 0; tour < 5; ++tour)
            Essai::traiterEvenements();
    }
    QString affiche() const
    {
        // The two axes use different Qt editors. The static_cast below holds only as long as an
        // editor that is not a QLineEdit is a QTextEdit.
        if (auto* ligne = qobject_cast<QLineEdit*>(&champ_->editor())) return ligne->text();
        return static_cast<QTextEdit*>(&champ_->editor())->toPlainText();
    }

    // Owns the window and, through Qt's parent links, champ_ and ailleurs_; both pointers dangle
    // once TearDown has reset it.
    std::unique_ptr<QWidget> fenetre_;
    CommitField* champ_ = nullptr;
    QLineEdit* ailleurs_ = nullptr;
    QString valeur_;
    std::vector<QString> commits_;
    int finsDEdition_ = 0;
};

TEST_F(CommitFieldTest, UnChangementVenuDAilleursPendantLaSaisieNEcrasePasLeTexteQuiGagneALaSortie)
{
    creer("Lire", {});
    entrerDans();
    taper(" le chapitre");
    // Arrives while the field has the focus, so the display keeps the typed text. On leaving, that
    // text differs from "Ranger le bureau" and is committed over it.
    champ_->setValue("Ranger le bureau");
    EXPECT_EQ(affiche(), "Lire le chapitre");
    EXPECT_TRUE(commits_.empty());
    sortirDe();
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0], "Lire le chapitre");
    EXPECT_EQ(finsDEdition_, 0);
}

TEST_F(CommitFieldTest, SansLeFocusIlSuitLaValeurSansJamaisRienRendre)
{
    creer("Lire", {});
    for (const char* valeur : {"Écrire", "", "Ranger"}) {
        champ_->setValue(valeur);
        EXPECT_EQ(affiche(), valeur);
    }
    // Focus that comes and goes without an edit commits nothing either.
    entrerDans();
    sortirDe();
    EXPECT_TRUE(commits_.empty());
}

TEST_F(CommitFieldTest, EnDirectChaqueFrappeRendLeTexteEntierEtEntreeFinitLEditionUneFois)
{
    CommitField::Options direct;
    direct.live = true;
    creer("", direct);
    entrerDans();
    taper("abc");
    // The callback gets the whole text at each key, not the added letter. The owner has stored
    // "abc" by the time Return comes, so Return adds no fourth commit.
    EXPECT_EQ(commits_, (std::vector<QString>{"a", "ab", "abc"}));
    touche(Qt::Key_Return);
    EXPECT_EQ(commits_.size(), 3u);
    EXPECT_EQ(finsDEdition_, 1);
    // Leaving afterwards ends the edit once more, still without a commit: the owner holds the text.
    sortirDe();
    EXPECT_EQ(commits_.size(), 3u);
    EXPECT_EQ(finsDEdition_, 2);
}

TEST_F(CommitFieldTest, HorsDuDirectEntreeRendLeTexteUneFoisEtUnTexteInchangeRien)
{
    creer("Lire", {});
    entrerDans();
    touche(Qt::Key_Return);
    EXPECT_TRUE(commits_.empty());
    taper("!");
    EXPECT_TRUE(commits_.empty());
    touche(Qt::Key_Return);
    EXPECT_EQ(commits_, (std::vector<QString>{"Lire!"}));
    // The owner stored "Lire!" at the previous Return, so the text equals the value again and
    // nothing is sent.
    touche(Qt::Key_Return);
    EXPECT_EQ(commits_.size(), 1u);
    // Cleared and submitted: the empty text is committed.
    static_cast<QLineEdit&>(champ_->editor()).selectAll();
    touche(Qt::Key_Backspace);
    touche(Qt::Key_Return);
    EXPECT_EQ(commits_, (std::vector<QString>{"Lire!", ""}));
    EXPECT_EQ(finsDEdition_, 0);
}

TEST_F(CommitFieldTest, UnProprietaireQuiGardeSaValeurRecoitLeTexteAChaqueFin)
{
    // With stocker false the field's value stays "Lire". The shown "Lire!" therefore still differs
    // at Return, at the loss of focus and at hiding, which makes three commits.
    creer("Lire", {}, false);
    entrerDans();
    taper("!");
    touche(Qt::Key_Return);
    sortirDe();
    champ_->hide();
    EXPECT_EQ(commits_, (std::vector<QString>{"Lire!", "Lire!", "Lire!"}));
}

TEST_F(CommitFieldTest, VerticalIlGranditEtEntreeSoumetToujours)
{
    CommitField::Options vertical;
    vertical.axis = CommitField::Axis::vertical;
    creer("", vertical);
    entrerDans();
    taper("Une ligne");
    disposer();
    // Measured after the layout has settled; a height read too early would make the comparison
    // below meaningless.
    const int uneLigne = champ_->editor().height();
    // Shift+Return breaks the line without committing, and the break comes out as "\n" in the
    // committed text. Return alone still submits.
    touche(Qt::Key_Return, Qt::ShiftModifier);
    taper("puis une autre");
    disposer();
    EXPECT_GT(champ_->editor().height(), uneLigne);
    EXPECT_TRUE(commits_.empty());
    touche(Qt::Key_Return);
    EXPECT_EQ(commits_, (std::vector<QString>{"Une ligne\npuis une autre"}));
    // A long line wraps and grows the field too.
    const int deuxLignes = champ_->editor().height();
    taper(QString(" et encore").repeated(20));
    disposer();
    EXPECT_GT(champ_->editor().height(), deuxLignes);
    // A maximum of 0 means there is nothing to scroll: the editor has grown enough to show the
    // whole wrapped text.
    EXPECT_EQ(static_cast<QTextEdit&>(champ_->editor()).verticalScrollBar()->maximum(), 0);
}

TEST_F(CommitFieldTest, CacherLeChampRendLeTexteMaisPasserAUneAutreFenetreNon)
{
    creer("Lire", {});
    entrerDans();
    taper("!");
    QWidget autre;
    autre.show();
    autre.activateWindow();
    Essai::traiterEvenements();
    ASSERT_FALSE(fenetre_->isActiveWindow());
    EXPECT_TRUE(commits_.empty());
    // Losing the active window is not the end of an edit: the field still counts as focused, so
    // the setValue that follows must not touch the display.
    EXPECT_TRUE(champ_->edition().focused());
    champ_->setValue("Ailleurs");
    EXPECT_EQ(affiche(), "Lire!");

    // Now the edit does end. The value has become "Ailleurs", the text is still "Lire!", and the
    // difference is committed once.
    fenetre_->hide();
    EXPECT_EQ(commits_, (std::vector<QString>{"Lire!"}));
}

TEST_F(CommitFieldTest, LInviteEtLeBordQuiPasseALAccent)
{
    Tokens::installerBrume();
    creer("", {});
    EXPECT_EQ(champ_->placeholder(), "Intention");
    EXPECT_EQ(static_cast<QLineEdit&>(champ_->editor()).placeholderText(), "Intention");
    FieldChrome& chrome = champ_->chrome();
    EXPECT_EQ(chrome.focusLevel(), 0);
    EXPECT_EQ(FieldChrome::lineWidth(0), 1);
    EXPECT_EQ(FieldChrome::lineColour(0, chrome), Color::hairline().pour(false));

    entrerDans();
    // The fade is caught partway at 0.05 and must have reached exactly 1 at 0.15 in total. The way
    // back is checked at the same two moments.
    avancer(0.05);
    EXPECT_GT(chrome.focusLevel(), 0);
    EXPECT_LT(chrome.focusLevel(), 1);
    avancer(0.1);
    EXPECT_EQ(chrome.focusLevel(), 1);
    EXPECT_EQ(FieldChrome::lineWidth(1), 1.5);
    EXPECT_EQ(FieldChrome::lineColour(1, chrome), Color::brandAccent().pour(false));
    // The same fade whatever the motion setting.
    apparence_.forcerReduction(true);
    sortirDe();
    avancer(0.05);
    EXPECT_GT(chrome.focusLevel(), 0);
    avancer(0.1);
    EXPECT_EQ(chrome.focusLevel(), 0);

    // Declared before the field it parents, so the field is destroyed first and leaves its parent;
    // in the other order the parent would delete an object that lives on the stack.
    QWidget ailleurs;
    CommitField::Options invite;
    invite.prompt = "Sur quoi tu travailles ?";
    CommitField avecInvite(
        "Intention", "", invite, [](const QString&) {}, environnement(), &ailleurs);
    EXPECT_EQ(static_cast<QLineEdit&>(avecInvite.editor()).placeholderText(), "Sur quoi tu travailles ?");
}

// Builds its own window and does not call creer, so champ_ stays null and the helpers that use it
// are out of reach here.
TEST_F(CommitFieldTest, SansTitreLeChampPrendToutLaLargeur)
{
    QWidget fenetre;
    auto* boite = new QVBoxLayout(&fenetre);
    // Without margins the field spans the full 300 points of the window, so the chrome's x and
    // width can be compared with exact numbers.
    boite->setContentsMargins(0, 0, 0, 0);
    CommitField::Options invite;
    invite.prompt = "Raccourci de début";
    auto* titre = new CommitField(
        "Raccourci", "", {}, [](const QString&) {}, environnement());
    auto* sansTitre = new CommitField(
        "", "", invite, [](const QString&) {}, environnement());
    boite->addWidget(titre);
    boite->addWidget(sansTitre);
    fenetre.resize(300, 100);
    fenetre.show();
    Essai::traiterEvenements();
    EXPECT_GT(titre->chrome().x(), 12);
    EXPECT_EQ(sansTitre->chrome().x(), 0);
    EXPECT_EQ(sansTitre->chrome().width(), 300);
    EXPECT_EQ(static_cast<QLineEdit&>(sansTitre->editor()).placeholderText(), "Raccourci de début");
}

} // namespace
