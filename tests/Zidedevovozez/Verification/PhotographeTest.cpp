/*
 * Renders small widgets to PNG files and checks their pixels, sizes, names and report lines, then
 * checks the folders that the pictures and the throw-away journal go to. The picture tests write
 * into a temporary folder and read the file back, so sizing, rendering and saving are tested
 * together. State reaches beyond a single test in three places: the forced appearance, TMPDIR and
 * the global dossierEssai. The panel test drives a simulated desktop step by step, since a picture
 * can be taken only once the panel has its window.
 */
#include "Zidedevovozez/Verification/Photographe.hpp"

#include "Plateforme/Apparence.hpp"
#include "RozuriruveUI/Color.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"
#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/VariableTemporaire.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QImage>
#include <QLineEdit>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zidedevovozez;
using namespace Zidedevovozez::Verification;

namespace {

// Converts to one fixed format, so that pixel checks don't depend on how the PNG was stored. A
// missing or unreadable file gives a null image of size 0 × 0, not an exception.
QImage lire(const std::filesystem::path& chemin)
{
    return QImage(QString::fromStdString(chemin.string())).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(Photographe, PhotoALaTailleDemandeeSurLeCanevas)
{
    Essai::DossierTemporaire dossier;
    for (const bool sombre : {false, true}) {
        SCOPED_TRACE(sombre ? "sombre" : "clair");
        Plateforme::Apparence::partagee().forcerSombre(sombre);
        // A small view in the middle: the window's corner shows the canvas behind it.
        auto vue = std::make_unique<QWidget>();
        auto* tache = new QWidget(vue.get());
        tache->setAutoFillBackground(true);
        tache->setStyleSheet("background: #d02020");
        // The square covers x 40 to 59 and y 20 to 39 of the 100 × 60 picture: the point (50, 30)
        // falls inside it and (1, 1) outside.
        tache->setGeometry(40, 20, 20, 20);
        const std::string nom = sombre ? "vue-sombre" : "vue-claire";
        photographier(std::move(vue), nom, 100, 60, dossier.chemin());
        const QImage image = lire(dossier / (nom + ".png"));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(100, 60));
        EXPECT_EQ(image.pixelColor(1, 1), RozuriruveUI::Color::canvas().pour(sombre));
        EXPECT_EQ(image.pixelColor(50, 30), QColor(0xd0, 0x20, 0x20));
        Essai::enregistrer(image, "verification-photographe-" + nom);
    }
    // The forced appearance sits in a shared object, so it is cleared here; otherwise the tests
    // that run next would inherit the dark one.
    Plateforme::Apparence::partagee().forcerSombre(std::nullopt);
}

/// A view of its own width and, when `fixe`, of a fixed height for that width, as the main panel is.
class VueAHauteurPropre : public QWidget
{
public:
    VueAHauteurPropre(bool fixe, int largeur) : largeur_(largeur)
    {
        // Both variants report a height for their width; only the vertical policy differs, and it
        // decides whether the window follows that height or keeps the one asked for.
        QSizePolicy politique(QSizePolicy::Preferred, fixe ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        politique.setHeightForWidth(true);
        setSizePolicy(politique);
        setAutoFillBackground(true);
        setStyleSheet("background: #2050d0");
    }
    bool hasHeightForWidth() const override { return true; }
    // The height falls as the width grows: 100 gives 40 and 50 gives 80, so one formula yields a
    // view lower than the planned 60 and one higher.
    int heightForWidth(int largeur) const override { return 4000 / largeur; }
    QSize sizeHint() const override { return {largeur_, heightForWidth(largeur_)}; }

private:
    int largeur_;
};

TEST(Photographe, LaFenetreEpouseUneVueDeHauteurPropre)
{
    struct Cas
    {
        const char* nom;
        bool fixe;
        int largeur;
        int hauteur;
        int attendue;
    };
    // With a fixed policy the view's own height replaces the planned 60, downwards (4000 / 100 =
    // 40) or upwards (4000 / 50 = 80). The last view would also compute 40, but its policy lets it
    // stretch, so 60 stands.
    const Cas cas[] = {
        {"plus basse que la fenêtre prévue", true, 100, 60, 40},
        {"plus haute que la fenêtre prévue", true, 50, 60, 80},
        {"qui remplit sa fenêtre", false, 100, 60, 60},
    };
    Essai::DossierTemporaire dossier;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Used only for measuring: photographier takes ownership of the view it is given, so the
        // picture needs a second one built alike.
        VueAHauteurPropre temoin(c.fixe, c.largeur);
        EXPECT_EQ(hauteurDeLaPhoto(temoin, c.largeur, c.hauteur), c.attendue);
        photographier(std::make_unique<VueAHauteurPropre>(c.fixe, c.largeur), "vue", c.largeur, c.hauteur,
                      dossier.chemin());
        const QImage image = lire(dossier / "vue.png");
        ASSERT_EQ(image.size(), QSize(c.largeur, c.attendue));
        // No band of the canvas above or below the view: it fills the picture.
        for (const int y : {0, c.attendue - 1})
            EXPECT_EQ(image.pixelColor(c.largeur / 2, y), QColor(0x20, 0x50, 0xd0)) << y;
    }
}

TEST(Photographe, DossierImpossibleOuVide)
{
    Essai::DossierTemporaire dossier;
    std::string raison;
    EXPECT_TRUE(creerDossier(dossier / "a/b/c", raison));
    EXPECT_TRUE(std::filesystem::is_directory(dossier / "a/b/c"));
    EXPECT_TRUE(creerDossier(dossier / "a/b/c", raison)) << "un dossier qui existe est repris";

    const auto fichier = dossier.toucher("fichier");
    struct Cas
    {
        std::filesystem::path chemin;
        const char* raison;
    };
    // Each path fails for a different cause or at a different depth: the file itself, a path below
    // it, no path at all, a folder that refuses files, and a parent where nothing can be created.
    const Cas cas[] = {{fichier, "un fichier est à la place du dossier ou d'un dossier parent"},
                       {fichier / "dessous", "un fichier est à la place du dossier ou d'un dossier parent"},
                       {{}, "le chemin est vide"},
                       // A folder there, but where no file can be made, whoever asks.
                       {"/proc/self", "aucun fichier ne peut y être écrit"},
                       {"/proc/absent", "aucun fichier ou dossier de ce nom"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin.string());
        // Emptied first, so that a reason left by the previous case cannot satisfy the check.
        raison.clear();
        EXPECT_FALSE(creerDossier(c.chemin, raison));
        EXPECT_EQ(raison, c.raison);
    }
    // Root ignores permission bits, so this case means something only for an ordinary user. Mode
    // 0500 lets the owner read and enter the folder but not create anything in it.
    if (::geteuid() != 0) {
        const auto ferme = dossier / "ferme";
        std::filesystem::create_directory(ferme);
        ::chmod(ferme.c_str(), 0500);
        EXPECT_FALSE(creerDossier(ferme / "x", raison));
        EXPECT_EQ(raison, "permission refusée");
    }
}

TEST(Photographe, PngEcritOuManquantSansBruit)
{
    Essai::DossierTemporaire dossier;
    QImage image(8, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    EXPECT_TRUE(ecrirePng(image, dossier.chemin(), "bleu"));
    EXPECT_EQ(lire(dossier / "bleu.png").size(), QSize(8, 4));
    // Replaced by a later picture of the same name.
    image = QImage(3, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    EXPECT_TRUE(ecrirePng(image, dossier.chemin(), "bleu"));
    EXPECT_EQ(lire(dossier / "bleu.png").size(), QSize(3, 3));
    // A null image is reported by the return value alone and must leave no file behind.
    EXPECT_FALSE(ecrirePng(QImage(), dossier.chemin(), "nulle"));
    EXPECT_FALSE(std::filesystem::exists(dossier / "nulle.png"));
    EXPECT_FALSE(ecrirePng(image, dossier / "absent", "x"));
}

TEST(PhotographierPanneau, LigneDuPanneau)
{
    // Sizes are rounded to the nearest whole number: 512.4 gives 512 here and 435.6 gives 436
    // below. Without a keyboard holder the line ends with a dash.
    EXPECT_EQ(ligneDuPanneau("a-0400ms", 436, 512.4, true, "Zidedevovozez::ChampLignes"),
              "a-0400ms : fenêtre 436×512, clé oui, clavier à Zidedevovozez::ChampLignes");
    EXPECT_EQ(ligneDuPanneau("c-sons", 435.6, 300, false, std::nullopt),
              "c-sons : fenêtre 436×300, clé non, clavier à -");
}

TEST(PhotographierPanneau, SansFenetreNiFichierNiLignePuisPhotoEtLigne)
{
    // Destruction runs in reverse order: the panel goes first, then the genie, and last the
    // desktop both were built on.
    Essai::BureauEssai b;
    Genie genie{b.bureau(), b.preferences, b.mascotte};
    PanneauSeanceQt panneau(b.bureau(), genie, [](double, double) {
        auto contenu = std::make_unique<QWidget>();
        contenu->setFixedSize(420, 200);
        auto* champ = new QLineEdit(contenu.get());
        champ->setGeometry(10, 10, 300, 30);
        return contenu;
    });
    Essai::DossierTemporaire dossier;
    std::ostringstream sortie;
    photographierPanneau("avant", panneau, dossier.chemin(), sortie);
    EXPECT_EQ(sortie.str(), "");
    EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin()));

    // Set before ouvrir, because the panel has to open in capture mode.
    panneau.horsEcran = true;
    panneau.ouvrir();
    // Twenty steps of 0.05 move the simulated time on by 1 in all. Qt's events are handled after
    // each step, so that what a step triggers is done before the next.
    for (int i = 0; i < 20; ++i) {
        b.temps.avancer(0.05);
        Essai::traiterEvenements();
    }
    photographierPanneau("ouvert", panneau, dossier.chemin(), sortie);
    const std::regex ligne(R"(^ouvert : fenêtre (\d+)×(\d+), clé (oui|non), clavier à (\S+)\n$)");
    std::smatch m;
    // Kept in a named string because the matches in m point into it; they would dangle on a
    // temporary.
    const std::string texte = sortie.str();
    ASSERT_TRUE(std::regex_match(texte, m, ligne)) << texte;
    EXPECT_EQ(m[1], std::to_string(panneau.panneau()->width()));
    // Opened in capture mode, it took the keyboard into its field.
    EXPECT_EQ(m[3], "oui");
    EXPECT_EQ(m[4], "QLineEdit");
    // The picture is in device pixels while the widget's size is in points: at a ratio of 2, a
    // width of 436 would give 872.
    EXPECT_EQ(lire(dossier / "ouvert.png").size(), panneau.panneau()->size() * panneau.panneau()->devicePixelRatioF());

    // A folder that takes no file: the line is still written.
    sortie.str("");
    photographierPanneau("perdu", panneau, dossier / "absent", sortie);
    EXPECT_EQ(sortie.str().rfind("perdu : fenêtre ", 0), 0u);
}

TEST(Photographe, DossierJournalJetable)
{
    Essai::DossierTemporaire dossier;
    // The suffix has the shape of an upper-case UUID: 32 hexadecimal digits and 4 hyphens, 36
    // characters.
    const std::regex nom(R"(^concentration-essai-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$)");
    {
        Essai::VariableTemporaire tmp{"TMPDIR", dossier.chemin().string()};
        // Two calls in a row must differ, so that two runs sharing a temporary folder don't share
        // a journal.
        const auto a = dossierJournalJetable(), b = dossierJournalJetable();
        EXPECT_EQ(a.parent_path(), dossier.chemin());
        EXPECT_TRUE(std::regex_match(a.filename().string(), nom)) << a;
        EXPECT_NE(a, b);
        EXPECT_FALSE(std::filesystem::exists(a)) << "le journal le crée quand il écrit";
        EXPECT_EQ(dossierJournalJetable("concentration-genie-").filename().string().rfind("concentration-genie-", 0),
                  0u);
    }
    // A temporary folder that does not exist: the system's, rather than a failure.
    Essai::VariableTemporaire tmp{"TMPDIR", (dossier / "absent").string()};
    EXPECT_EQ(dossierJournalJetable().parent_path(), std::filesystem::path("/tmp"));
}

TEST(Photographe, LeJournalJetableEstRetireEtLuiSeul)
{
    namespace fs = std::filesystem;
    Essai::DossierTemporaire dossier;
    Essai::VariableTemporaire tmp{"TMPDIR", dossier.chemin().string()};
    // Puts a file inside a sub-folder, so removal succeeds only if it is recursive.
    const auto remplir = [](const fs::path& d) {
        fs::create_directories(d / "journees");
        std::ofstream(d / "journees" / "2026-12-07.json") << "{}";
    };
    struct Cas
    {
        const char* quoi;
        fs::path journal;
        bool retire;
    };
    // Built after TMPDIR is set, since the first two paths are derived from it. The other two each
    // meet half of the condition: the third is directly in the temporary folder under another
    // name, the fourth has the right prefix but lies one level too deep.
    const Cas cas[] = {
        {"le journal d'un mode", dossierJournalJetable(), true},
        {"celui de la fin de séance", dossierJournalJetable("concentration-fin-"), true},
        {"un dossier d'un autre nom", dossier / "Zidedevovozez", false},
        {"hors du dossier temporaire", dossier / "ailleurs" / "concentration-essai-1", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        remplir(c.journal);
        // retirerJournalJetable takes no argument: this global names the folder it considers.
        dossierEssai = c.journal;
        retirerJournalJetable();
        EXPECT_EQ(fs::exists(c.journal), !c.retire);
    }
    // Covers the case with no journal named, and keeps this test's last path from reaching later
    // ones.
    dossierEssai.reset();
    retirerJournalJetable(); // none named: nothing to do
    EXPECT_TRUE(fs::exists(dossier / "Zidedevovozez"));
}
