// The mascot is stepped once per displayed frame: its tick and the membrane's sub-steps must not allocate.
// This program replaces the global allocation functions to count every call made while they run.
#include "Zidedevovozez/Mascotte/Mascotte.hpp"
#include "support/MascotteEssai.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

bool compter = false;
long allocations = 0;

void* allouer(std::size_t n)
{
    if (compter) ++allocations;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t n)
{
    return allouer(n);
}
void* operator new[](std::size_t n)
{
    return allouer(n);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace MascotteEssai;

TEST(Allocation, TicEtPasSansAllocation)
{
    struct Cas
    {
        const char* nom;
        bool endormie;
        double fps;
    };
    const Cas cas[] = {{"éveillée à 60 images par seconde", false, 60}, {"endormie à 8", true, 8}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The system's own source of chance, as in the application.
        Fondation::PlanificateurManuel planificateur;
        Zidedevovozez::Mascotte m(planificateur, std::make_shared<Fondation::HorlogeReglable>(t0));
        // Awake, hopping keeps the frame rate at 60 whatever the kicks below do.
        if (c.endormie)
            m.endormir();
        else
            m.sautillement = true;
        m.avancement = 0.5;
        double t = 0;
        for (; t < 5; t += 1 / 60.0) {
            m.avancer(t0 + t, false);
            planificateur.executerTours();
        }
        ASSERT_EQ(m.cadence(), c.endormie ? 8 : 60); // settled: no frame-rate change is posted below
        allocations = 0;
        compter = true;
        for (int k = 0; k < 100; ++k) {
            t += 1 / c.fps;
            m.avancer(t0 + t, false);
            if (!c.endormie) {
                m.membrane.onduler(140);
                m.membrane.sauter(10);
                m.membrane.ecraser(100, 1.0 / 60);
            }
            const Membrane::Anneau lissee = m.membrane.lissee();
            EXPECT_TRUE(std::isfinite(lissee[0].x));
        }
        compter = false;
        EXPECT_EQ(allocations, 0);
    }
}
