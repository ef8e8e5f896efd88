#include "Zidedevovozez/Mascotte/ResumeImages.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(ResumeImages, LigneDeLaSonde)
{
    struct Cas
    {
        const char* nom;
        std::vector<double> ecarts;
        double periode;
        const char* ligne;
    };
    const Cas cas[] = {
        {"x", {16.7, 16.6, 40.0}, 16.67, "x : 4 images, période 16.7 ms, pire écart 40.0 ms, 1 saccades"},
        // A gap of exactly 1.5 periods is not a saccade; one a hair longer is.
        {"bord", {30, 30.000001, 20}, 20, "bord : 4 images, période 20.0 ms, pire écart 30.0 ms, 1 saccades"},
        // No frame at all: the line still counts the one the probe would have started from.
        {"aile qui rentre (quitter)",
         {},
         0,
         "aile qui rentre (quitter) : 1 images, période 0.0 ms, pire écart 0.0 ms, 0 saccades"},
        {"panneau à « Terminer »",
         {8.3, 8.4, 25.2, 12.6, 12.4},
         8.333,
         "panneau à « Terminer » : 6 images, période 8.3 ms, pire écart 25.2 ms, 2 saccades"},
        // Before the display reported its period every gap is longer than 1.5 periods.
        {"sans période", {16.7}, 0, "sans période : 2 images, période 0.0 ms, pire écart 16.7 ms, 1 saccades"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Zidedevovozez::resumeImages(c.nom, c.ecarts, c.periode), c.ligne);
    }
}
