#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Horloge.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"
#include "Zidedevovozez/Carnet/PremierPlan.hpp"
#include "Zidedevovozez/Carnet/VueCarnet.hpp"
#include "Zidedevovozez/Coeur/PanneauSeance.hpp"

#include <functional>
#include <optional>
#include <string>

namespace Zidedevovozez {

/// The notebook: during a session, a one-line field floating at the top of the screen takes a thought without
/// leaving what the user is doing, then goes away and gives the keyboard back to the window that was in front.
///
/// Open (window shown with the keyboard, `ouvertLe` set, the window in front remembered) on `ouvrir` during a
/// session; closed on Return (thought handed to the session, keyboard given back), on Escape or the close button
/// (nothing kept, keyboard given back), or when the window loses the keyboard 0.5 s or more after opening
/// (nothing kept, no keyboard given back: the user went elsewhere). A loss sooner than that is the desktop's
/// hand-over still settling: the window takes the keyboard back.
///
/// Main thread only.
class Carnet
{
public:
    /// What the notebook acts on. Every function must be set.
    struct Parties
    {
        /// Whether a session exists (the engine is in another state than "no session").
        std::function<bool()> enSeance;
        /// Hands a thought to the session as typed (the coordinator ignores a blank one, the engine trims).
        std::function<void(const std::string&)> noter;
    };

    /// Seconds after opening within which a loss of the keyboard is taken back rather than closing.
    static constexpr double delaiPerteClavier = 0.5;
    /// The window: the 560 x 56 capsule with a margin of 8 on every side; 4 points under the top of the screen's
    /// visible frame.
    static constexpr Fondation::Taille taille{576, 72};
    static constexpr double ecartHaut = 4;

    /// `panneauSeance`, `vue`, `premierPlan` (may be null: no keyboard given back), `planificateur` and `horloge`
    /// must outlive the notebook.
    Carnet(Parties parties, PanneauSeance& panneauSeance, VueCarnet& vue, PremierPlan* premierPlan,
           Fondation::Planificateur& planificateur, const Fondation::Horloge& horloge);
    ~Carnet();
    Carnet(const Carnet&) = delete;
    Carnet& operator=(const Carnet&) = delete;

    /// Opens the notebook: nothing without a session; with the session panel open, closes it first and opens
    /// once it has closed (a panel still open then keeps the notebook shut: it never opens over the panel).
    /// Opening while open rebuilds the field (the typed text is lost) and re-reads the window in front. Whether a
    /// session lets it open: false when nothing was done.
    bool ouvrir();
    /// Hides the notebook; with `reactiver`, gives the keyboard back to the window that was in front. Nothing
    /// when it is not shown.
    void fermer(bool reactiver);

    bool ouvert() const { return vue_.visible(); }
    /// The window in front when the notebook last opened; none once it has closed.
    const std::optional<PremierPlan::Fenetre>& avant() const { return avant_; }
    /// When the notebook last opened; the distant past before.
    Fondation::Instant ouvertLe() const { return ouvertLe_; }

    /// The window's frame in a visible frame (screen points, origin bottom-left): centred, 4 points under its
    /// top. Without a screen, where the window stood (`actuel`'s corner) with its full size, so that it never
    /// shows cut or empty.
    static Fondation::Rectangle cadre(const std::optional<Fondation::Rectangle>& visible,
                                      const Fondation::Rectangle& actuel);

private:
    void ouvrirUneFois(bool reessai);
    void valider(const std::string& texte);
    void perteClavier();

    Parties parties_;
    PanneauSeance& panneauSeance_;
    VueCarnet& vue_;
    PremierPlan* premierPlan_;
    Fondation::Planificateur& planificateur_;
    const Fondation::Horloge& horloge_;
    std::optional<PremierPlan::Fenetre> avant_;
    Fondation::Instant ouvertLe_ = Fondation::Instant::depuisUnix(-62135596800); // year 1
    Fondation::Vie vie_;
};

} // namespace Zidedevovozez
