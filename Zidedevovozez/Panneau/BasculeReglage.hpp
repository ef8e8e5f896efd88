#pragma once

#include "RozuriruveUI/Environnement.hpp"
#include "Zidedevovozez/Coeur/Preference.hpp"

#include <QWidget>
#include <functional>
#include <string_view>

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

class InterrupteurDoux;

/// A yes-or-no setting: the panel's switch, then 12 points further its caption (13, ink, wrapping), which also
/// names the switch. A click on the switch or on the caption writes the opposite value at once and then runs
/// `apres` with it (the components that must react at once); the switch follows the setting wherever it changes.
class BasculeReglage : public QWidget
{
    Q_OBJECT

public:
    /// `reglage` must outlive the widget.
    BasculeReglage(std::string_view cle, Preference<bool>& reglage, RozuriruveUI::Environnement environnement,
                   std::function<void(bool)> apres = {}, QWidget* parent = nullptr);

    InterrupteurDoux& interrupteur() const { return *interrupteur_; }
    RozuriruveUI::Texte& libelle() const { return *libelle_; }

    static constexpr int espacement = 12;

protected:
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;

private:
    void basculer(bool valeur);

    Preference<bool>& reglage_;
    std::function<void(bool)> apres_;
    InterrupteurDoux* interrupteur_;
    RozuriruveUI::Texte* libelle_;
};

} // namespace Zidedevovozez
