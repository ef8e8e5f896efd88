#include "Signaux/FluxEvenements.hpp"

#include <deque>

namespace Signaux {

struct FluxEvenements::Emetteur::Canal
{
    std::deque<Evenement> tampon;
    bool termine = false;
    std::function<void()> reveil;
    std::function<void()> surTerminaison;

    void finir()
    {
        if (termine) return;
        termine = true;
        // Taken out before the calls: either may end up destroying this stream's last handle.
        auto fin = std::exchange(surTerminaison, nullptr);
        auto r = reveil;
        if (fin) fin();
        if (r) r();
    }
};

void FluxEvenements::Emetteur::envoyer(const Evenement& evenement) const
{
    if (!canal_ || canal_->termine) return;
    auto canal = canal_; // the wake-up may drop this sending end
    canal->tampon.push_back(evenement);
    if (auto reveil = canal->reveil) reveil();
}

void FluxEvenements::Emetteur::terminer() const
{
    if (!canal_) return;
    auto canal = canal_; // the clean-up may drop this sending end
    canal->finir();
}

std::pair<FluxEvenements, FluxEvenements::Emetteur> FluxEvenements::creer(std::function<void()> surTerminaison)
{
    auto canal = std::make_shared<Emetteur::Canal>();
    canal->surTerminaison = std::move(surTerminaison);
    return {FluxEvenements(canal), Emetteur(canal)};
}

FluxEvenements& FluxEvenements::operator=(FluxEvenements&& autre) noexcept
{
    if (this != &autre) {
        annuler();
        canal_ = std::move(autre.canal_);
    }
    return *this;
}

FluxEvenements::~FluxEvenements()
{
    annuler();
}

std::optional<Evenement> FluxEvenements::suivant()
{
    if (!canal_ || canal_->tampon.empty()) return std::nullopt;
    Evenement evenement = std::move(canal_->tampon.front());
    canal_->tampon.pop_front();
    return evenement;
}

bool FluxEvenements::estTermine() const
{
    return !canal_ || (canal_->termine && canal_->tampon.empty());
}

void FluxEvenements::quandArrivee(std::function<void()> reveil)
{
    if (canal_) canal_->reveil = std::move(reveil);
}

void FluxEvenements::annuler()
{
    if (!canal_) return;
    auto canal = canal_; // keeps the channel alive through the callbacks
    canal->tampon.clear();
    canal->reveil = nullptr; // the subscriber is the one leaving: no need to wake it
    canal->finir();
}

} // namespace Signaux
