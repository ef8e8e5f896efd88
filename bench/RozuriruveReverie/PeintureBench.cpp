// What painting the sky layer costs: a 420 × 300 sky background with its clouds, from its kept picture (a frame
// where nothing changed) and made afresh (a frame where its size, appearance or sky changed), by day and by night;
// and one frame of the mascot bubble in the middle of a jump, with its sky fill and gloss. Run on Qt's offscreen
// platform.

#include "Plateforme/Apparence.hpp"
#include "Plateforme/Pointeur.hpp"
#include "RozuriruveReverie/Ciel.hpp"
#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveReverie/FondCiel.hpp"
#include "RozuriruveReverie/ImageCiel.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Bulle.hpp"
#include "RozuriruveUI/HorlogesManuelles.hpp"

#include <QApplication>
#include <QImage>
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

const RozuriruveReverie::Ciel& ciel()
{
    static const RozuriruveReverie::Ciel c({0xD6E4F7, 0xE5E0F7, 0xF7E3D9}, 0x7FA6E8, 0xF0A07E, 0xBCD1F2, 0x34466A);
    return c;
}

/// The background widget painted into a picture of its size, as a window's repaint does.
void FondCielEnCache(benchmark::State& etat)
{
    application();
    const bool sombre = etat.range(0) != 0;
    RozuriruveReverie::FondCiel fond(ciel());
    Plateforme::Apparence::forcerSombre(fond, sombre);
    fond.resize(420, 300);
    QImage cible(420, 300, QImage::Format_ARGB32_Premultiplied);
    fond.render(&cible);
    for (auto _ : etat) {
        fond.render(&cible);
        benchmark::DoNotOptimize(cible.constBits());
    }
    etat.counters["rendus"] = fond.rendus();
}

/// The same picture made from nothing: the sky, its two clouds and their blurs.
void FondCielSansCache(benchmark::State& etat)
{
    application();
    const bool sombre = etat.range(0) != 0;
    QImage cible(420, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        cible.fill(Qt::transparent);
        QPainter peintre(&cible);
        peintre.setRenderHint(QPainter::Antialiasing);
        RozuriruveReverie::ImageCiel::peindre(peintre, QRectF(0, 0, 420, 300), ciel(), sombre, true);
        peintre.end();
        benchmark::DoNotOptimize(cible.constBits());
    }
}

/// A 420 × 300 sky card repainted whole, and only over a 64 × 64 square where a mascot stands (what one of its
/// frames asks of the card): the clip keeps the cut sky's cost to the square.
void CarteReverieRepeinte(benchmark::State& etat)
{
    application();
    RozuriruveReverie::EncadreReverie carte(ciel(), new QWidget);
    carte.resize(420, 300);
    QImage cible(420, 300, QImage::Format_ARGB32_Premultiplied);
    carte.render(&cible);
    const QRegion zone = etat.range(0) != 0 ? QRegion(320, 40, 64, 64) : QRegion(0, 0, 420, 300);
    for (auto _ : etat) {
        carte.render(&cible, QPoint(), zone, QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(cible.constBits());
    }
}

class PointeurImmobile : public Plateforme::Pointeur
{
public:
    Fondation::Point position() const override { return {0, 0}; }
};

/// One frame of a 40-point bubble halfway up the first bounce of a drop, filled with a sky.
void ImageDeBulle(benchmark::State& etat)
{
    application();
    RozuriruveUI::HorlogesManuelles horloges;
    Plateforme::Apparence apparence;
    PointeurImmobile pointeur;
    RozuriruveUI::Bulle::Entrees entrees;
    entrees.size = 40;
    entrees.ciel = std::vector<RozuriruveUI::Color>{RozuriruveReverie::Reverie::couleur(0xD6E4F7, 0xD6E4F7),
                                                    RozuriruveReverie::Reverie::couleur(0xE5E0F7, 0xE5E0F7),
                                                    RozuriruveReverie::Reverie::couleur(0xF7E3D9, 0xF7E3D9)};
    RozuriruveUI::Bulle bulle(entrees, {horloges.environnement(apparence), pointeur, [] { return 0.5; }});
    bulle.setLove(1);
    horloges.avancer(0.25);
    QImage cible(80, 80, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        cible.fill(Qt::transparent);
        QPainter peintre(&cible);
        peintre.translate(20, 30);
        bulle.peindre(peintre);
        peintre.end();
        benchmark::DoNotOptimize(cible.constBits());
    }
    etat.counters["etirement"] = bulle.pose().stretch;
}

} // namespace

BENCHMARK(FondCielEnCache)->Arg(0)->Arg(1)->ArgName("sombre")->Unit(benchmark::kMicrosecond);
BENCHMARK(FondCielSansCache)->Arg(0)->Arg(1)->ArgName("sombre")->Unit(benchmark::kMicrosecond);
BENCHMARK(CarteReverieRepeinte)->Arg(0)->Arg(1)->ArgName("carre")->Unit(benchmark::kMicrosecond);
BENCHMARK(ImageDeBulle)->Unit(benchmark::kMicrosecond);
