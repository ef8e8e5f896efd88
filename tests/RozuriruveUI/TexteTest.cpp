/*
 * Checks how text is laid out under a width, a line limit, a line spacing and a minimum scale,
 * first on MiseEnPageTexte alone and then through the Texte widget. The sizes are compared with
 * those of other layouts rather than with fixed values, so both sides must use the same font. A
 * width of -1 stands for the natural width. The fixture registers the bundled fonts once before
 * the first case, since a fallback font would change the widths being compared.
 */
#include "RozuriruveUI/Texte.hpp"

#include "RozuriruveUI/MiseEnPageTexte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace RozuriruveUI;

namespace {

class TexteTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { BundledFonts::registerFonts(); }

    static OptionsTexte options(int lignesMax = 0)
    {
        // A limit of 0 means no limit: the free layout in the first case runs to three lines or
        // more without being cut.
        OptionsTexte o;
        o.police = Theme::themeFont(13, 400);
        o.lignesMax = lignesMax;
        return o;
    }
};

const QString longue = QStringLiteral("Une phrase assez longue pour ne jamais tenir sur une seule ligne de deux cents "
                                      "points, et qui continue encore un peu pour remplir une troisième ligne.");

TEST_F(TexteTest, LaLimiteDeLignesCoupeLaDerniereParDesPointsDeSuspension)
{
    // Limits 1 and 2 cut something only if the free text needs three lines, so the case stops here
    // when it does not.
    const MiseEnPageTexte libre(longue, options(), 200);
    ASSERT_GE(libre.nombreDeLignes(), 3);
    EXPECT_FALSE(libre.estCoupe());

    for (int limite : {1, 2}) {
        SCOPED_TRACE(limite);
        const MiseEnPageTexte coupee(longue, options(limite), 200);
        EXPECT_EQ(coupee.nombreDeLignes(), limite);
        EXPECT_TRUE(coupee.estCoupe());
        EXPECT_TRUE(coupee.texteAffiche().endsWith(QChar(0x2026)));
        EXPECT_LT(coupee.texteAffiche().size(), longue.size());
        for (double largeur : coupee.largeursDesLignes())
            EXPECT_LE(largeur, 200.01);
        // What is kept is the beginning of the text, word for word.
        // The kept lines keep their trailing spaces: only the breaks added by the cut go.
        const QString garde = coupee.texteAffiche().chopped(1).remove(QChar::LineSeparator);
        EXPECT_TRUE(longue.startsWith(garde.trimmed())) << garde.toStdString();
        EXPECT_LT(coupee.taille().height(), libre.taille().height());
    }
    // A text that fits is never cut, and a forced line break counts as a line.
    EXPECT_FALSE(MiseEnPageTexte("Court", options(1), 200).estCoupe());
    // The ellipsis follows Second although that line fits the width, because a paragraph after it
    // was dropped. The kept break comes out as U+2028.
    const MiseEnPageTexte deuxParagraphes("Premier\nSecond\nTroisième", options(2), 200);
    EXPECT_EQ(deuxParagraphes.nombreDeLignes(), 2);
    EXPECT_TRUE(deuxParagraphes.estCoupe());
    EXPECT_EQ(deuxParagraphes.texteAffiche(), QStringLiteral("Premier\u2028Second\u2026"));
}

TEST_F(TexteTest, UnUnEtUnZeroPrennentLaMemeLargeurAvecLesChiffresTabulaires)
{
    OptionsTexte tabulaire = options();
    tabulaire.chiffresTabulaires = true;
    auto largeur = [](const QString& t, const OptionsTexte& o) { return MiseEnPageTexte(t, o, -1).taille().width(); };
    // Inter's own digits are proportional: the "1" is much narrower than the "0".
    EXPECT_LT(largeur("1", options()) + 1, largeur("0", options()));
    EXPECT_NEAR(largeur("1", tabulaire), largeur("0", tabulaire), 0.02);
    EXPECT_NEAR(largeur("11:11", tabulaire), largeur("08:48", tabulaire), 0.02);
    EXPECT_NEAR(largeur("1111111111", tabulaire), largeur("0123456789", tabulaire), 0.05);
    // Letters keep their own widths.
    EXPECT_NEAR(largeur("il", tabulaire), largeur("il", options()), 0.02);
}

TEST_F(TexteTest, LeTexteResteBrutEtLInterligneNegatifRapprocheLesLignes)
{
    const MiseEnPageTexte balises("a <b>", options(), -1);
    EXPECT_EQ(balises.texteAffiche(), "a <b>");
    // Were <b> taken as a tag, only the "a " would have a width; the margin of 10 shows that the
    // three characters take up room.
    EXPECT_GT(balises.taille().width(), MiseEnPageTexte("a ", options(), -1).taille().width() + 10);

    OptionsTexte serre = options();
    serre.interligne = -4;
    const MiseEnPageTexte normal("Un\nDeux\nTrois", options(), -1);
    const MiseEnPageTexte rapproche("Un\nDeux\nTrois", serre, -1);
    ASSERT_EQ(normal.nombreDeLignes(), 3);
    // The spacing goes between lines only, so three lines have two gaps and lose 2 * 4 = 8.
    EXPECT_NEAR(rapproche.taille().height(), normal.taille().height() - 8, 0.01);
}

