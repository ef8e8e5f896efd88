#include "Plateforme/SignauxUnix.hpp"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace Plateforme {

namespace {

// Read by the handler: a lock-free atomic is one of the few things a handler may touch. -1 while no object
// holds the handlers.
std::atomic<int> descripteurDesHandlers{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void surSignal(int numero)
{
    // write() may change errno under the code that the signal interrupted.
    const int erreur = errno;
    const int descripteur = descripteurDesHandlers.load();
    if (descripteur >= 0) {
        const auto octet = static_cast<unsigned char>(numero);
        // The pipe does not block: when it is full, a burst of signals loses its tail, never the process.
        [[maybe_unused]] const auto ecrits = ::write(descripteur, &octet, 1);
    }
    errno = erreur;
}

} // namespace

SignauxUnix::SignauxUnix(std::vector<int> signaux) : signaux_(std::move(signaux)), vivant_(std::make_shared<bool>(true))
{
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "tube des signaux impossible à créer");
    int libre = -1;
    if (!descripteurDesHandlers.compare_exchange_strong(libre, tube[1])) {
        ::close(tube[0]);
        ::close(tube[1]);
        throw std::logic_error("les signaux du processus sont déjà écoutés par un autre objet");
    }
    lecture_ = tube[0];
    ecriture_ = tube[1];
    struct sigaction action = {};
    action.sa_handler = surSignal;
    sigemptyset(&action.sa_mask);
    // Restarted: a read or a wait of the main thread must not fail because a signal came.
    action.sa_flags = SA_RESTART;
    for (const int numero : signaux_) {
        struct sigaction precedent = {};
        ::sigaction(numero, &action, &precedent);
        precedents_.push_back(precedent);
    }
    notificateur_ = std::make_unique<QSocketNotifier>(lecture_, QSocketNotifier::Read);
    QObject::connect(notificateur_.get(), &QSocketNotifier::activated, notificateur_.get(), [this] { lire(); });
}

SignauxUnix::~SignauxUnix()
{
    for (std::size_t i = 0; i < signaux_.size(); ++i)
        ::sigaction(signaux_[i], &precedents_[i], nullptr);
    descripteurDesHandlers.store(-1);
    notificateur_.reset();
    ::close(lecture_);
    ::close(ecriture_);
}

void SignauxUnix::lire()
{
    unsigned char octets[64];
    std::vector<int> recus;
    for (;;) {
        const auto lus = ::read(lecture_, octets, sizeof octets);
        if (lus <= 0) break;
        recus.insert(recus.end(), octets, octets + lus);
    }
    // A receiver may destroy this object (the application ending): stop telling then.
    const std::weak_ptr<bool> vivant = vivant_;
    for (const int numero : recus) {
        if (vivant.expired()) return;
        recu.emettre(numero);
    }
}

} // namespace Plateforme
