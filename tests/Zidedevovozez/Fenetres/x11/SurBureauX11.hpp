#pragma once

#include "Plateforme/support/BureauX11DeTest.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/MaisonDuProgramme.hpp"
#include "commun/qt/EnvironnementEssai.hpp"

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

/// What the test programs of the floating windows on a private X server share: their `main` and their pictures.
namespace Essai {

/// The desktop the whole program runs on, started by `executerSurBureauX11`; none (with the reason in
/// `raisonSansBureauX11`) where it cannot start: the tests then skip.
inline std::unique_ptr<BureauX11DeTest> bureauX11;
inline std::string raisonSansBureauX11;

/// Writes `image` as `<build>/images-essais/<nom>.png` for a person to look at; returns the path.
inline std::filesystem::path enregistrerImage(const QImage& image, const std::string& nom)
{
    const auto dossier = std::filesystem::path(ZDZ_BINARY_DIR) / "images-essais";
    std::filesystem::create_directories(dossier);
    const auto chemin = dossier / (nom + ".png");
    image.save(QString::fromStdString(chemin.string()));
    return chemin;
}

/// The body of such a program's `main`: starts the desktop (a screen of `ecran`, "LxH") before the Qt application,
/// which then runs on it (xcb), with the virtual notch when `encocheVirtuelle`; the kit's fonts; every test.
inline int executerSurBureauX11(int argc, char** argv, const std::string& ecran, bool encocheVirtuelle)
{
    MaisonDuProgramme::installer();
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    bureauX11 = BureauX11DeTest::demarrer(raisonSansBureauX11, ecran);
    if (bureauX11) {
        ::setenv("DISPLAY", bureauX11->affichage().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::unsetenv("WAYLAND_DISPLAY");
    environnementSansBureau();
    if (encocheVirtuelle)
        ::setenv("ENCOCHE_VIRTUELLE", "1", 1);
    else
        ::unsetenv("ENCOCHE_VIRTUELLE");
    QApplication application(argc, argv);
    RozuriruveUI::BundledFonts::registerFonts();
    RozuriruveReverie::ReveriePolices::inscrire();
    const int resultat = RUN_ALL_TESTS();
    bureauX11.reset();
    return resultat;
}

} // namespace Essai
