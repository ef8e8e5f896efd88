/*
 * Works out the overlay's frame in screen points, shifts the window, target and notch into that
 * frame, and has the view's model compute its states before anything is shown. Once started, frame
 * callbacks and a delayed call race to the same ending, where a flag lets only the first through.
 * The object must already be held by a `shared_ptr` when `demarrer` runs, because the delayed call
 * reaches it through a weak pointer.
 */
#include "Zidedevovozez/Fenetres/CalqueGenie.hpp"

#include "Fondation/Nombres.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/VueGenieQt.hpp"
#include "Zidedevovozez/Mascotte/ResumeImages.hpp"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace Zidedevovozez {

namespace {

/// The room of the drop's swing below the target: from the target's middle, this wide, down this far.
constexpr double largeurBalancement = 60;
constexpr double profondeurBalancement = 190;
/// The overlay's margins around the window and the target: a fixed part and a share of the window's size.
constexpr double margeFixe = 40;
constexpr double margeRelative = 0.35;

Fondation::Rectangle reunion(const Fondation::Rectangle& a, const Fondation::Rectangle& b)
{
    const double x = std::min(a.minX(), b.minX());
    const double y = std::min(a.minY(), b.minY());
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

/// The smallest rectangle of whole points holding `r`.
Fondation::Rectangle arrondiVersLExterieur(const Fondation::Rectangle& r)
{
    // Both edges are rounded, then subtracted: 10.4 to 20.2 becomes 10 to 21, width 11. Rounding
    // the width 9.8 alone would give 10 and cut the right edge.
    const double x = std::floor(r.minX());
    const double y = std::floor(r.minY());
    return {x, y, std::ceil(r.maxX()) - x, std::ceil(r.maxY()) - y};
}

Fondation::Rectangle dansLaVue(const Fondation::Rectangle& r, const Fondation::Rectangle& calque)
{
    return {r.x - calque.x, r.y - calque.y, r.largeur, r.hauteur};
}

} // namespace

Fondation::Rectangle CalqueGenie::cadre(const Fondation::Rectangle& fenetre, const Fondation::Rectangle& cible,
                                        const Fondation::Rectangle& ecran)
{
    Fondation::Rectangle z = reunion(fenetre, cible);
    // Screen y grows upward here, so the swing's room starts 190 below the target's bottom edge
    // and reaches up to it.
    z = reunion(z, {cible.midX(), cible.minY() - profondeurBalancement, largeurBalancement, profondeurBalancement});
    // The margins follow the window's size, not the union's: a 400 × 300 window adds 180 on each
    // side and 145 above and below.
    const double dx = margeFixe + margeRelative * fenetre.largeur;
    const double dy = margeFixe + margeRelative * fenetre.hauteur;
    z = {z.x - dx, z.y - dy, z.largeur + 2 * dx, z.hauteur + 2 * dy};
    return z.intersection(ecran);
}

CalqueGenie::CalqueGenie(const Bureau& bureau, QImage image, bool sortie, bool reduire,
                         const Fondation::Rectangle& fenetre, const Fondation::Rectangle& cible,
                         const Fondation::Rectangle& ecran, const std::optional<Fondation::Rectangle>& encoche)
    : bureau_(bureau), sortie_(sortie), duree_(sortie ? dureeSortie : dureeRentree),
      cadre_(arrondiVersLExterieur(cadre(fenetre, cible, ecran))),
      panneau_(std::make_unique<PanneauFlottant>(false, PanneauFlottant::niveauCalque, QString(), "calque"))
{
    VueGenie modele;
    modele.fenetre = dansLaVue(fenetre, cadre_);
    modele.lampe = dansLaVue(cible, cadre_);
    modele.sortie = sortie;
    if (encoche) modele.encoche = dansLaVue(*encoche, cadre_);
    modele.duree = duree_;
    // Takes no arguments, so it must come after the fields above are filled.
    modele.etats = modele.calculerEtats();

    panneau_->ignorerSouris(true);
    vue_ = new VueGenieQt(std::move(modele), std::move(image), reduire, panneau_.get());
    // The casts lose nothing, since `cadre_` already has whole sizes.
    vue_->setGeometry(0, 0, static_cast<int>(cadre_.largeur), static_cast<int>(cadre_.hauteur));
    panneau_->placer(cadre_);
}

CalqueGenie::~CalqueGenie() = default;

void CalqueGenie::demarrer(std::function<void()> fini, QWidget* aCacher)
{
    fini_ = std::move(fini);
    vue_->setTemps(0);
    panneau_->show();
    // Paints at once instead of waiting for the event loop, so the picture is drawn before the
    // window under it is hidden.
    panneau_->repaint();
    if (aCacher != nullptr) aCacher->hide();
    // Read after that first painting, so its cost isn't taken from the animation.
    debut_ = bureau_.images.maintenant();
    lien_ = bureau_.images.chaqueImage([this](double t) { image(t); });
    // A pending timer must not keep a finished pour alive. It fires after 1.35 s for a pour out,
    // 0.86 s for one in.
    std::weak_ptr<CalqueGenie> faible = weak_from_this();
    bureau_.planificateur.apres(duree_ + margeSecurite, [faible] {
        if (auto calque = faible.lock()) calque->terminer();
    });
}

void CalqueGenie::image(double t)
{
    suivi_.image(t, bureau_.images.cadence());
    const double temps = t - debut_;
    // Set before the end test, so a late last frame, say at 0.87 s of 0.85, still reaches the
    // view.
    vue_->setTemps(temps);
    if (temps < duree_) return;
    if (mesureDemandee()) {
        const double premier = suivi_.ecarts.empty() ? 0 : suivi_.ecarts.front();
        ecrireSurErreur(suivi_.resume(sortie_ ? "goutte sortie" : "goutte rentrée") + ", premier écart " +
                        Fondation::Nombres::formater(premier, 1) + " ms\n");
    }
    terminer();
}

void CalqueGenie::terminer()
{
    if (termine_) return;
    // Raised before the completion runs, so a call back into `terminer` from there returns at
    // once.
    termine_ = true;
    // The completion may drop the last owner of this pour: keep it alive until this returns.
    const auto garde = weak_from_this().lock();
    lien_.deconnecter();
    panneau_->hide();
    if (auto fini = std::exchange(fini_, nullptr)) fini();
}

} // namespace Zidedevovozez
