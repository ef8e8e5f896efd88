#pragma once

#include "Plateforme/Apparence.hpp"
#include "Plateforme/EcransFixes.hpp"
#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "RozuriruveUI/Environnement.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/TempsManuel.hpp"
#include "commun/VariableTemporaire.hpp"

#include <gtest/gtest.h>

class QWidget;

/// What the panel's tests share: the kit's fonts and the application's palette installed, French dates, journal
/// days in UTC, one manual time for the scheduler, the adjustable clock and the frame clock, an appearance, fixed
/// screens and a hint panel of their own, and the settings in a folder of their own.
namespace Essai {

class BancPanneau : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    BancPanneau();
    ~BancPanneau() override;

    /// The kit's collaborators on the test's clocks and appearance.
    RozuriruveUI::Environnement environnement() { return {temps.planificateur, images, apparence}; }
    /// The panel's services on these clocks and this hint panel; the notebook and the quit counted.
    Zidedevovozez::ServicesPanneau services()
    {
        return {environnement(), bulles, [this] { ++carnetsOuverts; }, [this] { ++demandesDeQuitter; }};
    }
    /// Moves the scheduler, the adjustable clock and the frame clock forward together, one frame at a time.
    void avancer(double secondes);

    VariableTemporaire fuseau{"TZ", "UTC"};
    TempsManuel temps;
    Plateforme::HorlogeImagesManuelle images{60};
    Plateforme::Apparence apparence;
    Plateforme::EcransFixes ecrans;
    RozuriruveUI::HintPanel bulles;
    DossierTemporaire dossierReglages;
    Zidedevovozez::Preferences prefs;
    int carnetsOuverts = 0;
    int demandesDeQuitter = 0;
};

/// Shows `widget` as a window of `largeur` at its height for that width, and lets it lay out and paint.
void montrer(QWidget& widget, int largeur);

} // namespace Essai
