#include "Seance/FluxEvenements.hpp"

#include <chrono>
#include <utility>

namespace Seance {

namespace {

// About 31 years: far below the steady clock's range, far above any wait anyone means.
constexpr double delaiSansFin = 1e9;

} // namespace

FluxEvenements::FluxEvenements(std::function<void()> aLaFin)
    : tampon_(std::make_shared<Tampon>()), aLaFin_(std::move(aLaFin))
{}

FluxEvenements& FluxEvenements::operator=(FluxEvenements&& autre) noexcept
{
    if (this != &autre) {
        terminer();
        tampon_ = std::move(autre.tampon_);
        aLaFin_ = std::move(autre.aLaFin_);
    }
    return *this;
}

FluxEvenements::~FluxEvenements()
{
    terminer();
}

std::optional<Evenement> FluxEvenements::lire()
{
    if (!tampon_) return std::nullopt;
    std::lock_guard verrou(tampon_->verrou);
    if (tampon_->evenements.empty()) return std::nullopt;
    Evenement e = std::move(tampon_->evenements.front());
    tampon_->evenements.pop_front();
    return e;
}

std::optional<Evenement> FluxEvenements::attendre(double delaiMaximal)
{
    if (!tampon_) return std::nullopt;
    std::unique_lock verrou(tampon_->verrou);
    auto pret = [&] { return !tampon_->evenements.empty() || tampon_->termine; };
    // A NaN waits not at all. A delay past what the steady clock can add to now (an infinite one included)
    // would overflow its conversion and return at once: such a wait has no end but an event or the stream's.
    if (delaiMaximal > delaiSansFin)
        tampon_->arrivee.wait(verrou, pret);
    else if (delaiMaximal > 0)
        tampon_->arrivee.wait_for(verrou, std::chrono::duration<double>(delaiMaximal), pret);
    if (tampon_->evenements.empty()) return std::nullopt;
    Evenement e = std::move(tampon_->evenements.front());
    tampon_->evenements.pop_front();
    return e;
}

std::size_t FluxEvenements::enAttente() const
{
    if (!tampon_) return 0;
    std::lock_guard verrou(tampon_->verrou);
    return tampon_->evenements.size();
}

void FluxEvenements::terminer()
{
    if (!tampon_) return;
    {
        std::lock_guard verrou(tampon_->verrou);
        if (tampon_->termine) return;
        tampon_->termine = true;
    }
    tampon_->arrivee.notify_all();
    if (auto fin = std::exchange(aLaFin_, nullptr)) fin();
}

bool FluxEvenements::estTermine() const
{
    if (!tampon_) return true;
    std::lock_guard verrou(tampon_->verrou);
    return tampon_->termine;
}

std::function<void(const Evenement&)> FluxEvenements::recepteur() const
{
    return [tampon = tampon_](const Evenement& e) {
        {
            std::lock_guard verrou(tampon->verrou);
            // Until the main thread removes the subscriber, events of an ended stream are dropped.
            if (tampon->termine) return;
            tampon->evenements.push_back(e);
        }
        tampon->arrivee.notify_all();
    };
}

} // namespace Seance
