/*
 * Steps a mascot of its own through simulated instants and turns its successive states into PNG
 * frames or into a timing. The two films share the helpers that hold the mascot, make the image
 * and place the drawing; they differ in what acts on the mascot: a spring's acceleration for the
 * swing, dated events and an imposed sag for the scripted life. In both, that action comes first,
 * then the step, then the picture, so that a frame already shows its effect. The benchmark takes
 * the same kind of steps without drawing.
 */
#include "Zidedevovozez/Verification/FilmsMascotte.hpp"

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/PlanificateurManuel.hpp"
#include "RozuriruveUI/Color.hpp"
#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"
#include "Zidedevovozez/Verification/ImpulsionDatee.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <memory>
#include <ostream>

namespace Zidedevovozez::Verification {

namespace {

/// The films draw at twice the points.
constexpr double echelle = 2;

/// A mascot of the films' own: its moods are dated on the simulated time until its first step. The scheduler
/// only receives the frame-rate changes, which nothing here observes.
struct MascotteDuFilm
{
    Fondation::PlanificateurManuel planificateur;
    // Declared after the scheduler it is built on: members are initialised in this order and
    // destroyed in reverse, so the scheduler outlives the mascot.
    Mascotte mascotte{planificateur, std::make_shared<Fondation::HorlogeReglable>(origine)};

