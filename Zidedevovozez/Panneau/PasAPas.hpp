#pragma once

#include "RozuriruveUI/Environnement.hpp"
#include "Zidedevovozez/Coeur/BornesEntieres.hpp"
#include "Zidedevovozez/Coeur/Preference.hpp"

#include <QWidget>
#include <cstdint>
#include <string>

namespace RozuriruveUI {
class StyledButton;
class Texte;
} // namespace RozuriruveUI

namespace Zidedevovozez {

/// A whole-number setting changed by steps: its label with the value ("Travail : 25 min") at the leading edge,
/// and at the trailing edge "−" and "+", which write the setting at once, one write per press. The value cannot
/// be typed. A stored value outside the range, or off the steps, is shown as it is until a press brings it back
/// within the range; it is never rounded to a step.
class PasAPas : public QWidget
{
    Q_OBJECT

public:
    using Bornes = BornesEntieres;

    /// `cle`: the label's key, "%lld" standing for the value. `reglage` must outlive the widget.
    PasAPas(std::string cle, Preference<std::int64_t>& reglage, Bornes bornes,
            RozuriruveUI::Environnement environnement, QWidget* parent = nullptr);

    /// The value after one press: `valeur` plus (`sens` > 0) or minus the step, kept within the bounds, without
    /// overflow whatever `valeur` is.
    static std::int64_t valeurApres(std::int64_t valeur, int sens, Bornes bornes);

    RozuriruveUI::Texte& libelle() const { return *libelle_; }
    RozuriruveUI::StyledButton& moins() const { return *moins_; }
    RozuriruveUI::StyledButton& plus() const { return *plus_; }

    static constexpr double hauteurBoutons = 30;

private:
    void presser(int sens);
    void actualiser();

    std::string cle_;
    Preference<std::int64_t>& reglage_;
    Bornes bornes_;
    RozuriruveUI::Texte* libelle_;
    RozuriruveUI::StyledButton* moins_;
    RozuriruveUI::StyledButton* plus_;
};

} // namespace Zidedevovozez
