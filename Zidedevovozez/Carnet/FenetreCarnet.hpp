#pragma once

#include "Zidedevovozez/Carnet/VueCarnet.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"

#include <QPointer>
#include <memory>

namespace RozuriruveUI {
class HintPanel;
}

namespace Zidedevovozez {

class ChampCarnet;
class PanneauFlottant;

/// The notebook's window: a floating panel that takes the keyboard, at the floating level, on every workspace,
/// clear around its capsule (cut to it without a compositor, so that no black corners show). Made at the first
/// opening and kept; its field is made afresh at each opening. Main thread only.
class FenetreCarnet final : public VueCarnet
{
public:
    FenetreCarnet(const Bureau& bureau, RozuriruveUI::HintPanel& bulles);
    ~FenetreCarnet() override;

    void ouvrir(Valider valider, std::function<void()> annuler) override;
    void cacher() override;
    bool visible() const override;
    void reprendreClavier() override;

    PanneauFlottant* panneau() const { return panneau_.get(); }
    ChampCarnet* champ() const;

private:
    Bureau bureau_;
    RozuriruveUI::HintPanel& bulles_;
    std::unique_ptr<PanneauFlottant> panneau_;
    QPointer<ChampCarnet> champ_;
    std::function<void()> annuler_;
};

} // namespace Zidedevovozez
