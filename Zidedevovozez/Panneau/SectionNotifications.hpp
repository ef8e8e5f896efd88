#pragma once

#include "Fondation/Vie.hpp"
#include "Zidedevovozez/Panneau/SectionReglages.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/Panneau/ServicesReglages.hpp"

#include <optional>
#include <string>
#include <vector>

namespace RozuriruveUI {
class CommitField;
class StyledButton;
} // namespace RozuriruveUI

namespace Zidedevovozez {

class BasculeReglage;
class Preferences;

/// The settings' section "Notifications": whether the desktop's do-not-disturb is switched on for each session,
/// by the two scripts of the user's shortcuts folder named here. The switch; an explanation; the two names,
/// written to the settings at each keystroke; "Ouvrir Raccourcis", which opens the folder in the file manager
/// (seeding it with the shipped scripts when empty); "Vérifier les noms", which lists the folder in the
/// background; and, once a check has answered, whether both names are there. The message follows the names as
/// they are edited, against the last list found; a check that answers after the section is gone is dropped. While
/// the switch is on, the section checks by itself each time it shows: a script that cannot be found is said where the
/// user looks, without a press.
class SectionNotifications : public SectionReglages
{
    Q_OBJECT

public:
    SectionNotifications(Preferences& prefs, const ServicesPanneau& services, const ServicesReglages& reglages,
                         QWidget* parent = nullptr);

    BasculeReglage& couperNotifications() const { return *couper_; }
    RozuriruveUI::CommitField& champDebut() const { return *debut_; }
    RozuriruveUI::CommitField& champFin() const { return *fin_; }
    RozuriruveUI::StyledButton& boutonOuvrir() const { return *ouvrir_; }
    RozuriruveUI::StyledButton& boutonVerifier() const { return *verifier_; }
    /// The check's message; hidden until a check has answered.
    RozuriruveUI::Texte& message() const { return *message_; }
    /// The names the last check found; absent until one has answered.
    const std::optional<std::vector<std::string>>& raccourcisTrouves() const { return raccourcisTrouves_; }

    /// Opens the shortcuts folder in the file manager.
    void ouvrirRaccourcis();
    /// Lists the shortcuts folder in the background; the last check to answer sets the message.
    void verifierRaccourcis();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void actualiserMessage();

    Preferences& prefs_;
    ServicesReglages reglages_;
    BasculeReglage* couper_;
    RozuriruveUI::CommitField* debut_;
    RozuriruveUI::CommitField* fin_;
    RozuriruveUI::StyledButton* ouvrir_;
    RozuriruveUI::StyledButton* verifier_;
    RozuriruveUI::Texte* message_;
    std::optional<std::vector<std::string>> raccourcisTrouves_;
    /// Last: a check that answers after the section is gone finds it ended.
    Fondation::Vie vie_;
};

} // namespace Zidedevovozez
