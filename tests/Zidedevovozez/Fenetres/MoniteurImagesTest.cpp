/*
 * Feeds frames and time to the frame probes by hand, so that every figure in the line they print
 * can be known in advance. Frames come from a fake clock, while a probe's end comes from the
 * bench's scheduler; the two times are independent. A probe writes to standard error when its
 * duration is over, so the tests capture that stream before calling mesurer. The count of running
 * probes is static, and each test that starts one advances past its duration.
 */
#include "Zidedevovozez/Fenetres/MoniteurImages.hpp"

#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "commun/VariableTemporaire.hpp"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Zidedevovozez;

namespace {

/// Frames delivered when the test says, dated as it says.
class ImagesALaMain final : public Plateforme::HorlogeImages
{
public:
    double maintenant() const override { return t_; }
    double cadence() const override { return cadence_; }
    double cadence_ = 60;
    void image(double t)
    {
        // Set before emitting, so that a listener reading maintenant() during the call gets the
        // date of the frame it receives.
        t_ = t;
        emettre(t);
    }
    bool ecoutee() const { return estEcoutee(); }

private:
    void ecouteurAjoute() override {}
    double t_ = 0;
};

struct MoniteurImagesTest : testing::Test
{
    Essai::BureauEssai b;
    ImagesALaMain images;
    QWidget vue;

    // The bench's desktop with only its frame source replaced. The list is positional and must
    // keep the order of Bureau's fields.
    Bureau bureau()
    {
        Bureau bureau = b.bureau();
        return {bureau.planificateur, images,          bureau.horloge, bureau.apparence,
                bureau.ecrans,        bureau.pointeur, bureau.horlogeA};
    }
};

} // namespace

TEST_F(MoniteurImagesTest, SansLaVariableRienNEstMesureNiEcrit)
{
    Essai::VariableTemporaire variable("MESURE_GENIE", nullptr);
    testing::internal::CaptureStderr();
    MoniteurImages::mesurer(bureau(), &vue, "x", 1.2);
    EXPECT_EQ(MoniteurImages::enCours(), 0u);
    EXPECT_FALSE(images.ecoutee());
    images.image(0.1);
    b.avancer(2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(MoniteurImagesTest, UneLigneParSondeAvecSesSaccades)
{
    Essai::VariableTemporaire variable("MESURE_GENIE", ""); // present, even empty
    testing::internal::CaptureStderr();
    MoniteurImages::mesurer(bureau(), &vue, "x", 1.2);
    MoniteurImages::mesurer(bureau(), nullptr, "sans vue", 1.2);
    EXPECT_EQ(MoniteurImages::enCours(), 1u);
    // Four frames 16.7, 16.6 and 40.0 ms apart: 40.0 is more than 1.5 periods of 16.67 (25.0), the others not.
    for (double t : {10.0, 10.0167, 10.0333, 10.0733})
        images.image(t);
    b.avancer(1.1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    // Reaches 1.2 s in total, the duration asked for. Reading the captured text ended the first
    // capture, hence the second one.
    b.avancer(0.1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "x : 4 images, période 16.7 ms, pire écart 40.0 ms, 1 saccades\n");
    EXPECT_EQ(MoniteurImages::enCours(), 0u);
    EXPECT_FALSE(images.ecoutee());
}

TEST_F(MoniteurImagesTest, DeuxSondesEcriventChacuneLaSienneALeurFin)
{
    Essai::VariableTemporaire variable("MESURE_GENIE", "1");
    testing::internal::CaptureStderr();
    MoniteurImages::mesurer(bureau(), &vue, "longue", 0.6);
    MoniteurImages::mesurer(bureau(), &vue, "courte", 0.3);
    // A gap of exactly 1.5 periods is not a saccade (a 64 Hz display: 15.625 ms, and 23.4375 ms gaps, all exact).
    images.cadence_ = 64;
    images.image(1);
    images.image(1.0234375);
    // At 0.4 s the 0.3 s probe is over with two frames; the third frame reaches only the 0.6 s
    // one. Lines therefore come in order of ending, not of starting.
    b.avancer(0.4);
    images.image(1.046875);
    b.avancer(0.4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "courte : 2 images, période 15.6 ms, pire écart 23.4 ms, 0 saccades\n"
              "longue : 3 images, période 15.6 ms, pire écart 23.4 ms, 0 saccades\n");
}

TEST_F(MoniteurImagesTest, UneSondeSansImageDitUneImage)
{
    Essai::VariableTemporaire variable("MESURE_GENIE", "1");
    testing::internal::CaptureStderr();
    MoniteurImages::mesurer(bureau(), &vue, "Essai du lancement", 1.2);
    // No frame is delivered at all, yet the line is still written at the end.
    b.avancer(1.2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Essai du lancement : 1 images, période 0.0 ms, pire écart 0.0 ms, 0 saccades\n");
}