TEST_F(TexteTest, LeFacteurDEchelleMinimalReduitAvantDeCouper)
{
    OptionsTexte o = options(1);
    o.police = Theme::themeFont(28, 400);
    o.echelleMin = 0.5;
    const QString titre = QStringLiteral("Séance de concentration");
    // Width grows with font size, so the natural width at 28 is estimated from the one at 13.
    // Giving 70% of it should lead to a scale near 0.7, between the bounds 0.6 and 0.75. The 30%
    // used further down would need a scale below echelleMin, so the text stops at 0.5 and is cut.
    const double naturelle = MiseEnPageTexte(titre, options(), -1).taille().width() * 28 / 13;
    const double largeur = naturelle * 0.7;
    const MiseEnPageTexte reduite(titre, o, largeur);
    EXPECT_FALSE(reduite.estCoupe());
    EXPECT_EQ(reduite.nombreDeLignes(), 1);
    EXPECT_LT(reduite.echelle(), 0.75);
    EXPECT_GT(reduite.echelle(), 0.6);
    EXPECT_LE(reduite.taille().width(), largeur + 0.01);
    // Below the minimum the text is cut at the minimum scale.
    const MiseEnPageTexte tropEtroite(titre, o, naturelle * 0.3);
    EXPECT_TRUE(tropEtroite.estCoupe());
    EXPECT_DOUBLE_EQ(tropEtroite.echelle(), 0.5);
}

TEST_F(TexteTest, LeWidgetSuitSaLargeurEtDessineDansSaCouleur)
{
    Texte texte(longue);
    texte.setPolice(Theme::themeFont(13, 400));
    texte.setCouleur(Color(Tokens::ThemedColor(Tokens::RGB(0xE5484D))));
    EXPECT_TRUE(texte.hasHeightForWidth());
    EXPECT_GT(texte.heightForWidth(150), texte.heightForWidth(400));
    // A widget's height is a whole number, so the layout's height is rounded up; rounding down
    // could clip the last line.
    EXPECT_EQ(texte.heightForWidth(150), static_cast<int>(std::ceil(texte.miseEnPage(150).taille().height())));
    texte.setLignesMax(2);
    EXPECT_EQ(texte.miseEnPage(150).nombreDeLignes(), 2);

    texte.resize(200, texte.heightForWidth(200));
    const QImage image = Essai::rendu(texte);
    Essai::enregistrer(image, "texte-deux-lignes");
    // Only fully opaque pixels count, which leaves out the partly transparent edges of the glyphs.
    int rouges = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() == 255 && c.red() == 0xE5 && c.green() == 0x48)
                ++rouges;
    EXPECT_GT(rouges, 50);
}

} // namespace

// The size hint is kept between changes: each setter that changes the layout must give the size of a fresh one,
// never the one kept from before.
TEST_F(TexteTest, LaTailleGardeeSuitChaqueChangement)
{
    struct Cas
    {
        const char* nom;
        std::function<void(Texte&)> changer;
    };
    const Cas cas[] = {
        {"un autre texte", [](Texte& t) { t.setTexte(QStringLiteral("Trois mots seulement")); }},
        {"une autre police", [](Texte& t) { t.setPolice(Theme::themeFont(22, 700)); }},
        {"une limite de lignes", [](Texte& t) { t.setLignesMax(1); }},
        {"un interligne", [](Texte& t) { t.setInterligne(12); }},
        {"des chiffres tabulaires", [](Texte& t) { t.setChiffresTabulaires(true); }},
        {"la police héritée du parent",
         [](Texte& t) {
             QFont f = t.font();
             f.setPointSizeF(f.pointSizeF() * 2);
             t.setFont(f);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Two paragraphs let a line limit and a line spacing show, and the runs of 1 widen with
        // tabular digits.
        Texte texte(QStringLiteral("Une ligne 1111111\nEt une autre, 11111111111111111111111"));
        // The last case changes the widget's own font, so no other font is set for it. It is
        // picked by its name: both strings must change together.
        if (std::string(c.nom) != "la police héritée du parent") texte.setPolice(Theme::themeFont(13, 400));
        // Asking before the change fills the kept size; without this call there would be no old
        // value to catch.
        const QSize avant = texte.sizeHint();
        EXPECT_EQ(texte.sizeHint(), avant);
        c.changer(texte);
        const QSizeF fraiche = texte.miseEnPage(-1).taille();
        const QSize attendue(static_cast<int>(std::ceil(fraiche.width())),
                             static_cast<int>(std::ceil(fraiche.height())));
        EXPECT_NE(attendue, avant) << "the change must show in the layout for the case to mean anything";
        EXPECT_EQ(texte.sizeHint(), attendue);
        EXPECT_EQ(texte.minimumSizeHint().height(), attendue.height());
    }
}