    // `t` is a time in seconds since `origine`, not the length of the step.
    void avancer(double t)
    {
        mascotte.avancer(origine + t, false);
        planificateur.executerTours();
    }
};

/// A transparent picture of `largeur` × `hauteur` points at the films' scale.
QImage imageVide(double largeur, double hauteur)
{
    QImage image(static_cast<int>(largeur * echelle), static_cast<int>(hauteur * echelle),
                 QImage::Format_ARGB32_Premultiplied);
    // From here a painter on the image counts in points: x = 40 lands on pixel 80.
    image.setDevicePixelRatio(echelle);
    // A new QImage holds uninitialised pixels, which would show wherever the drawing leaves a gap.
    image.fill(Qt::transparent);
    return image;
}

/// The mascot drawn in a frame of `cadre` points whose top-left corner is at `coin`.
void dessinerMascotte(QPainter& peintre, const Mascotte& mascotte, QPointF coin, QSizeF cadre)
{
    peintre.save();
    peintre.translate(coin);
    ImageMascotte::dessiner(mascotte, peintre, cadre);
    peintre.restore();
}

} // namespace

// -- The swing -------------------------------------------------------------------------------------------------

double Ressort::avancer()
{
    // First step, from x = −55 and v = 0: the acceleration is 157.91 × 55 ≈ 8685, the speed
    // becomes ≈ 144.75 and x ≈ −52.59.
    const double nouvelle = v + (raideur * (0 - x) - amortissement * v) * pas;
    x += nouvelle * pas;
    // Needs the old speed, so it comes before `v` is replaced.
    const double acceleration = (nouvelle - v) / pas;
    v = nouvelle;
    return acceleration;
}

QImage imageBalancement(const Mascotte& mascotte, double x)
{
    constexpr double largeur = 260, hauteur = 64;
    constexpr QSizeF cadre(72, 52);
    QImage image = imageVide(largeur, hauteur);
    QPainter peintre(&image);
    peintre.fillRect(QRectF(0, 0, largeur, hauteur), Qt::black);
    // At x = −55 the frame would start at −70, with only its last 2 points inside the strip; at
    // rest (x = 0) it starts at 40.
    dessinerMascotte(peintre, mascotte, QPointF(2 * x + 40, (hauteur - cadre.height()) / 2), cadre);
    return image;
}

std::string ligneCentreFinal(const Mascotte& mascotte)
{
    const auto& points = mascotte.membrane.p;
    double somme = 0;
    for (const V2& p : points)
        somme += p.x;
    // Without points the centre is 0, not the NaN of 0 / 0.
    const double centre = points.empty() ? 0 : somme / static_cast<double>(points.size());
    return fmt::format("centre final de la mascotte : x = {:.1f} unités (0 = au milieu)", centre);
}

void filmBalancement(const std::filesystem::path& dossier, std::ostream& sortie)
{
    MascotteDuFilm film;
    for (int k = 0; k < 60; ++k)
        film.avancer(k / 60.0);
    Ressort ressort;
    // Counts the spring steps across frames, so that time runs on from the warm-up's last step at
    // 59/60 s: 1 s, 1 + 1/60 s, and so on to 1 + 107/60 s.
    int j = 0;
    for (int n = 0; n < imagesBalancement; ++n) {
        for (int sousPas = 0; sousPas < 2; ++sousPas) {
            const double a = ressort.avancer();
            // Pushed before the step, which then carries the push; the first is about 8685 / 0.095
            // ≈ 91,424.
            film.mascotte.membrane.ecraser(a / Ressort::diviseurImpulsion, Ressort::pas);
            film.avancer(1 + j / 60.0);
            ++j;
        }
        ecrirePng(imageBalancement(film.mascotte, ressort.x), dossier, fmt::format("{:02d}", n));
    }
    sortie << ligneCentreFinal(film.mascotte) << '\n' << std::flush;
}

// -- The scripted life -----------------------------------------------------------------------------------------

std::vector<EvenementVie> ScriptVie::aDeclencher(double t)
{
    // The cursor `suivant_` only moves forward, so an earlier `t` fires nothing again, and a late
    // one catches up: a first call at 10 s returns the events of 1.5, 6 and 9 s together.
    std::vector<EvenementVie> dus;
    while (suivant_ < std::size(etapes) && etapes[suivant_].temps <= t)
        dus.push_back(etapes[suivant_++].evenement);
    return dus;
}

std::optional<double> ScriptVie::affaissement(double t)
{
    // Frame 45 (1.5 s) puts the mascot to sleep but gets no sag; frame 46 gets about 0.003, and
    // the cap of 1 is reached at 11.5 s. A NaN time also gives none.
    if (!(t > 1.5 && t < 14)) return std::nullopt;
    return std::min(1.0, (t - 1.5) / 10);
}

void declencher(Mascotte& mascotte, EvenementVie evenement)
{
    switch (evenement) {
    case EvenementVie::endormir:
        mascotte.endormir();
        break;
    case EvenementVie::entrouvrirOeil:
        mascotte.entrouvrirOeil(true);
        break;
    case EvenementVie::redresser:
        // The film fires events before the frame's step, so the one due at 9 s (frame 270) is
        // dated by frame 269, about 8.97 s.
        marquerAuDernierTic(mascotte, ChampImpulsion::redressement);
        break;
    case EvenementVie::reveillerFort:
        mascotte.reveiller(true);
        break;
    case EvenementVie::respirer:
        marquerAuDernierTic(mascotte, ChampImpulsion::respiration);
        break;
    }
}

QImage imageVie(const Mascotte& mascotte)
{
    constexpr double largeur = 360, hauteur = 280;
    QImage image = imageVide(largeur, hauteur);
    QPainter peintre(&image);
    peintre.fillRect(QRectF(0, 0, largeur, hauteur), RozuriruveUI::Color::canvas().resoudre(nullptr));
    dessinerMascotte(peintre, mascotte, QPointF(0, 0), QSizeF(largeur, hauteur));
    return image;
}

void filmMascotte(const std::filesystem::path& dossier)
{
    MascotteDuFilm film;
    film.mascotte.reinitialiser();
    ScriptVie script;
    for (int k = 0; k < ScriptVie::images; ++k) {
        const double t = ScriptVie::temps(k);
        for (const EvenementVie evenement : script.aDeclencher(t))
            declencher(film.mascotte, evenement);
        // Replaces the mascot's own sag just before the step, for the last time at frame 419; from
        // frame 420 (14 s), when the strong wake-up fires, the film imposes nothing more.
        if (const auto a = ScriptVie::affaissement(t)) film.mascotte.avancement = *a;
        film.avancer(t);
        ecrirePng(imageVie(film.mascotte), dossier, fmt::format("{:04d}", k));
    }
}

// -- The benchmark ---------------------------------------------------------------------------------------------

double mesurerVie(bool endormie)
{
    // No event loop turns here, as in a frame: the mascot's frame-rate change waits as one posted task.
    Fondation::PlanificateurManuel planificateur;
    Mascotte mascotte(planificateur, std::make_shared<Fondation::HorlogeReglable>(origine));
    if (endormie) {
        mascotte.endormir();
        mascotte.avancement = 0.5;
    }
    // Left out of the timing; `k` continues at 120 below, so the timed part starts without a jump
    // in simulated time.
    for (int k = 0; k < 120; ++k)
        mascotte.avancer(origine + k / 60.0, false);
    const auto debut = std::chrono::steady_clock::now();
    for (int k = 120; k < 720; ++k)
        mascotte.avancer(origine + k / 60.0, false);
    const std::chrono::duration<double> ecoule = std::chrono::steady_clock::now() - debut;
    // Seconds to milliseconds, then shared over the 10 s of life: 0.05 s of computing gives 5.
    return ecoule.count() * 1000 / 10;
}

void banc(std::ostream& sortie)
{
    // Each state is measured on a mascot of its own, and the flush shows the first result before
    // the second run starts.
    for (const bool endormie : {false, true})
        sortie << fmt::format("{} : {:.1f} ms de calcul par seconde de vie", endormie ? "endormie" : "éveillée",
                              mesurerVie(endormie))
               << '\n'
               << std::flush;
}

} // namespace Zidedevovozez::Verification
