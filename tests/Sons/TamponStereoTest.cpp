/*
 * Checks that scaling a shared stereo buffer reuses its storage when the caller gives up the sole
 * reference, and yields a new buffer while another holder remains. Both tests draw on one
 * four-frame fixture, built afresh on each call. Samples and gains are exact in binary, so exact
 * equality is a fair comparison.
 */
#include "Sons/TamponStereo.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Sons::TamponPartage;
using Sons::TamponStereo;

namespace {

TamponPartage tampon()
{
    return std::make_shared<const TamponStereo>(std::vector<float>{1.0f, -0.5f, 0.25f, 3.0f},
                                                std::vector<float>{0.0f, 2.0f, -1.0f, 0.125f});
}

} // namespace

TEST(TamponStereo, MultiplieSurPlaceUnTamponQuePersonneNePartage)
{
    TamponPartage seul = tampon();
    // Raw pointers on purpose: a second TamponPartage kept here would make the buffer shared.
    const TamponStereo* const adresse = seul.get();
    const float* const echantillons = seul->gauche().data();
    const TamponPartage resultat = TamponStereo::multiplie(std::move(seul), 0.5f);
    EXPECT_EQ(resultat.get(), adresse);
    EXPECT_EQ(resultat->gauche().data(), echantillons); // not even the samples moved
    EXPECT_EQ(resultat->gauche(), (std::vector<float>{0.5f, -0.25f, 0.125f, 1.5f}));
    EXPECT_EQ(resultat->droite(), (std::vector<float>{0.0f, 1.0f, -0.5f, 0.0625f}));
}

TEST(TamponStereo, UnTamponPartageNeChangeJamais)
{
    // A layer already handed to a playing voice must not change under it: the scaled buffer is a new one.
    const TamponPartage joue = tampon();
    const TamponPartage resultat = TamponStereo::multiplie(joue, -2.0f);
    EXPECT_NE(resultat.get(), joue.get());
    EXPECT_EQ(joue->gauche(), tampon()->gauche());
    EXPECT_EQ(joue->droite(), tampon()->droite());
    EXPECT_EQ(resultat->gauche(), (std::vector<float>{-2.0f, 1.0f, -0.5f, -6.0f}));
    // 0 times -2 gives -0, which compares equal to 0, so the zero's sign goes unchecked.
    EXPECT_EQ(resultat->droite(), (std::vector<float>{-0.0f, -4.0f, 2.0f, -0.25f}));
    EXPECT_EQ(resultat->longueur(), 4u);

    // Null in, null out.
    EXPECT_EQ(TamponStereo::multiplie(nullptr, 2.0f), nullptr);
    const TamponPartage vide =
        TamponStereo::multiplie(std::make_shared<const TamponStereo>(std::vector<float>{}, std::vector<float>{}), 2.0f);
    EXPECT_TRUE(vide->estVide());
}
