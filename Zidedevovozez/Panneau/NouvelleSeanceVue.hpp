#pragma once

#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QWidget>
#include <functional>
#include <string>

namespace RozuriruveUI {
class SegmentedRow;
class StyledButton;
class Texte;
} // namespace RozuriruveUI

namespace Zidedevovozez {

class EncadreNouvelle;
class LigneSonsRizaz;
class Orchestre;
class Preferences;

/// The session tab's face while no session runs and no summary waits: the new-session card where the intention is
/// written, the false-start notice after a start that did not count, the way of working with its description, the
/// sounds that will play with "Changer", and "Commencer".
///
/// "Commencer" (and Return outside the field) gives the field the keyboard while the intention is blank, and
/// starts otherwise; Return in the field starts. A start hands the trimmed intention to the coordinator once and
/// empties the field; an intention that trims to nothing is never sent. A start the coordinator refuses keeps the
/// text in the field, and its message is shown as an error notice. The intention lives as long as the face: a new
/// face starts empty. Shown with `prendreLeClavier`, the face gives the field the keyboard, unless the false-start
/// notice shows.
class NouvelleSeanceVue : public QWidget
{
    Q_OBJECT

public:
    NouvelleSeanceVue(bool prendreLeClavier, std::function<void()> changerSons, Orchestre& orchestre,
                      Preferences& prefs, ServicesPanneau services, QWidget* parent = nullptr);

    /// Whether an intention counts as blank for the button's look and hint: nothing left once the spaces and tabs
    /// at both ends are removed (line breaks are kept by this test).
    static bool intentionEstVide(const QString& intention);
    /// The line under the way of working: "4 × 25 min, pauses de 5 min", "Une seule séance de 45 min", "Tu
    /// t'arrêtes quand tu veux".
    static std::string descriptionFacon(const Preferences& prefs);
    /// The false-start notice for the number of thoughts the false start kept.
    static std::string texteFauxDepart(int pensees);

    /// The start action: trims the intention, sends a non-empty one to the coordinator, empties the field when a
    /// session began.
    void commencer();
    /// What "Commencer" and Return outside the field do.
    void appuyerCommencer();

    EncadreNouvelle& encadre() const { return *encadre_; }
    RozuriruveUI::Texte& avisFauxDepart() const { return *avis_; }
    RozuriruveUI::SegmentedRow& facon() const { return *facon_; }
    RozuriruveUI::Texte& description() const { return *description_; }
    LigneSonsRizaz& sons() const { return *sons_; }
    RozuriruveUI::StyledButton& boutonChanger() const { return *changer_; }
    RozuriruveUI::StyledButton& boutonCommencer() const { return *commencer_; }
    /// The detail of "Commencer"'s hint now.
    const QString& detailCommencer() const { return detailCommencer_; }
    QString intention() const;

    static constexpr int espacement = 16;
    static constexpr double opaciteVide = 0.5;

protected:
    void showEvent(QShowEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    void suivreIntention();
    void montrerFauxDepart();
    void montrerFacon();
    void montrerSons();

    bool prendreLeClavier_;
    std::function<void()> changerSons_;
    Orchestre& orchestre_;
    Preferences& prefs_;
    ServicesPanneau services_;
    EncadreNouvelle* encadre_;
    RozuriruveUI::Texte* avis_;
    QWidget* blocAvis_;
    RozuriruveUI::SegmentedRow* facon_;
    RozuriruveUI::Texte* description_;
    LigneSonsRizaz* sons_;
    RozuriruveUI::StyledButton* changer_;
    RozuriruveUI::StyledButton* commencer_;
    QString detailCommencer_;
    QObject* bulleCommencer_ = nullptr;
    bool vide_ = true;
    bool apparue_ = false;
};

} // namespace Zidedevovozez
