// The developer modes on their own: the application's start-up up to its developer-mode hook, headless unless a
// platform is asked for. Without a mode it says so and ends with status 2, where the application would start.

#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Verification/Verification.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const auto arguments = Zidedevovozez::Verification::argumentsDe(argc, argv);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Zidedevovozez::Verification::filtrerAvisHorsEcran();
    QApplication application(argc, argv);
    Tokens::installerBrume();
    RozuriruveUI::BundledFonts::registerFonts();
    RozuriruveReverie::ReveriePolices::inscrire();
    Zidedevovozez::Verification::lancerSiDemande(arguments);
    std::fputs("zidedevovozez-verification : aucun mode de développement demandé.\n", stderr);
    return 2;
}
