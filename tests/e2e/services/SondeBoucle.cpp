// A probe the end-to-end tests load into the real application (LD_PRELOAD), never linked into it: how long the
// main thread's event loop was held up. A precise timer of `periode` runs on the main thread from the
// application object's construction; each late tick is time during which the loop could not turn (a blocking call,
// a long computation). Off, and absent from the process, unless a test preloads it; it then needs the variable
// SONDE_BOUCLE, the file that receives the figures, rewritten at each new maximum and at the exit:
//   demarrage_ms N    from the application object's construction to the loop's first turn (the start-up's work,
//                     and whatever it waited for before the first window)
//   pire_ms N         the longest hold-up of the loop after its first turn
//   au_dela_50_ms N   how many hold-ups were longer than 50 ms
//   tours N           how many ticks were seen

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr std::int64_t periode = 20;   // ms
constexpr std::int64_t seuilLent = 50; // ms

struct Sonde
{
    std::string fichier;
    QElapsedTimer horloge;
    QTimer* minuterie = nullptr;
    std::int64_t dernier = -1;
    std::int64_t demarrage = -1;
    std::int64_t pire = 0;
    std::int64_t auDela = 0;
    std::int64_t tours = 0;
};

Sonde* sonde = nullptr;

void ecrire()
{
    if (sonde == nullptr) return;
    // Written whole in a temporary file, then renamed: a reader never sees half of it.
    const std::string temporaire = sonde->fichier + ".tmp";
    {
        std::ofstream sortie(temporaire, std::ios::trunc);
        sortie << "demarrage_ms " << sonde->demarrage << "\npire_ms " << sonde->pire << "\nau_dela_50_ms "
               << sonde->auDela << "\ntours " << sonde->tours << "\n";
    }
    std::rename(temporaire.c_str(), sonde->fichier.c_str());
}

void tic()
{
    const std::int64_t maintenant = sonde->horloge.elapsed();
    ++sonde->tours;
    if (sonde->dernier < 0) {
        sonde->demarrage = maintenant;
        sonde->dernier = maintenant;
        ecrire();
        return;
    }
    const std::int64_t retard = maintenant - sonde->dernier - periode;
    sonde->dernier = maintenant;
    if (retard > seuilLent) ++sonde->auDela;
    if (retard > sonde->pire) {
        sonde->pire = retard;
        ecrire();
    }
}

void installer()
{
    const char* fichier = std::getenv("SONDE_BOUCLE");
    if (fichier == nullptr || *fichier == '\0' || sonde != nullptr) return;
    sonde = new Sonde;
    sonde->fichier = fichier;
    sonde->horloge.start();
    sonde->minuterie = new QTimer;
    sonde->minuterie->setTimerType(Qt::PreciseTimer);
    sonde->minuterie->setInterval(static_cast<int>(periode));
    QObject::connect(sonde->minuterie, &QTimer::timeout, &tic);
    sonde->minuterie->start();
    qAddPostRoutine([] {
        ecrire();
        delete sonde->minuterie;
        sonde->minuterie = nullptr;
    });
}

/// The programs the application starts (the shortcuts tool, its scripts) are not measured.
__attribute__((constructor)) void nePasTransmettre()
{
    ::unsetenv("LD_PRELOAD");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installer)
