#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"
#include "RozuriruveUI/Animated.hpp"
#include "Zidedevovozez/Coeur/Compagnon.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <QList>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace Zidedevovozez {

class AileEncoche;
class Genie;
class PanneauFlottant;
class PanneauSeanceQt;
class VueMascotte;

/// Where the mascot lives outside the panels. In notch mode, a black wing that slides out of the notch's right
/// edge, holds the mascot and opens the session panel when clicked; it goes back in while the pointer is in the
/// bar anywhere but over the wing, and when the application quits; its movements swing the mascot's soft body.
/// Otherwise (window mode, the default on a desktop without a notch) a small floating window of the mascot
/// alone, moved by dragging it, which remembers its place in the settings under "compagnon"; a click on it (a
/// press and release that moved less than the desktop's drag distance) tells `quandClique`, so that a desktop
/// without a tray still has a way back to the main panel. Either panel's context menu holds the commands given
/// by `definirCommandes`.
///
/// The panel is rebuilt whenever the mode it was built for no longer holds. Every continuation runs once,
/// later, on the main thread. Main thread only.
class CompagnonQt final : public Compagnon, private QObject
{
public:
    /// The companion of `mascotte` (the coordinator's); `panneauSeance` is the panel the wing opens, `genie`
    /// pours into the notch and aims at the companion window in window mode (this sets its `cadreCompagnon`).
    CompagnonQt(const Bureau& bureau, Preferences& preferences, Mascotte& mascotte, PanneauSeanceQt& panneauSeance,
                Genie& genie);
    ~CompagnonQt() override;

    // -- The companion -----------------------------------------------------------------------------------------

    /// Shows the companion in the current mode (building its panel when it has none for that mode); a new wing
    /// slides out at the next turn.
    void montrer() override;
    /// Window mode only: hides the window `apres` seconds from now, unless `montrer` comes first.
    void cacher(double apres) override;
    /// After a change of placement: drops the panel, closes the session panel, and shows the companion again when
    /// it was shown or when notch mode now holds.
    void actualiser() override;
    /// At the application's end: stops following the pointer for good; in notch mode with the wing shown, takes
    /// the wing in and runs `puis` when it is in, or 1.0 s from now whichever comes first; otherwise at the next
    /// turn.
    void quitter(Suite puis) override;
    void rentrerPanneaux(Suite puis) override;
    void rentrerFenetresTitrees(Suite puis) override;
    double largeurEncoche() const override;

    /// The companion window's frame while it shows, in window mode; none in notch mode or when hidden.
    std::optional<Fondation::Rectangle> cadreVisible() const;
    /// The wing's tap: closes the session panel when it is open, else opens it unless it closed less than 0.3 s
    /// ago.
    void toucher();

    /// Run by a click on the companion window (not by a drag): the application brings its main panel forward, or
    /// hides it when it is already in front.
    std::function<void()> quandClique;
    /// The commands of the companion's context menu, in their order, on the panel of either mode from now on. The
    /// actions belong to the caller and must outlive the companion's panels.
    void definirCommandes(QList<QAction*> commandes);

    // -- State, for the application's checks and the tests -----------------------------------------------------

    PanneauFlottant* panneau() const { return panneau_.get(); }
    AileEncoche* aile() const { return aile_; }
    VueMascotte* vueFenetre() const { return vueFenetre_; }
    /// The wing is in (hidden behind the notch), as the view shows it: its animated target.
    bool aileRentree() const { return aileRentree_; }
    /// The wing is in because of the pointer in the bar.
    bool rentreeParLaSouris() const { return rentree_; }
    bool quitte() const { return quitte_; }
    /// Squashes fed to the mascot's body by the balancing since the start.
    long ecrasements() const { return ecrasements_; }
    /// The spring of the last movement of the wing.
    const RozuriruveUI::Animation& dernierRessort() const { return dernierRessort_; }

    // -- Rules -------------------------------------------------------------------------------------------------

    /// The wing's spring: in, 0.22 s and 0.86 whoever asks; out, 0.42 s and 0.68 when shown, 0.3 s and 0.68
    /// when the pointer brings it back.
    static RozuriruveUI::Animation ressortAile(bool rentree, bool retour);
    /// The pointer is in the bar: at or above one point under the wing's bottom edge.
    static bool dansLaBarre(Fondation::Point pointeur, const Fondation::Rectangle& aile);
    /// The part of the wing right of the notch, grown by 4 points on every side.
    static Fondation::Rectangle zoneAile(const Fondation::Rectangle& aile);

    static constexpr double periodeSouris = 0.08;
    static constexpr double attenteHorsBarre = 0.12;
    static constexpr double delaiTouche = 0.3;
    static constexpr double delaiQuitter = 1.0;
    static constexpr double dureeMesureQuitter = 0.6;
    static constexpr double periodeBalancement = 1.0 / 60;
    static constexpr int ticsBalancement = 72;
    static constexpr double elanBalancement = 55;
    static constexpr Fondation::Taille tailleFenetre{170, 140};

private:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    bool modeEncoche() const;
    void construire(const QString& identifiant);
    void animerAile(bool rentree, bool retour, std::function<void()> puis);
    void balancer(double de, double reponse, double amortissement);
    /// The pointer watch's tick: every `periodeSouris` while the pointer moves or a wait is under way.
    void surveillerSouris();
    /// Starts the pointer watch's timer, unless it runs or the application has quit.
    void surveiller();
    std::function<void()> tantQueVivant(std::function<void()> f);

    Bureau bureau_;
    Preferences& preferences_;
    Mascotte& mascotte_;
    PanneauSeanceQt& panneauSeance_;
    Genie& genie_;

    std::unique_ptr<PanneauFlottant> panneau_;
    AileEncoche* aile_ = nullptr;
    VueMascotte* vueFenetre_ = nullptr;
    Fondation::Tache cacheDiffere_;
    bool quitte_ = false;
    bool aileRentree_ = false;
    RozuriruveUI::Animated<double> decalage_;
    RozuriruveUI::Animation dernierRessort_;
    Fondation::Tache minuterieBalancement_;
    Fondation::Tache minuterieSouris_;
    Fondation::Connexion suiviSouris_;
    /// A movement heard since the pointer watch's last tick.
    bool mouvementEntendu_ = false;
    bool rentree_ = false;
    std::optional<double> horsBarreDepuis_;
    long ecrasements_ = 0;
    /// A press on the companion window: where it was, where the window stood then, and whether the pointer has
    /// gone far enough since for a drag (then the release is no click).
    struct Appui
    {
        QPoint depart;
        QPoint position;
        bool glisse = false;
    };
    std::optional<Appui> appui_;
    QList<QAction*> commandes_;
    Fondation::Vie vie_;
};

} // namespace Zidedevovozez
