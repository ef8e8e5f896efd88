#include "Plateforme/HorlogeImagesQt.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace Plateforme {

namespace {

double frequencePrincipale()
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    return ecran != nullptr && ecran->refreshRate() > 1 ? ecran->refreshRate() : 60;
}

} // namespace

HorlogeImagesQt::HorlogeImagesQt(double cadence)
    : cadence_(cadence > 0 ? cadence : frequencePrincipale()), minuterie_(std::make_unique<QTimer>())
{
    minuterie_->setSingleShot(true);
    minuterie_->setTimerType(Qt::PreciseTimer);
    QObject::connect(minuterie_.get(), &QTimer::timeout, [this] { image(); });
}

HorlogeImagesQt::~HorlogeImagesQt() = default;

HorlogeImagesQt& HorlogeImagesQt::partagee()
{
    static auto* horloge = new HorlogeImagesQt; // lives as long as the process
    return *horloge;
}

double HorlogeImagesQt::maintenant() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void HorlogeImagesQt::ecouteurAjoute()
{
    if (minuterie_->isActive()) return;
    origine_ = maintenant();
    numero_ = 0;
    armer();
}

void HorlogeImagesQt::image()
{
    if (!estEcoutee()) return; // the last listener left: stay stopped until the next one comes
    emettre(maintenant());
    if (estEcoutee()) armer();
}

void HorlogeImagesQt::armer()
{
    const double periode = 1 / cadence_;
    const double ecoule = maintenant() - origine_;
    // The next boundary strictly after now: a late frame does not shift the grid, and missed ones are skipped.
    numero_ = std::max(numero_ + 1, static_cast<long>(std::floor(ecoule / periode)) + 1);
    const double attente = origine_ + static_cast<double>(numero_) * periode - maintenant();
    minuterie_->start(std::max(0, static_cast<int>(std::ceil(attente * 1000))));
}

} // namespace Plateforme
