/*
 * Checks the plain state record: a default one reports nothing, and setting a single boolean turns
 * on either the blocked or the in-call predicate. The second test feeds a table of member pointers
 * through one loop, starting each row from a new record.
 */
#include "Signaux/EtatDesSignaux.hpp"

#include <gtest/gtest.h>

namespace Signaux {
namespace {

TEST(EtatDesSignauxTest, unEtatNeufNEstNiBloqueNiEnAppelEtLUtilisateurEstLa)
{
    const EtatDesSignaux etat;
    EXPECT_FALSE(etat.estBloque());
    EXPECT_FALSE(etat.estEnAppel());
    EXPECT_EQ(etat.presence, Presence::active);
    EXPECT_FALSE(etat.appAuPremierPlan.has_value());
    EXPECT_FALSE(etat.distraction.has_value());
    EXPECT_EQ(etat.secondesInactivite, 0);
    EXPECT_TRUE(etat.appsMicro.empty());
}

TEST(EtatDesSignauxTest, chaqueDrapeauBloqueEtChaqueAppareilMetEnAppel)
{
    const struct
    {
        bool EtatDesSignaux::*drapeau;
        bool bloque;
        bool enAppel;
    } cas[] = {
        {&EtatDesSignaux::verrouille, true, false},  {&EtatDesSignaux::ecranEteint, true, false},
        {&EtatDesSignaux::macEnVeille, true, false}, {&EtatDesSignaux::camera, false, true},
        {&EtatDesSignaux::micro, false, true},
    };
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(i);
        EtatDesSignaux etat;
        etat.*cas[i].drapeau = true;
        EXPECT_EQ(etat.estBloque(), cas[i].bloque);
        EXPECT_EQ(etat.estEnAppel(), cas[i].enAppel);
        // Equality has to see each of these five flags, or a change to one would pass as no
        // change.
        EXPECT_NE(etat, EtatDesSignaux());
    }
}

} // namespace
} // namespace Signaux
