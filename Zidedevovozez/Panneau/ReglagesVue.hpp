#pragma once

#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/Panneau/ServicesReglages.hpp"

#include <QWidget>
#include <string>

namespace RozuriruveUI {
class SegmentedRow;
class StyledButton;
class Texte;
} // namespace RozuriruveUI

namespace Zidedevovozez {

class BasculeReglage;
class Orchestre;
class PasAPas;
class PastilleTexte;
class Preferences;
class SectionAppsDistrayantes;
class SectionNotifications;
class SectionReglages;
class TitreEncadre;

/// The settings tab: every setting of the preferences, each written at once by its control (there is nothing
/// to apply or cancel). Top to bottom, 14 points apart:
/// - the header card on the settings' sky: the short pause in a chip and the Pomodoro cycles as the title,
///   whatever way of working is chosen, following every change;
/// - "Pomodoro": five steppers (work, short pause, long pause, cycles, single session);
/// - "Apps qui te détournent" and "Notifications" (their own sections);
/// - "La mascotte": where it lives, what the screen allows, and whether it stays between sessions;
/// - "Carnet": the notebook's hot key;
/// - "Mises à jour": the version and the request for a check.
/// A session that runs keeps the durations it began with: the coordinator reads them at the next start. The
/// companion is refreshed by the controls that move it (the placement, the keep-on-screen switch), once per
/// change and never when the tab is first shown.
class ReglagesVue : public QWidget
{
    Q_OBJECT

public:
    /// Everything given must outlive the view.
    ReglagesVue(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services,
                const ServicesReglages& reglages, QWidget* parent = nullptr);

    PastilleTexte& pastille() const { return *pastille_; }
    TitreEncadre& titre() const { return *titre_; }
    /// Work, short pause, long pause, cycles, single session.
    const std::vector<PasAPas*>& pasAPas() const { return pasAPas_; }
    SectionAppsDistrayantes& apps() const { return *apps_; }
    SectionNotifications& notifications() const { return *notifications_; }
    RozuriruveUI::SegmentedRow& emplacement() const { return *emplacement_; }
    RozuriruveUI::Texte& texteEncoche() const { return *texteEncoche_; }
    BasculeReglage& mascotteToujours() const { return *mascotteToujours_; }
    RozuriruveUI::Texte& texteCarnet() const { return *texteCarnet_; }
    /// The note on how the hot key works on this desktop; hidden when there is nothing to say.
    RozuriruveUI::Texte& noteCarnet() const { return *noteCarnet_; }
    RozuriruveUI::Texte& texteVersion() const { return *texteVersion_; }
    RozuriruveUI::StyledButton& boutonMisesAJour() const { return *misesAJour_; }

    /// The version as the tab shows it: "-" when unknown.
    static std::string versionAffichee(const std::string& version);

    static constexpr int espacement = 14;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    QWidget* construireEntete();
    SectionReglages* construirePomodoro();
    SectionReglages* construireMascotte();
    SectionReglages* construireCarnet();
    SectionReglages* construireMisesAJour();
    void actualiserEntete();
    void actualiserEncoche();

    Orchestre& orchestre_;
    Preferences& prefs_;
    ServicesPanneau services_;
    ServicesReglages reglages_;
    PastilleTexte* pastille_ = nullptr;
    TitreEncadre* titre_ = nullptr;
    std::vector<PasAPas*> pasAPas_;
    SectionAppsDistrayantes* apps_ = nullptr;
    SectionNotifications* notifications_ = nullptr;
    RozuriruveUI::SegmentedRow* emplacement_ = nullptr;
    RozuriruveUI::Texte* texteEncoche_ = nullptr;
    BasculeReglage* mascotteToujours_ = nullptr;
    RozuriruveUI::Texte* texteCarnet_ = nullptr;
    RozuriruveUI::Texte* noteCarnet_ = nullptr;
    RozuriruveUI::Texte* texteVersion_ = nullptr;
    RozuriruveUI::StyledButton* misesAJour_ = nullptr;
};

} // namespace Zidedevovozez
