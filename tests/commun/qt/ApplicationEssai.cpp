/*
 * Shared entry point and helpers for the GUI tests: `main` settles the home and environment first,
 * then builds the one QApplication, then runs GoogleTest inside it.
 */
#include "commun/qt/ApplicationEssai.hpp"

#include "commun/MaisonDuProgramme.hpp"
#include "commun/qt/EnvironnementEssai.hpp"

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Essai {

void traiterEvenements()
{
    // Outside a running event loop, processEvents() leaves deleteLater() deletions pending, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QImage rendu(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and DrawChildren alone does not paint the widget's
    // window background.
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

std::filesystem::path enregistrer(const QImage& image, const std::string& nom)
{
    const std::filesystem::path dossier = std::filesystem::path(ZDZ_BINARY_DIR) / "images-essais";
    std::filesystem::create_directories(dossier);
    const auto chemin = dossier / (nom + ".png");
    image.save(QString::fromStdString(chemin.string()));
    return chemin;
}

} // namespace Essai

int main(int argc, char** argv)
{
    Essai::MaisonDuProgramme::installer();
    // Qt chooses its platform plugin while QApplication is constructed, so this must be set
    // before.
    const std::string plateforme =
        std::string("offscreen:configfile=") + ZDZ_SOURCE_DIR "/tests/commun/qt/ecrans-essai.json";
    ::setenv("QT_QPA_PLATFORM", plateforme.c_str(), 1);
    ::unsetenv("ENCOCHE_VIRTUELLE");
    Essai::environnementSansBureau();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests start the program again rather than forking a process that already runs Qt.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
