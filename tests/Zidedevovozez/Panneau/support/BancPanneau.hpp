#pragma once

#include "Plateforme/Apparence.hpp"
#include "Plateforme/EcransFixes.hpp"
#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "RozuriruveUI/Environnement.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "commun/TempsManuel.hpp"

#include <gtest/gtest.h>

class QWidget;

/// What the panel's tests share: the kit's fonts and the application's palette installed, French dates, and a
/// coordinator on the test's time (`Essai::BancOrchestre`: the journal and the settings in folders of their own,
/// journal days in UTC, recorders for the companion and the breathing card, an offline mixer, a front-application
/// source), with one manual time for the scheduler, the adjustable clock and the frame clock, an appearance,
/// fixed screens, a still pointer and a hint panel of their own (the desktop of the cards' living mascot), and the
/// notebook, the quit and the errors noted.
namespace Essai {

class BancPanneau : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    BancPanneau();
    ~BancPanneau() override;

    /// The kit's collaborators on the test's clocks and appearance.
    RozuriruveUI::Environnement environnement() { return {temps.planificateur, images, apparence}; }
    /// The panel's services on this desktop and this hint panel; the notebook, the quit and the errors noted.
    Zidedevovozez::ServicesPanneau services();
    /// Moves the scheduler, the adjustable clock and the frame clock forward together, in steps shorter than a
    /// frame, then runs the turns posted meanwhile.
    void avancer(double secondes);

    /// Lets the widgets settle without moving time: the events posted in chain (a child's layout, then its
    /// parent's), the deferred deletions, and the scheduler's turns.
    void poser();

    /// The desktop of the mascot's views: these clocks, screens, appearance and pointer; a mascot's frame clock,
    /// whatever rate it asks for, relays the frames of `images`.
    Zidedevovozez::Bureau bureau();

    Zidedevovozez::Orchestre& orchestre() { return banc.o(); }
    Seance::MoteurDeSeance& moteur() { return banc.o().seance(); }

    BancOrchestre banc;
    TempsManuel& temps = banc.temps;
    Zidedevovozez::Preferences& prefs = banc.prefs;
    Plateforme::HorlogeImagesManuelle images{60};
    Plateforme::Apparence apparence;
    Plateforme::EcransFixes ecrans;
    RozuriruveUI::HintPanel bulles;
    PointeurFixe pointeur;
    Zidedevovozez::Bureau bureau_ = bureau();
    int carnetsOuverts = 0;
    int demandesDeQuitter = 0;
    /// The errors the views showed themselves.
    std::vector<std::string> erreursSignalees;
};

/// Types `texte` into `widget`, one key press per character, accented letters included.
void taper(QWidget& widget, const QString& texte);

/// Shows `widget` as a window of `largeur` at its height for that width, and lets it lay out and paint.
void montrer(QWidget& widget, int largeur);

} // namespace Essai
