#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"

#include <functional>
#include <utility>

namespace Sons {

/// How an audio output's own threads hand an answer back to the output, on the main thread: posted through the
/// scheduler, the answer reaches `recevoir` only while the scheduler and the output (its `Vie`) both live. Copies
/// may be used from any thread.
template <class Reponse> class RenvoiAuFilPrincipal
{
public:
    RenvoiAuFilPrincipal() = default;
    /// `recevoir` runs on the main thread, while `vie` lives; `planificateur` carries the answer there.
    RenvoiAuFilPrincipal(Fondation::Planificateur& planificateur, const Fondation::Vie& vie,
                         std::function<void(const Reponse&)> recevoir)
        : planificateur_(&planificateur), temoinPlanificateur_(planificateur.temoin()), temoin_(vie.temoin()),
          recevoir_(std::move(recevoir))
    {}

    void operator()(Reponse reponse) const
    {
        temoinPlanificateur_.pendant([&] {
            planificateur_->prochainTour([temoin = temoin_, recevoir = recevoir_, reponse = std::move(reponse)] {
                temoin.pendant([&] { recevoir(reponse); });
            });
        });
    }

private:
    Fondation::Planificateur* planificateur_ = nullptr;
    Fondation::Vie::Temoin temoinPlanificateur_;
    Fondation::Vie::Temoin temoin_;
    std::function<void(const Reponse&)> recevoir_;
};

} // namespace Sons
