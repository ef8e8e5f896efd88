// What one frame of the notice bubble costs where a panel shows it: a notice toast over the lower part of a
// 420 × 300 sky card (with its clouds) and a pill button, the bubble asking for a frame as each step of a glance or
// a blink does, and the window repainting what that frame dirtied; with the toast resting in place (a notice
// shows) and fallen away (none does, the panel's usual state). Run on Qt's offscreen platform.

#include "Plateforme/Apparence.hpp"
#include "Plateforme/Pointeur.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/Ciel.hpp"
#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveUI/HorlogesManuelles.hpp"
#include "RozuriruveUI/NoticeToast.hpp"
#include "RozuriruveUI/Notices.hpp"
#include "RozuriruveUI/StyledButton.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void application()
{
    static int argc = 1;
    static char nom[] = "banc";
    static char* argv[] = {nom, nullptr};
    if (QApplication::instance() != nullptr) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
}

class PointeurImmobile : public Plateforme::Pointeur
{
public:
    Fondation::Point position() const override { return {0, 0}; }
};

/// The panel's window: it counts the pixels its repaints covered.
class Fenetre : public QWidget
{
public:
    long pixels = 0;

protected:
    void paintEvent(QPaintEvent* evenement) override
    {
        for (const QRect& r : evenement->region())
            pixels += static_cast<long>(r.width()) * r.height();
    }
};

void traiter()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

/// One frame of the bubble: it asks for a repaint, the window repaints what is dirty.
void ImageDeLaBulleSurUneCarte(benchmark::State& etat)
{
    application();
    RozuriruveUI::HorlogesManuelles horloges;
    Plateforme::Apparence apparence;
    PointeurImmobile pointeur;
    RozuriruveUI::Notices notices;

    Fenetre fenetre;
    fenetre.resize(420, 360);
    const RozuriruveReverie::Ciel ciel({0xD6E4F7, 0xE5E0F7, 0xF7E3D9}, 0x7FA6E8, 0xF0A07E, 0xBCD1F2, 0x34466A);
    auto* contenu = new QWidget;
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(20, 20, 20, 20);
    pile->addStretch(1);
    pile->addWidget(new RozuriruveUI::StyledButton({QStringLiteral("Commencer"), {}},
                                                   RozuriruveReverie::BoutonPilule::pilulePleine(),
                                                   horloges.environnement(apparence)));
    auto* carte = new RozuriruveReverie::EncadreReverie(ciel, contenu, 0, 28, &fenetre);
    carte->setGeometry(0, 0, 420, 300);
    auto* toast = new RozuriruveUI::NoticeToast(
        {notices, {horloges.environnement(apparence), pointeur, [] { return 0.5; }}, {}}, &fenetre);
    const int hauteur = toast->sizeHint().height();
    toast->setGeometry(0, fenetre.height() - hauteur, 420, hauteur);
    fenetre.show();
    fenetre.activateWindow();
    traiter();
    if (etat.range(0) != 0) {
        notices.info("Rizaz activé", "Les notifications attendront la fin de la séance.");
        horloges.avancer(1.5);
        traiter();
    }

    RozuriruveUI::Bulle& bulle = toast->bubble();
    fenetre.pixels = 0;
    long images = 0;
    for (auto _ : etat) {
        bulle.update();
        traiter();
        ++images;
    }
    etat.counters["pixels_par_image"] = static_cast<double>(fenetre.pixels) / static_cast<double>(images);
    etat.counters["presentation"] = toast->presentation();
}

} // namespace

BENCHMARK(ImageDeLaBulleSurUneCarte)->Arg(0)->Arg(1)->ArgName("montree")->Unit(benchmark::kMicrosecond);
