#pragma once

#include "Fondation/Planificateur.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace RozuriruveUI {
class StyledButton;
class Texte;
} // namespace RozuriruveUI
namespace Seance {
class ModeDeSeance;
struct Instantane;
} // namespace Seance

namespace Zidedevovozez {

class EncadreEnCours;
class LigneSonsRizaz;
class Orchestre;
class Preferences;

/// The session tab's face while a session runs: the running card, the sounds that play with the number of thoughts
/// set aside, the session's commands, and, during the first five minutes of work, the warning that ending now will
/// not count.
///
/// It shows a fresh snapshot of the engine, taken at the engine's clock, when it is built, every second while it is
/// shown (from the moment it shows), and at once when the session's record or the active sounds change. The commands
/// are rebuilt only when their arrangement changes. The engine's refusals are dropped: the next snapshot shows the real
/// state.
class SeanceEnCoursVue : public QWidget
{
    Q_OBJECT

public:
    SeanceEnCoursVue(Orchestre& orchestre, Preferences& prefs, ServicesPanneau services, QWidget* parent = nullptr);
    ~SeanceEnCoursVue() override;

    /// Which commands show. `pauseDue`: "Prendre la pause" and "Enchaîner", then "Pensée" and "Terminer" on a second
    /// row. Otherwise one row: the pause toggle ("Pause" or "Reprendre"; none without a session), "Pensée",
    /// "Terminer".
    enum class Disposition
    {
        pauseDue,
        pause,
        reprendre,
        sansBascule,
    };
    /// The arrangement for a snapshot and the session's way of working: the Pomodoro pause is due when the work
    /// phase's time has run out in a Pomodoro session whose planned cycles (if any) are not all done.
    static Disposition disposition(const Seance::Instantane& instantane,
                                   const std::optional<Seance::ModeDeSeance>& mode);
    /// Whether the early-stop warning shows: at work, with less than 300 s of work.
    static bool avertissementVisible(const Seance::Instantane& instantane);

    /// Shows the engine's snapshot now.
    void rafraichir();
    /// "Pause" / "Reprendre": acts on the engine's live state, not on the label shown.
    void basculerPause();

    Disposition dispositionActuelle() const { return disposition_; }
    EncadreEnCours& carte() const { return *carte_; }
    LigneSonsRizaz& sons() const { return *sons_; }
    RozuriruveUI::Texte& pensees() const { return *pensees_; }
    RozuriruveUI::Texte& avertissement() const { return *avertissement_; }
    /// The command buttons shown, row by row, in order.
    const std::vector<std::vector<RozuriruveUI::StyledButton*>>& rangees() const { return rangees_; }
    /// The shown button labelled `titre`; null when none is.
    RozuriruveUI::StyledButton* bouton(const QString& titre) const;

    static constexpr double periode = 1.0;
    static constexpr double seuilAvertissement = 300;

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    void construireCommandes(Disposition disposition);
    RozuriruveUI::StyledButton* boutonPense(bool plein, const char* titre);

    Orchestre& orchestre_;
    Preferences& prefs_;
    ServicesPanneau services_;
    EncadreEnCours* carte_;
    LigneSonsRizaz* sons_;
    RozuriruveUI::Texte* pensees_;
    RozuriruveUI::Texte* avertissement_;
    QWidget* blocAvertissement_;
    QWidget* commandes_ = nullptr;
    std::vector<std::vector<RozuriruveUI::StyledButton*>> rangees_;
    std::optional<Disposition> dispositionConnue_;
    Disposition disposition_ = Disposition::sansBascule;
    Fondation::Tache minuterie_;
};

} // namespace Zidedevovozez
