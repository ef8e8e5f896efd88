// What the floating windows cost, on a private X server (Xvfb) when there is one:
// - the companion window with the mascot awake (hopping: 60 frames a second) and asleep (melted: 8), as the share
//   of one core the whole process takes ("coeur_%", CPU time of the process over real time), with the frames
//   actually stepped per second ("images_par_s") and those drawn ("dessins_par_s");
// - one frame of a genie pour over an overlay of 955 × 927 (the pour of a 416 × 300 window to the wing), drawn
//   into a picture, and drawn and shown in the overlay window itself, averaged over the whole timeline.

#include "Fondation/HorlogeSysteme.hpp"
#include "Plateforme/PlanificateurQt.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Zidedevovozez/Fenetres/CalqueGenie.hpp"
#include "Zidedevovozez/Fenetres/CompagnonQt.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"
#include "Zidedevovozez/Fenetres/VueGenieQt.hpp"
#include "Zidedevovozez/Fenetres/VueMascotte.hpp"
#include "commun/DossierTemporaire.hpp"

#include <QApplication>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>

using namespace Zidedevovozez;

namespace {

std::string affichage;

double tempsProcesseur()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void tourner(double secondes)
{
    QEventLoop boucle;
    QTimer::singleShot(static_cast<int>(secondes * 1000), &boucle, &QEventLoop::quit);
    boucle.exec();
}

/// The companion window of the application, on the real frame clock and scheduler, in window mode.
void compagnon(benchmark::State& etat, bool endormie)
{
    Plateforme::PlanificateurQt planificateur;
    Essai::DossierTemporaire dossier;
    Preferences preferences(dossier.chemin(), planificateur);
    preferences.emplacement.affecter(Preferences::Emplacement::fenetre);
    Mascotte mascotte(planificateur);
    const Bureau bureau = Bureau::application(planificateur);
    Genie genie(bureau, preferences, mascotte);
    PanneauSeanceQt panneauSeance(bureau, genie, nullptr);
    CompagnonQt compagnon(bureau, preferences, mascotte, panneauSeance, genie);
    compagnon.montrer();
    if (endormie) {
        mascotte.endormir();
        mascotte.avancement = 0.5;
    } else {
        mascotte.sautillement = true;
        mascotte.prochainSautillement = mascotte.maintenant();
    }
    // Long enough for a sleeper to melt down to 8 frames a second and to shut its eyes: asleep as it is for
    // most of a session.
    tourner(endormie ? 20 : 1);

    double processeur = 0, reel = 0;
    long images = 0, dessins = 0;
    for (auto _ : etat) {
        const long avant = compagnon.vueFenetre()->nombreDImages();
        const long dessinsAvant = compagnon.vueFenetre()->nombreDeDessins();
        const double p0 = tempsProcesseur();
        const auto t0 = std::chrono::steady_clock::now();
        tourner(2);
        const double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double p = tempsProcesseur() - p0;
        etat.SetIterationTime(duree);
        processeur += p;
        reel += duree;
        images += compagnon.vueFenetre()->nombreDImages() - avant;
        dessins += compagnon.vueFenetre()->nombreDeDessins() - dessinsAvant;
    }
    etat.counters["coeur_%"] = 100 * processeur / reel;
    etat.counters["images_par_s"] = static_cast<double>(images) / reel;
    etat.counters["dessins_par_s"] = static_cast<double>(dessins) / reel;
    etat.counters["cadence"] = mascotte.cadence();
    etat.SetLabel(affichage.empty() ? "hors écran (pas de Xvfb)" : "Xvfb");
}

void CompagnonEveille60(benchmark::State& etat)
{
    compagnon(etat, false);
}
void CompagnonEndormi8(benchmark::State& etat)
{
    compagnon(etat, true);
}

/// The awake mascot on a card of the main window, blinking every 2.5 s and otherwise at rest: what each blink's
/// frame costs the whole process (its X event thread included), in microseconds of processor time per frame drawn.
/// `QT_XCB_NO_MITSHM=1` in the environment measures it without shared memory for the window's pixels.
void ClignementsSurUneCarte(benchmark::State& etat)
{
    Plateforme::PlanificateurQt planificateur;
    Mascotte mascotte(planificateur, {}, [] { return std::uint64_t{0}; }); // every delay at its shortest
    const Bureau bureau = Bureau::application(planificateur);
    QWidget fenetre;
    fenetre.setGeometry(500, 200, 420, 476);
    QWidget carte(&fenetre);
    carte.setGeometry(16, 60, 388, 300);
    carte.setAutoFillBackground(true);
    QPalette palette = carte.palette();
    QLinearGradient degrade(0, 0, 388, 300);
    degrade.setColorAt(0, QColor(0xD9, 0xE4, 0xF5));
    degrade.setColorAt(1, QColor(0xF6, 0xE3, 0xD6));
    palette.setBrush(QPalette::Window, degrade);
    carte.setPalette(palette);
    VueMascotte vue(mascotte, bureau, &carte);
    vue.setGeometry(220, 40, 150, 130);
    fenetre.show();
    tourner(12); // the body settled on the floor: at rest, frames come for the blinks only

    double processeur = 0, reel = 0;
    long dessins = 0;
    const long corpsAvant = vue.nombreDeCorps();
    const long fondsAvant = vue.nombreDeFonds();
    for (auto _ : etat) {
        const long dessinsAvant = vue.nombreDeDessins();
        const double p0 = tempsProcesseur();
        const auto t0 = std::chrono::steady_clock::now();
        tourner(5);
        const double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        etat.SetIterationTime(duree);
        processeur += tempsProcesseur() - p0;
        reel += duree;
        dessins += vue.nombreDeDessins() - dessinsAvant;
    }
    etat.counters["us_par_dessin"] = dessins > 0 ? 1e6 * processeur / static_cast<double>(dessins) : 0;
    etat.counters["dessins_par_s"] = static_cast<double>(dessins) / reel;
    etat.counters["coeur_%"] = 100 * processeur / reel;
    etat.counters["corps"] = static_cast<double>(vue.nombreDeCorps() - corpsAvant);
    etat.counters["fonds"] = static_cast<double>(vue.nombreDeFonds() - fondsAvant);
    etat.SetLabel(std::string(affichage.empty() ? "hors écran (pas de Xvfb)" : "Xvfb") +
                  (std::getenv("QT_XCB_NO_MITSHM") != nullptr ? ", sans mémoire partagée" : ""));
}

void DessinMascotte(benchmark::State& etat)
{
    Plateforme::PlanificateurQt planificateur;
    Mascotte mascotte(planificateur);
    QImage image(170, 140, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        ImageMascotte::dessiner(mascotte, p, QSizeF(170, 140));
    }
}
BENCHMARK(DessinMascotte)->Unit(benchmark::kMicrosecond);

/// A 416 × 300 window's picture: a card with a gradient and a few lines of text.
QImage photo()
{
    QImage image(416, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degrade(0, 0, 416, 300);
    degrade.setColorAt(0, QColor(0x18, 0x23, 0x3A));
    degrade.setColorAt(1, QColor(0x2A, 0x3A, 0x58));
    p.setBrush(degrade);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 416, 300), 26, 26);
    p.setPen(Qt::white);
    p.setFont(RozuriruveUI::Theme::themeFont(15, 400));
    for (int i = 0; i < 8; ++i)
        p.drawText(QPointF(30, 50 + i * 28), QStringLiteral("Sur quoi tu travailles ? Une ligne de texte."));
    return image;
}

