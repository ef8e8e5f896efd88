// The application's windows photographed where they stand, on Qt's offscreen platform: the registry's order and
// its gaps, the notes' lines, files replaced or kept by a second capture.

#include "Zidedevovozez/Verification/FenetresEnPhoto.hpp"

#include "Plateforme/RegistreFenetres.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Texte.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace Zidedevovozez;
using namespace Zidedevovozez::Verification;
using Essai::lignes;
using Essai::lireTexte;
using Plateforme::RegistreFenetres;

namespace {

/// The index a window has in the registry now.
std::optional<std::size_t> indice(const QWidget& fenetre)
{
    // Looked up afresh on each call, since destroying a window shifts the ones after it.
    const auto liste = RegistreFenetres::liste();
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].fenetre == &fenetre) return i;
    // A window missing from the registry gives nothing, so the tests assert on the result before
    // dereferencing it.
    return std::nullopt;
}

bool existe(const std::filesystem::path& chemin)
{
    // A path that runs through a plain file counts as not existing rather than as an error; the
    // impossible folder's test relies on it.
    return std::filesystem::exists(chemin);
}

} // namespace

TEST(FenetresEnPhoto, LesFormesDuTexte)
{
    EXPECT_EQ(texteRectangle({0, 0, 1512, 982}), "(0.0, 0.0, 1512.0, 982.0)");
    EXPECT_EQ(texteRectangle({-20000, 482.5, 416, 0.1}), "(-20000.0, 482.5, 416.0, 0.1)");

    Plateforme::Ecran ecran;
    ecran.cadre = {0, 0, 1512, 982};
    // The notch is passed as an argument while the top margin is read from the screen, so 185 and
    // 32 change one figure each.
    EXPECT_EQ(ligneEcran(ecran, 0), "écran (0.0, 0.0, 1512.0, 982.0) · encoche 0.0 pt · marge haute 0.0\n");
    ecran.margeHaut = 32;
    EXPECT_EQ(ligneEcran(ecran, 185), "écran (0.0, 0.0, 1512.0, 982.0) · encoche 185.0 pt · marge haute 32.0\n");

    EXPECT_EQ(ligneFenetre(2, "FenetrePrincipale", "panneau", {546, 261, 420, 460}, 0),
              "fenêtre 2 FenetrePrincipale panneau cadre (546.0, 261.0, 420.0, 460.0) niveau 0\n");
    // An empty role becomes a dash, which keeps its place in the line.
    EXPECT_EQ(ligneFenetre(0, "PanneauFlottant", "", {1, 2, 3, 4}, 26),
              "fenêtre 0 PanneauFlottant - cadre (1.0, 2.0, 3.0, 4.0) niveau 26\n");
}

TEST(FenetresEnPhoto, LeRegistreGardeLOrdreDeCreationEtOublieLesFenetresDetruites)
{
    QWidget principale;
    RegistreFenetres::inscrire(principale, RegistreFenetres::rolePanneau, RegistreFenetres::niveauNormal, true);
    // Held by pointer so that it can be destroyed in mid-test while the panel created after it
    // lives on.
    auto carnet = std::make_unique<PanneauFlottant>(true, PanneauFlottant::niveauFlottant, "carnet");
    // A panel enters the registry while it is built, without a call to inscrire. Here the role is
    // given apart and the identifier is empty; the panel above gives an identifier alone.
    PanneauFlottant seance(true, PanneauFlottant::niveauBarre, QString(), "panneau-seance");

    ASSERT_TRUE(indice(principale) && indice(*carnet) && indice(seance));
    // Places are compared with one another, not with fixed numbers, as the registry may hold other
    // windows.
    EXPECT_LT(*indice(principale), *indice(*carnet));
    EXPECT_EQ(*indice(seance), *indice(*carnet) + 1);
    EXPECT_EQ(RegistreFenetres::premiere(RegistreFenetres::roleCarnet), carnet.get()) << "its identifier as role";
    const auto entree = RegistreFenetres::liste()[*indice(seance)];
    EXPECT_EQ(entree.role, "panneau-seance");
    EXPECT_EQ(entree.niveau, 26);
    EXPECT_FALSE(entree.titree);
    EXPECT_TRUE(RegistreFenetres::liste()[*indice(principale)].titree);

    // Listed again: same place, new values.
    RegistreFenetres::inscrire(principale, "autre", 3, false);
    EXPECT_EQ(RegistreFenetres::liste()[*indice(principale)].role, "autre");
    EXPECT_LT(*indice(principale), *indice(*carnet));

    const std::size_t avant = RegistreFenetres::liste().size();
    // Read before the destruction: if carnet is at 1 and seance at 2, seance must be found at 1
    // afterwards.
    const std::size_t place = *indice(seance);
    carnet.reset();
    EXPECT_EQ(RegistreFenetres::liste().size(), avant - 1);
    EXPECT_EQ(indice(seance), place - 1) << "later windows move up";
    EXPECT_EQ(RegistreFenetres::premiere(RegistreFenetres::roleCarnet), nullptr);
}

