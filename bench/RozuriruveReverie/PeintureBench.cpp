// What painting the sky layer costs: a 420 × 300 sky background with its clouds, from its kept picture (a frame
// where nothing changed) and made afresh (a frame where its size, appearance or sky changed), by day and by night;
// a sky card repainted whole and over the square one mascot frame dirties; one frame of the mascot bubble in the
// middle of a jump, with its sky fill and gloss; and one frame of the notice bubble where a panel shows it, over the
// lower part of a sky card and a pill button, as each step of a glance or a blink asks, with the toast resting in
// place (a notice shows) and fallen away (none does, the panel's usual state). Run on Qt's offscreen platform.

#include "Plateforme/Apparence.hpp"
#include "Plateforme/Pointeur.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/Ciel.hpp"
#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveReverie/FondCiel.hpp"
#include "RozuriruveReverie/ImageCiel.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Bulle.hpp"
#include "RozuriruveUI/HorlogesManuelles.hpp"
#include "RozuriruveUI/NoticeToast.hpp"
#include "RozuriruveUI/Notices.hpp"
#include "RozuriruveUI/StyledButton.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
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
    auto* contenu = new QWidget;
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(20, 20, 20, 20);
    pile->addStretch(1);
    pile->addWidget(new RozuriruveUI::StyledButton({QStringLiteral("Commencer"), {}},
                                                   RozuriruveReverie::BoutonPilule::pilulePleine(),
                                                   horloges.environnement(apparence)));
    auto* carte = new RozuriruveReverie::EncadreReverie(ciel(), contenu, 0, 28, &fenetre);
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

BENCHMARK(FondCielEnCache)->Arg(0)->Arg(1)->ArgName("sombre")->Unit(benchmark::kMicrosecond);
BENCHMARK(FondCielSansCache)->Arg(0)->Arg(1)->ArgName("sombre")->Unit(benchmark::kMicrosecond);
BENCHMARK(CarteReverieRepeinte)->Arg(0)->Arg(1)->ArgName("carre")->Unit(benchmark::kMicrosecond);
BENCHMARK(ImageDeBulle)->Unit(benchmark::kMicrosecond);
BENCHMARK(ImageDeLaBulleSurUneCarte)->Arg(0)->Arg(1)->ArgName("montree")->Unit(benchmark::kMicrosecond);