/// The golden pour: a 416 × 300 window at (300, 200) to the wing at (800, 950) on a 1512 × 982 screen.
std::shared_ptr<CalqueGenie> goutte(const Bureau& bureau, bool sortie)
{
    return std::make_shared<CalqueGenie>(bureau, photo(), sortie, false, Fondation::Rectangle{300, 200, 416, 300},
                                         Fondation::Rectangle{800, 950, 46, 32}, Fondation::Rectangle{0, 0, 1512, 982},
                                         std::nullopt);
}

void ImageDeGoutte(benchmark::State& etat, bool sortie, bool fenetre)
{
    Plateforme::PlanificateurQt planificateur;
    const Bureau bureau = Bureau::application(planificateur);
    auto calque = goutte(bureau, sortie);
    VueGenieQt& vue = calque->vue();
    QImage image(vue.size(), QImage::Format_ARGB32_Premultiplied);
    if (fenetre) {
        calque->panneau().show();
        tourner(0.3);
    }
    const auto n = static_cast<long>(vue.modele().etats.size());
    long k = 0;
    for (auto _ : etat) {
        // Every state of the timeline in turn, as the frames pick them.
        const double t = static_cast<double>(k++ % n) / VueGenie::echantillonsParSeconde;
        if (fenetre) {
            vue.setTemps(t);
            vue.repaint();
            QApplication::sync();
        } else {
            image.fill(Qt::transparent);
            QPainter p(&image);
            VueGenieQt::dessiner(p, vue.modele(), vue.image(), false, t, image.height());
        }
    }
    etat.counters["largeur"] = vue.width();
    etat.counters["hauteur"] = vue.height();
    etat.SetLabel(fenetre ? (affichage.empty() ? "fenêtre hors écran" : "fenêtre sur Xvfb") : "dans une image");
}

void GoutteSortieImage(benchmark::State& etat)
{
    ImageDeGoutte(etat, true, false);
}
void GoutteRentreeImage(benchmark::State& etat)
{
    ImageDeGoutte(etat, false, false);
}
void GoutteSortieFenetre(benchmark::State& etat)
{
    ImageDeGoutte(etat, true, true);
}

} // namespace

BENCHMARK(CompagnonEveille60)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CompagnonEndormi8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ClignementsSurUneCarte)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(GoutteSortieImage)->Unit(benchmark::kMillisecond);
BENCHMARK(GoutteRentreeImage)->Unit(benchmark::kMillisecond);
BENCHMARK(GoutteSortieFenetre)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    ::benchmark::Initialize(&argc, argv);
    std::string raison;
    auto xvfb = Essai::XvfbDeTest::demarrer(raison);
    if (xvfb) {
        affichage = xvfb->affichage();
        ::setenv("DISPLAY", affichage.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("ENCOCHE_VIRTUELLE");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zdz-banc-bus", 1);
    QApplication application(argc, argv);
    RozuriruveUI::BundledFonts::registerFonts();
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
