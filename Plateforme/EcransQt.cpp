/*
 * Describes Qt's screens in the application's points and tells when they change. liste() asks Qt
 * again at each call and caches no screen, so a listener of changement gets the new state by
 * calling it. The handlers capture this and are tied to contexte_, whose destruction disconnects
 * them.
 */
#include "Plateforme/EcransQt.hpp"

#include "Plateforme/EspaceEcran.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

namespace Plateforme {

EcransQt::EcransQt() : contexte_(std::make_unique<QObject>())
{
    if (const char* valeur = std::getenv("ENCOCHE_VIRTUELLE")) encoche_ = lireEncocheVirtuelle(valeur);

    // Copied into the screenAdded handler below, so a screen plugged in later is followed like
    // those present at the start.
    auto suivre = [this](QScreen* ecran) {
        for (auto signal : {&QScreen::geometryChanged, &QScreen::availableGeometryChanged})
            QObject::connect(ecran, signal, contexte_.get(), [this] { changement.emettre(); });
    };
    for (QScreen* ecran : QGuiApplication::screens())
        suivre(ecran);
    auto* application = qGuiApp;
    QObject::connect(application, &QGuiApplication::screenAdded, contexte_.get(), [this, suivre](QScreen* ecran) {
        suivre(ecran);
        changement.emettre();
    });
    QObject::connect(application, &QGuiApplication::screenRemoved, contexte_.get(), [this] { changement.emettre(); });
    // A new primary screen moves the origin of the coordinates, so rectangles can change even
    // where no screen did.
    QObject::connect(application, &QGuiApplication::primaryScreenChanged, contexte_.get(),
                     [this] { changement.emettre(); });
}

EcransQt::~EcransQt() = default;

EcransQt& EcransQt::partages()
{
    static auto* ecrans = new EcransQt; // lives as long as the process, like the application's screens
    return *ecrans;
}

std::vector<Ecran> EcransQt::liste() const
{
    std::vector<Ecran> ecrans;
    QScreen* primaire = QGuiApplication::primaryScreen();
    if (primaire == nullptr) return ecrans;
    // With a 1920 × 1080 primary at Qt's (0, 0), a 1280 × 1024 screen at (1920, 0) gets y = 1080 -
    // 1024 = 56.
    const EspaceEcran espace(QRectF(primaire->geometry()));
    auto decrire = [&](QScreen* qt) {
        Ecran ecran;
        ecran.nom = qt->name().toStdString();
        ecran.cadre = espace.depuisQt(QRectF(qt->geometry()));
        ecran.cadreVisible = espace.depuisQt(QRectF(qt->availableGeometry()));
        ecran.frequence = qt->refreshRate() > 0 ? qt->refreshRate() : 60;
        return ecran;
    };
    ecrans.push_back(decrire(primaire));
    if (encoche_) ecrans.front() = avecEncoche(ecrans.front(), *encoche_);
    for (QScreen* autre : QGuiApplication::screens())
        if (autre != primaire) ecrans.push_back(decrire(autre));
    return ecrans;
}

} // namespace Plateforme
