#include "Zidedevovozez/Verification/PremiereImage.hpp"

#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <fmt/format.h>

namespace Zidedevovozez::Verification {

std::string nomPremiereImage(int ms)
{
    return fmt::format("{:04d}ms", ms);
}

void essaiPremiereImage(const std::filesystem::path& dossier, bool transparente, const FabriquePanneau& fabrique)
{
    dossierEssai = dossierJournalJetable();
    // Left to the end of the process: the last pictures show the window as it stands.
    QWidget* fenetre = fenetrePanneauSombre(fabrique, largeurPremiereImage, hauteurPremiereImage).release();
    if (transparente) fenetre->setWindowOpacity(0);
    fenetre->show();
    // The layout at once, without a turn of the event loop: the first picture is the frame before any drawing
    // pass.
    fenetre->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QElapsedTimer depuis;
    depuis.start();
    for (const int ms : instantsPremiereImage) {
        attendre((ms - static_cast<double>(depuis.nsecsElapsed()) / 1e6) / 1000);
        ecrirePng(fenetre->grab().toImage(), dossier, nomPremiereImage(ms));
    }
}

} // namespace Zidedevovozez::Verification
