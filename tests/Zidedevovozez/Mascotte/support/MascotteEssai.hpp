#pragma once

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/PlanificateurManuel.hpp"
#include "Zidedevovozez/Mascotte/Aleatoire.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"
#include "Zidedevovozez/Mascotte/Membrane.hpp"

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>

namespace Zidedevovozez {
inline void PrintTo(const V2& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}
} // namespace Zidedevovozez

/// Helpers for the mascot's tests: a reference date, a scripted source of chance, a mascot on a manual scheduler
/// and an adjustable clock, and a frame driver.
namespace MascotteEssai {

using Zidedevovozez::Mascotte;
using Zidedevovozez::Membrane;
using Zidedevovozez::V2;

/// 2001-01-01T00:00:00Z, where the films count from.
inline constexpr Fondation::Instant t0{978307200};

/// The draw standing for a fraction `f` of the interval (0: its low end, 1: its high end).
inline std::uint64_t tirage(double f)
{
    return static_cast<std::uint64_t>(f * static_cast<double>(Zidedevovozez::borneTirage));
}

/// A source that gives the scripted draws in order, then `ensuite` for ever; it counts the draws taken.
struct SourceScriptee
{
    std::shared_ptr<std::deque<std::uint64_t>> suite = std::make_shared<std::deque<std::uint64_t>>();
    std::shared_ptr<int> tirees = std::make_shared<int>(0);
    std::uint64_t ensuite = Zidedevovozez::borneTirage / 2;

    Zidedevovozez::SourceAleatoire source() const
    {
        return [suite = suite, tirees = tirees, ensuite = ensuite] {
            ++*tirees;
            if (suite->empty()) return ensuite;
            const std::uint64_t r = suite->front();
            suite->pop_front();
            return r;
        };
    }
};

/// A mascot on its own scheduler and clock (set to `t0`), with a scripted source whose draws are all `r`.
struct Banc
{
    explicit Banc(std::uint64_t r = Zidedevovozez::borneTirage / 2)
        : horloge(std::make_shared<Fondation::HorlogeReglable>(t0)), mascotte(planificateur, horloge, source(r))
    {}

    static Zidedevovozez::SourceAleatoire source(std::uint64_t r)
    {
        SourceScriptee s;
        s.ensuite = r;
        return s.source();
    }

    /// Ticks the frame of `t0 + secondes` and runs the turns it posted.
    void tic(double secondes, bool reduire = false)
    {
        mascotte.avancer(t0 + secondes, reduire);
        planificateur.executerTours();
    }
    /// Ticks every frame of a `fps` frame rate from `de` up to, not including, `a` (seconds after `t0`).
    void tics(double de, double a, double fps = 60)
    {
        for (long k = std::lround(de * fps); k < std::lround(a * fps); ++k)
            tic(static_cast<double>(k) / fps);
    }

    Fondation::PlanificateurManuel planificateur;
    std::shared_ptr<Fondation::HorlogeReglable> horloge;
    Mascotte mascotte;
};

/// Area enclosed by the ring (shoelace).
inline double aire(const Membrane::Anneau& q)
{
    double somme = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const V2 a = q[i];
        const V2 b = q[(i + 1) % q.size()];
        somme += a.x * b.y - a.y * b.x;
    }
    return std::abs(somme) / 2;
}

inline double plusBas(const Membrane::Anneau& q)
{
    double y = q[0].y;
    for (const V2& p : q)
        y = std::max(y, p.y);
    return y;
}

/// Height of the body: lowest y minus highest y.
inline double hauteur(const Membrane::Anneau& q)
{
    double haut = q[0].y;
    for (const V2& p : q)
        haut = std::min(haut, p.y);
    return plusBas(q) - haut;
}

inline double largeur(const Membrane::Anneau& q)
{
    double g = q[0].x;
    double d = q[0].x;
    for (const V2& p : q) {
        g = std::min(g, p.x);
        d = std::max(d, p.x);
    }
    return d - g;
}

inline V2 moyenne(const Membrane::Anneau& q)
{
    V2 s;
    for (const V2& p : q)
        s += p;
    return s / static_cast<double>(q.size());
}

} // namespace MascotteEssai
