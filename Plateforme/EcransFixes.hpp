#pragma once

#include "Plateforme/Ecrans.hpp"

namespace Plateforme {

/// Screens given by hand (tests, pictures): the list as set, primary first.
class EcransFixes final : public Ecrans
{
public:
    EcransFixes() = default;
    explicit EcransFixes(std::vector<Ecran> ecrans) : ecrans_(std::move(ecrans)) {}

    std::vector<Ecran> liste() const override { return ecrans_; }
    void changer(std::vector<Ecran> ecrans)
    {
        ecrans_ = std::move(ecrans);
        changement.emettre();
    }

private:
    std::vector<Ecran> ecrans_;
};

} // namespace Plateforme
