/*
 * Pins down three things about the event type: the tag and French text of sixteen cases, how
 * seconds become whole numbers in those texts, and what equality compares. The events come from
 * static factories, then tag() and description() are read back. The two table-driven tests name
 * the current row with SCOPED_TRACE, so a failure points at its input.
 */
#include "Signaux/Evenement.hpp"

#include "Signaux/support/Impression.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Signaux {
namespace {

const FicheApp jeu{"org.exemple.Jeu", "Jeu"};

struct CasDeTexte
{
    Evenement evenement;
    // Expected position of the case, 0 to 15 in the table below, so reordering the cases breaks
    // the test even when the texts stay right.
    std::size_t tag;
    std::string texte;
};

TEST(EvenementTest, chaqueCasASonTagEtSonTexte)
{
    const std::vector<CasDeTexte> cas = {
        {Evenement::distraction(jeu), 0, "distraction : Jeu (org.exemple.Jeu)"},
        {Evenement::distractionProlongee(jeu, 120.7), 1, "distraction prolongée : Jeu (org.exemple.Jeu), depuis 120 s"},
        {Evenement::retourAuTravail(40), 2, "retour au travail, après 40 s de distraction"},
        {Evenement::revenu(0.4), 3, "revenu, après 0 s sans clavier ni souris"},
        {Evenement::assoupi(), 4, "assoupi"},
        {Evenement::absent(), 5, "absent"},
        {Evenement::verrouille(), 6, "verrouillé"},
        {Evenement::deverrouille(), 7, "déverrouillé"},
        {Evenement::ecranEteint(), 8, "écran éteint"},
        {Evenement::ecranRallume(), 9, "écran rallumé"},
        {Evenement::macEnVeille(), 10, "Mac en veille"},
        {Evenement::macReveille(), 11, "Mac réveillé"},
        {Evenement::cameraAllumee(), 12, "caméra allumée"},
        {Evenement::cameraEteinte(), 13, "caméra éteinte"},
        {Evenement::microAllume(), 14, "micro allumé"},
        {Evenement::microEteint(), 15, "micro éteint"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(c.evenement.tag(), c.tag);
        EXPECT_EQ(c.evenement.description(), c.texte);
    }
}

TEST(EvenementTest, lesSecondesSontTronqueesVersZeroQuelleQueSoitLaValeur)
{
    constexpr double infini = std::numeric_limits<double>::infinity();
    // Fractions are cut, not rounded: 129.9 gives 129 and -3.7 gives -3. NaN gives 0, and values
    // beyond a signed 64-bit integer stop at its bounds, as 1e300 does at 9223372036854775807. The
    // limit has to be applied before any cast, since converting an out-of-range double to an
    // integer is undefined in C++.
    const struct
    {
        double secondes;
        std::string ecrit;
    } cas[] = {
        {129.9, "129"},
        {0.999, "0"},
        {-0.4, "0"},
        {-3.7, "-3"},
        {86400.0, "86400"},
        {std::nan(""), "0"},
        {infini, "9223372036854775807"},
        {-infini, "-9223372036854775808"},
        {1e300, "9223372036854775807"},
        {-1e300, "-9223372036854775808"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.secondes);
        EXPECT_EQ(Evenement::retourAuTravail(c.secondes).description(),
                  "retour au travail, après " + c.ecrit + " s de distraction");
        EXPECT_EQ(Evenement::revenu(c.secondes).description(),
                  "revenu, après " + c.ecrit + " s sans clavier ni souris");
        EXPECT_EQ(Evenement::distractionProlongee(jeu, c.secondes).description(),
                  "distraction prolongée : Jeu (org.exemple.Jeu), depuis " + c.ecrit + " s");
    }
}

TEST(EvenementTest, lEgaliteComparePayloadsEtCas)
{
    EXPECT_EQ(Evenement::distractionProlongee(jeu, 120), Evenement::distractionProlongee(jeu, 120));
    EXPECT_NE(Evenement::distractionProlongee(jeu, 120), Evenement::distractionProlongee(jeu, 121));
    // The identifiers match and only the names differ, so comparing identifiers alone would not be
    // enough.
    EXPECT_NE(Evenement::distraction(jeu), Evenement::distraction(FicheApp{"org.exemple.Jeu", "Autre nom"}));
    // Same payload, different case.
    EXPECT_NE(Evenement::retourAuTravail(5), Evenement::revenu(5));
    // No payload here: the tag alone separates them.
    EXPECT_NE(Evenement::verrouille(), Evenement::deverrouille());
    EXPECT_EQ(Evenement::microEteint(), Evenement::microEteint());
}

} // namespace
} // namespace Signaux
