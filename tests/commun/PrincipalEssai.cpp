// The main of the test programs that need no Qt application: GoogleTest's own, in a home of the program's own.

#include "commun/MaisonDuProgramme.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Essai::MaisonDuProgramme::installer();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
