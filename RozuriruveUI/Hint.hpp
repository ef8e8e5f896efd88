#pragma once

#include "Fondation/Planificateur.hpp"
#include "RozuriruveUI/ScreenAnchor.hpp"

#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace RozuriruveUI {

class HintPanel;

/// The vertical edge a hint prefers: `top` above its control (what the application's views ask), `bottom` below.
enum class Edge
{
    top,
    bottom
};

/// What a hover hint shows.
struct Hint
{
    QString title;
    QString detail;
    std::optional<QString> shortcut;
    /// Kept with the hint; the bubble and its placement do not depend on it.
    Qt::Alignment alignment = Qt::AlignHCenter;
    Edge edge = Edge::top;
};

/// A hint attached to a control: when the pointer has rested on it for 0.35 s, a `HintBubble` shows in the shared
/// panel next to it; leaving it or hiding it hides that bubble (and only that one). Every entry starts its own
/// delay, which shows the bubble if the pointer is still on the control when it ends. Owned by the control.
class HintModifier : public QObject
{
public:
    HintModifier(QWidget& cible, Hint hint, HintPanel& panneau, Fondation::Planificateur& planificateur);
    ~HintModifier() override;

    const Hint& hint() const { return hint_; }
    /// Its identity is the owner of the bubbles shown for the control.
    const ScreenAnchor& anchor() const { return anchor_; }
    bool hovering() const { return hovering_; }

    static constexpr double delai = 0.35;
    static constexpr double largeurBulle = 240;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void survol(bool dessus);
    void presenter();

    Hint hint_;
    HintPanel& panneau_;
    Fondation::Planificateur& planificateur_;
    ScreenAnchor anchor_;
    bool hovering_ = false;
};

/// Attaches `hint` to `cible`, on the shared panel and the application's scheduler.
HintModifier* hint(QWidget& cible, Hint hint);
/// The same on a given panel and scheduler.
HintModifier* hint(QWidget& cible, Hint hint, HintPanel& panneau, Fondation::Planificateur& planificateur);

/// The application's scheduler for the kit's delays (Qt's event loop), created on first use.
Fondation::Planificateur& planificateurDuKit();

} // namespace RozuriruveUI
