/*
 * Checks the queue of notices by itself: they come out in the order they went in, with kind,
 * title, detail and file intact. A post or a successful take signals one change, so four of each
 * bring the count to 8, while taking from an empty queue signals nothing. Equality follows a
 * notice's identity and not its text.
 */
#include "RozuriruveUI/Notices.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace RozuriruveUI;

namespace {

TEST(NoticesTest, LaFileGardeLOrdreEtNeSignaleQueLesVraisChangements)
{
    Notices notices;
    int changements = 0;
    auto connexion = notices.changement.connecter([&] { ++changements; });
    EXPECT_FALSE(notices.next());
    EXPECT_EQ(changements, 0);

    notices.success("Enregistrée", "Dans le journal.", std::filesystem::path("/tmp/journal.json"));
    notices.error("Échec", "Le disque est plein.");
    // This overload takes an exception, whose message becomes the detail, as the third expected
    // row shows.
    notices.error("Échec", std::runtime_error("Le fichier est illisible."));
    notices.info("Info");
    EXPECT_EQ(changements, 4);
    ASSERT_EQ(notices.pending().size(), 4u);

    struct Attendu
    {
        Notice::Kind genre;
        const char* titre;
        std::optional<std::string> detail;
        bool fichier;
    };
    const Attendu attendus[] = {{Notice::Kind::success, "Enregistrée", "Dans le journal.", true},
                                {Notice::Kind::error, "Échec", "Le disque est plein.", false},
                                {Notice::Kind::error, "Échec", "Le fichier est illisible.", false},
                                {Notice::Kind::info, "Info", std::nullopt, false}};
    for (const Attendu& a : attendus) {
        SCOPED_TRACE(a.titre);
        // Taking removes the notice, so the rows must stay in posting order.
        const auto n = notices.next();
        ASSERT_TRUE(n);
        EXPECT_EQ(n->kind(), a.genre);
        EXPECT_EQ(n->title(), a.titre);
        EXPECT_EQ(n->detail, a.detail);
        EXPECT_EQ(n->reveal.has_value(), a.fichier);
    }
    EXPECT_EQ(changements, 8);
    EXPECT_FALSE(notices.next());
    EXPECT_EQ(changements, 8);
}

TEST(NoticesTest, DeuxNoticesPareillesRestentDeuxNotices)
{
    const Notice a(Notice::Kind::info, "Même texte");
    const Notice b(Notice::Kind::info, "Même texte");
    EXPECT_NE(a, b);
    // A copy keeps the identifier, so it still equals its source after its detail is edited.
    Notice copie = a;
    copie.detail = "Un détail ajouté";
    EXPECT_EQ(copie, a);
    EXPECT_EQ(copie.id(), a.id());
}

} // namespace
