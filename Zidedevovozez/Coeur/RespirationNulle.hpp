#pragma once

#include "Zidedevovozez/Coeur/Respiration.hpp"

namespace Zidedevovozez {

/// The breathing card of an application without windows: never shown, so never shown for any application.
class RespirationNulle final : public Respiration
{
public:
    void montrer(const Signaux::FicheApp&, const std::string&) override {}
    void fermer() override {}
    const std::optional<Signaux::FicheApp>& app() const override { return aucune_; }

private:
    std::optional<Signaux::FicheApp> aucune_;
};

} // namespace Zidedevovozez
