/*
 * Checks that readings are equal when both case and payload match: the order of the names given to
 * micro is ignored, but their letter case counts, and an empty list still differs by its flag.
 */
#include "Signaux/Releve.hpp"

#include "Signaux/support/Impression.hpp"

#include <gtest/gtest.h>

namespace Signaux {
namespace {

TEST(ReleveTest, lesRelevesSeComparentParCasEtParContenu)
{
    EXPECT_EQ(Releve::micro(true, {"b", "a"}), Releve::micro(true, {"a", "b"}));
    EXPECT_NE(Releve::micro(true, {"a"}), Releve::micro(true, {"A"}));
    EXPECT_NE(Releve::micro(true, {}), Releve::micro(false, {}));
    EXPECT_EQ(Releve::premierPlan(std::nullopt), Releve::premierPlan(std::nullopt));
    // No application at all is not the same as a blank FicheApp.
    EXPECT_NE(Releve::premierPlan(std::nullopt), Releve::premierPlan(FicheApp()));
    // Same payload, different case.
    EXPECT_NE(Releve::verrouillage(true), Releve::ecranEteint(true));
    EXPECT_EQ(Releve::inactivite(12.5).tag(), 1u);
    EXPECT_EQ(Releve::micro(false, {}).tag(), 6u);
}

} // namespace
} // namespace Signaux
