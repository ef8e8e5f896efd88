// A probe the end-to-end tests load into the real application (LD_PRELOAD), never linked into it: how long the
// main thread's event loop was held up. A precise timer of `periode` runs on the main thread from the
// application object's construction; each late tick is time during which the loop could not turn (a blocking call,
// a long computation). Off, and absent from the process, unless a test preloads it; it then needs the variable
// SONDE_BOUCLE, the file that receives the figures, rewritten at each new maximum and at the exit:
//   demarrage_ms N    from the application object's construction to the loop's first turn (the start-up's work,
//                     and whatever it waited for before the first window)
//   pire_ms N         the longest hold-up of the loop after its first turn
//   au_dela_50_ms N   how many hold-ups were longer than 50 ms
//   pire_temoin_ms N  the longest a thread of the probe's, which only sleeps, woke late after the loop's first
//                     turn: what a busy machine alone costs any thread of the process (not scheduled in time)
//   tours N           how many ticks were seen
// Beside it, "<file>.piles": the main thread's stack, caught by a watching thread while the loop is held up longer
// than `seuilPile`, one stack a hold-up (at most `pilesMaximales`), so that a failing case says where it waited.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::int64_t periode = 20;    // ms
constexpr std::int64_t seuilLent = 50;  // ms
constexpr std::int64_t seuilPile = 150; // ms
constexpr int pilesMaximales = 8;
/// A real-time signal: neither Qt nor the application handles those.
const int signalPile = SIGRTMIN + 7;

std::int64_t maintenantMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
    /// The last tick, for the watching thread (steady clock, ms).
    std::atomic<std::int64_t> dernierTic{0};
    std::atomic<bool> fin{false};
    std::atomic<std::int64_t> pireTemoin{0};
    pthread_t principal{};
    std::thread veilleur;
    int piles = -1;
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
               << sonde->auDela << "\npire_temoin_ms " << sonde->pireTemoin.load() << "\ntours " << sonde->tours
               << "\n";
    }
    std::rename(temporaire.c_str(), sonde->fichier.c_str());
}

/// On the main thread, interrupted where it waits: its stack, written with what a signal handler may call.
void surSignalPile(int)
{
    if (sonde == nullptr || sonde->piles < 0) return;
    void* adresses[64];
    const int n = ::backtrace(adresses, 64);
    static const char entete[] = "--- boucle arrêtée\n";
    [[maybe_unused]] const auto ecrit = ::write(sonde->piles, entete, sizeof entete - 1);
    ::backtrace_symbols_fd(adresses, n, sonde->piles);
}

/// Watches the ticks from another thread and asks the main thread for its stack once a hold-up passes the
/// threshold.
void veiller()
{
    int prises = 0;
    std::int64_t dejaVu = -1;
    while (!sonde->fin.load()) {
        const std::int64_t avant = maintenantMs();
        std::this_thread::sleep_for(std::chrono::milliseconds(periode));
        const std::int64_t dernier = sonde->dernierTic.load();
        if (dernier != 0) sonde->pireTemoin.store(std::max(sonde->pireTemoin.load(), maintenantMs() - avant - periode));
        if (prises >= pilesMaximales || dernier == 0 || dernier == dejaVu || maintenantMs() - dernier < seuilPile)
            continue;
        dejaVu = dernier;
        ++prises;
        ::pthread_kill(sonde->principal, signalPile);
    }
}

void tic()
{
    sonde->dernierTic.store(maintenantMs());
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
    sonde->piles = ::open((sonde->fichier + ".piles").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // backtrace() loads libgcc on its first call, which a signal handler must not be the one to do.
    void* amorce[1];
    ::backtrace(amorce, 1);
    sonde->principal = ::pthread_self();
    struct sigaction action
    {};
    action.sa_handler = &surSignalPile;
    action.sa_flags = SA_RESTART;
    ::sigaction(signalPile, &action, nullptr);
    sonde->veilleur = std::thread(&veiller);
    // The loop's end is no hold-up: the watch ends with it.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { sonde->fin.store(true); });
    qAddPostRoutine([] {
        sonde->fin.store(true);
        if (sonde->veilleur.joinable()) sonde->veilleur.join();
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
