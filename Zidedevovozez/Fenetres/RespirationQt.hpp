#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/Vie.hpp"
#include "Plateforme/FenetresApplications.hpp"
#include "Zidedevovozez/Coeur/Respiration.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Zidedevovozez {

class CarteRespiration;
class PanneauFlottant;

/// The breathing card's owner: it shows the card near the top of the screen when a distracting application
/// comes to the front during work, and answers its two buttons. "Je reviens à ma tâche" iconifies every window
/// of that application and makes the main mascot ripple; the other allows the application for 600 s, during
/// which it gets no card. The card never takes the keyboard nor activates the application. Main thread only.
class RespirationQt final : public Respiration
{
public:
    /// `mascotte` is the main one (the wing's or the window's), which ripples when the user goes back to work;
    /// `fenetres` hides the distracting application (none: nothing is hidden).
    RespirationQt(const Bureau& bureau, Mascotte& mascotte, std::shared_ptr<Plateforme::FenetresApplications> fenetres);
    ~RespirationQt() override;

    /// Shows a new card for `app` (replacing any card shown), unless the application is allowed until later.
    void montrer(const Signaux::FicheApp& app, const std::string& intention) override;
    /// Closes the card at once and forgets the application, without allowing it.
    void fermer() override;
    const std::optional<Signaux::FicheApp>& app() const override { return app_; }

    /// Iconifies the application's windows, ripples the main mascot, closes the card.
    void revenir();
    /// Allows the application for 600 s from now, closes the card.
    void continuer();

    /// Until when each application (by identifier) may come to the front without a card.
    const std::map<std::string, Fondation::Instant>& autorisees() const { return autorisees_; }
    PanneauFlottant* panneau() const { return panneau_.get(); }
    CarteRespiration* carte() const;

    /// The card's frame for a card of `taille`: centred on the visible frame `visible`, its top 60 points under
    /// that frame's top; without a screen, where it stood (`actuel`), resized.
    static Fondation::Rectangle cadre(Fondation::Taille taille, const std::optional<Fondation::Rectangle>& visible,
                                      const Fondation::Rectangle& actuel);

    static constexpr double dureeAutorisation = 600;
    static constexpr double ecartHaut = 60;
    static constexpr double amplitudeOndulation = 140;

private:
    void retirerCarte();

    Bureau bureau_;
    Mascotte& mascotte_;
    std::shared_ptr<Plateforme::FenetresApplications> fenetres_;
    std::unique_ptr<PanneauFlottant> panneau_;
    QPointer<CarteRespiration> carte_;
    std::map<std::string, Fondation::Instant> autorisees_;
    std::optional<Signaux::FicheApp> app_;
    Fondation::Vie vie_;
};

} // namespace Zidedevovozez
