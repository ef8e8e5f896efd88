#pragma once

#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QWidget>
#include <vector>

namespace RozuriruveUI {
class StyledButton;
class Texte;
} // namespace RozuriruveUI
namespace Seance {
struct Bilan;
}

namespace Zidedevovozez {

class ChampLignes;
class EncadreBilan;
class Orchestre;

/// The session tab's face while the coordinator holds a summary: the summary card, the thoughts set aside during
/// the session (the first five, then how many more wait in Aujourd'hui), the question "Qu'as-tu fait ?" with a
/// field for one line, "Enregistrer" (also Return in the field) and "Passer". Both close the summary through the
/// coordinator: "Enregistrer" with the line as typed (the coordinator trims it and keeps only what is left),
/// "Passer" with nothing. The answer lives as long as the face.
class FinDeSeanceVue : public QWidget
{
    Q_OBJECT

public:
    FinDeSeanceVue(const Seance::Bilan& bilan, Orchestre& orchestre, ServicesPanneau services,
                   QWidget* parent = nullptr);

    /// Thought rows shown for `nombre` thoughts: at most five.
    static int lignesDePensees(int nombre);

    void enregistrer();
    void passer();

    EncadreBilan& carte() const { return *carte_; }
    /// The thoughts card; null without thoughts.
    QWidget* cartePensees() const { return cartePensees_; }
    /// The texts of the thought rows shown, in order.
    const std::vector<RozuriruveUI::Texte*>& lignes() const { return lignes_; }
    /// The remainder line; null with five thoughts or fewer.
    RozuriruveUI::Texte* reste() const { return reste_; }
    ChampLignes& reponse() const { return *reponse_; }
    RozuriruveUI::StyledButton& boutonEnregistrer() const { return *enregistrer_; }
    RozuriruveUI::StyledButton& boutonPasser() const { return *passer_; }

    static constexpr int penseesMontrees = 5;

private:
    Orchestre& orchestre_;
    ServicesPanneau services_;
    EncadreBilan* carte_;
    QWidget* cartePensees_ = nullptr;
    std::vector<RozuriruveUI::Texte*> lignes_;
    RozuriruveUI::Texte* reste_ = nullptr;
    ChampLignes* reponse_;
    RozuriruveUI::StyledButton* enregistrer_;
    RozuriruveUI::StyledButton* passer_;
};

} // namespace Zidedevovozez
