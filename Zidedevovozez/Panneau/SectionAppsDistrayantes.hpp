#pragma once

#include "Zidedevovozez/Panneau/AppsDistrayantes.hpp"
#include "Zidedevovozez/Panneau/SectionReglages.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/Panneau/ServicesReglages.hpp"

#include <vector>

class QMenu;

namespace RozuriruveUI {
class StyledButton;
}

namespace Zidedevovozez {

class BasculeReglage;
class Orchestre;
class Preferences;

/// The settings' section "Apps qui te détournent": the applications that count as a distraction when they come
/// to the front during work. An explanation; one row per listed application (its name, and a button that
/// removes it); the menu "Ajouter une app ouverte", which offers the applications running now; and the switch
/// of the breathing card. Every change of the list reaches the distraction observer before the action returns,
/// during a session too. On a GNOME Wayland session, while the shipped extension does not answer, a note says
/// that Wayland windows go unseen and how to enable it: asked again each time the section shows, each time the
/// shell restarts, and when the extension speaks up while the note is shown. On a KDE Plasma Wayland session, a
/// note says so while KWin is missing or refuses the script that lets the application see Wayland windows.
class SectionAppsDistrayantes : public SectionReglages
{
    Q_OBJECT

public:
    SectionAppsDistrayantes(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services,
                            const ServicesReglages& reglages, QWidget* parent = nullptr);

    /// A listed application's row: its name, its remove button.
    struct Rangee
    {
        std::string identifiant;
        RozuriruveUI::Texte* nom;
        RozuriruveUI::StyledButton* retirer;
    };
    const std::vector<Rangee>& rangees() const { return rangees_; }
    RozuriruveUI::StyledButton& boutonAjouter() const { return *ajouter_; }
    /// The menu of running applications; its entries are made afresh each time it opens.
    QMenu& menu() const { return *menu_; }
    /// Fills the menu with the applications running now, as opening it does.
    void remplirMenu();
    BasculeReglage& demanderSiSur() const { return *demanderSiSur_; }
    /// The note on the GNOME Shell extension; hidden when there is nothing to say.
    RozuriruveUI::Texte& noteExtension() const { return *noteExtension_; }
    /// The note on KWin's script; hidden when there is nothing to say.
    RozuriruveUI::Texte& noteKWin() const { return *noteKWin_; }

    /// The name a listed identifier is shown under.
    std::string nomDeLApp(const std::string& identifiant) const;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void construireRangees();
    void verifierExtension();

    Orchestre& orchestre_;
    Preferences& prefs_;
    ServicesPanneau services_;
    ServicesReglages reglages_;
    QWidget* listees_;
    RozuriruveUI::Texte* noteExtension_;
    RozuriruveUI::Texte* noteKWin_;
    std::vector<Rangee> rangees_;
    RozuriruveUI::StyledButton* ajouter_;
    QMenu* menu_;
    BasculeReglage* demanderSiSur_;
    Fondation::Connexion suiviExtension_;
};

} // namespace Zidedevovozez
