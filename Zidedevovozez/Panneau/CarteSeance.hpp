#pragma once

#include "Zidedevovozez/Panneau/Carte.hpp"

#include <string>
#include <vector>

namespace RozuriruveUI {
class Texte;
}

namespace Seance {
struct Bilan;
}

namespace Zidedevovozez {

class LignePensee;

/// The card of one recorded session in the today tab, 8 points between its rows:
/// - the intention (15, ink, wrapping) and, on its first line's baseline at the trailing edge and at least 12
///   points away, the start time in the locale's short form (11, soft ink, digits of one width, never cut);
/// - the chips: the focused time ("25 min concentrée"), the lapses when there was at least one ("1 décrochage",
///   "3 décrochages"), "à reprendre" when the session was left unfinished;
/// - the line on what was done, when one was saved (13, ink, wrapping);
/// - the session's thoughts under a rule, one `LignePensee` each, in the order they were noted.
/// It shows what it is given and nothing else of the session.
class CarteSeance : public Carte
{
    Q_OBJECT

public:
    /// One chip of the card: its text, and whether it sits on the day sky's flat colour ("à reprendre") rather
    /// than on ink at 7 %.
    struct Puce
    {
        std::string texte;
        bool surAplat = false;
        friend bool operator==(const Puce&, const Puce&) = default;
    };
    /// The chips of a session, in order.
    static std::vector<Puce> puces(const Seance::Bilan& bilan);

    explicit CarteSeance(const Seance::Bilan& bilan, QWidget* parent = nullptr);

    RozuriruveUI::Texte& intention() const { return *intention_; }
    RozuriruveUI::Texte& heure() const { return *heure_; }
    /// The chips' widgets, in order.
    const std::vector<QWidget*>& pastilles() const { return pastilles_; }
    /// The line on what was done; null when none was saved.
    RozuriruveUI::Texte* ceQueJaiFait() const { return ceQueJaiFait_; }
    /// The rule above the thoughts; null without thoughts.
    QWidget* filet() const { return filet_; }
    const std::vector<LignePensee*>& pensees() const { return pensees_; }

    static constexpr int espacement = 8;
    static constexpr int ecartMinimal = 12;
    static constexpr int espacementPuces = 6;

private:
    RozuriruveUI::Texte* intention_;
    RozuriruveUI::Texte* heure_;
    std::vector<QWidget*> pastilles_;
    RozuriruveUI::Texte* ceQueJaiFait_ = nullptr;
    QWidget* filet_ = nullptr;
    std::vector<LignePensee*> pensees_;
};

} // namespace Zidedevovozez
