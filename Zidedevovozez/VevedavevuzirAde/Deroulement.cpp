#include "Zidedevovozez/VevedavevuzirAde/Deroulement.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <unistd.h>

namespace Zidedevovozez {

void Deroulement::promise_type::unhandled_exception() noexcept
{
    std::string ligne = "scénario interrompu";
    try {
        throw;
    } catch (const std::exception& e) {
        ligne += std::string(" : ") + e.what();
    } catch (...) {
    }
    ligne += '\n';
    [[maybe_unused]] const auto n = ::write(STDERR_FILENO, ligne.data(), ligne.size());
}

/// The suspended script and when its wait ends. Shared by the pending timer's work: when the scheduler drops
/// that work without running it (it is being destroyed), the last holder frees the script's frame.
struct Attente::Reprise
{
    Fondation::Planificateur& planificateur;
    const Fondation::Horloge& horloge;
    double echeance;
    std::coroutine_handle<> script;
    bool reprise = false;

    ~Reprise()
    {
        if (!reprise) script.destroy();
    }
};

void Attente::await_suspend(std::coroutine_handle<> script)
{
    armer(std::make_shared<Reprise>(planificateur_, horloge_, horloge_.monotone() + secondes_, script));
}

void Attente::armer(const std::shared_ptr<Reprise>& reprise)
{
    const double reste = reprise->echeance - reprise->horloge.monotone();
    reprise->planificateur.apres(std::min(reste, tranche), [reprise] {
        if (reprise->horloge.monotone() < reprise->echeance) {
            armer(reprise);
            return;
        }
        reprise->reprise = true;
        reprise->script.resume();
    });
}

} // namespace Zidedevovozez