TEST(FenetresEnPhoto, UneFenetreCacheeEntreDeuxVisiblesLaisseUnTrouDansLesNumeros)
{
    Essai::DossierTemporaire dossier;
    const auto sortie = dossier / "sous/dossier"; // made with the folders above it

    QWidget premiere;
    premiere.setObjectName("panneau");
    RegistreFenetres::inscrire(premiere, RegistreFenetres::rolePanneau, RegistreFenetres::niveauNormal, true);
    // Never shown, but registered between the two others, so it takes the middle number.
    PanneauFlottant cachee(false, PanneauFlottant::niveauFlottant, "cachee");
    PanneauFlottant derniere(false, PanneauFlottant::niveauBarre);
    premiere.setGeometry(100, 120, 200, 150);
    premiere.show();
    derniere.placer({10, 20, 60, 40});
    derniere.show();
    ASSERT_TRUE(indice(premiere) && indice(cachee) && indice(derniere));
    // These numbers hold for both captures, as no window is created or destroyed before the test
    // ends.
    const std::size_t i0 = *indice(premiere), i1 = *indice(cachee), i2 = *indice(derniere);
    ASSERT_TRUE(i0 < i1 && i1 < i2);

    capturerFenetre(sortie, "1-lancement");
    auto png = [&](std::size_t i) { return sortie / ("1-lancement-fenetre" + std::to_string(i) + ".png"); };
    EXPECT_TRUE(existe(png(i0)));
    EXPECT_FALSE(existe(png(i1))) << "a hidden window has no picture, but keeps its number";
    ASSERT_TRUE(existe(png(i2)));
    EXPECT_EQ(QImage(QString::fromStdString(png(i2).string())).size(), QSize(60, 40));

    const auto notes = lignes(lireTexte(sortie / "1-lancement-notes.txt"));
    // Fatal, because the lines are indexed below; the exact count comes later.
    ASSERT_GE(notes.size(), 3u);
    EXPECT_TRUE(notes[0].starts_with("écran (")) << notes[0];
    // Only the windows of this test are visible: the others are counted, never listed.
    const std::string ligneDerniere = "fenêtre " + std::to_string(i2) +
                                      " PanneauFlottant - cadre (10.0, 20.0, 60.0, "
                                      "40.0) niveau 26";
    EXPECT_EQ(notes.size(), 3u);
    // Only the two ends of this line are compared, leaving the frame's figures free; the panel's
    // line is compared whole.
    EXPECT_TRUE(notes[1].starts_with("fenêtre " + std::to_string(i0) + " QWidget panneau cadre (")) << notes[1];
    EXPECT_TRUE(notes[1].ends_with(" niveau 0")) << notes[1];
    EXPECT_EQ(notes[2], ligneDerniere);

    // The same name again with the first window hidden: the notes are replaced, the old picture stays.
    premiere.hide();
    capturerFenetre(sortie, "1-lancement");
    // The screen's line and the last panel's. Notes added to the old ones would make five lines.
    EXPECT_EQ(lignes(lireTexte(sortie / "1-lancement-notes.txt")).size(), 2u);
    EXPECT_TRUE(existe(png(i0)));
    EXPECT_TRUE(existe(png(i2)));
}

TEST(FenetresEnPhoto, SansFenetreVisibleLesNotesNOntQueLEcran)
{
    Essai::DossierTemporaire dossier;
    capturerFenetre(dossier.chemin(), "vide");
    const auto notes = lignes(lireTexte(dossier / "vide-notes.txt"));
    // An empty file passes too, but a second line would mean a window is still visible. The other
    // tests' windows are locals, gone when their test ends.
    ASSERT_LE(notes.size(), 1u);
    if (!notes.empty()) {
        EXPECT_TRUE(notes[0].starts_with("écran (")) << notes[0];
    }
    // Looks for pictures by extension, since a stray window's number could not be known
    // beforehand.
    for (const auto& f : std::filesystem::directory_iterator(dossier.chemin()))
        EXPECT_NE(f.path().extension(), ".png");
}

TEST(FenetresEnPhoto, UnDossierImpossibleNeLaisseAucunFichierEtNeSePlaintPas)
{
    Essai::DossierTemporaire dossier;
    // A plain file stands where a folder is needed, so nothing can be created below it. The
    // temporary stream is closed at the end of the statement, leaving the file on disk.
    std::ofstream(dossier / "fichier") << "x";
    QWidget fenetre;
    RegistreFenetres::inscrire(fenetre, "essai", 0, true);
    fenetre.show();
    // With a visible window there is something to photograph, so the folder alone stops the
    // capture. An exception escaping from this call would fail the test.
    capturerFenetre(dossier / "fichier/dessous", "photo");
    EXPECT_FALSE(existe(dossier / "fichier/dessous"));
}
