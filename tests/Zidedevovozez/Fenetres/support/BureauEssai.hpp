#pragma once

#include "Plateforme/Apparence.hpp"
#include "Plateforme/EcransFixes.hpp"
#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "Plateforme/Pointeur.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/TempsManuel.hpp"

#include <ostream>
#include <vector>

namespace Fondation {
inline void PrintTo(const Rectangle& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.largeur << ", " << r.hauteur << ")";
}
inline void PrintTo(const Taille& t, std::ostream* os)
{
    *os << t.largeur << " × " << t.hauteur;
}
} // namespace Fondation

namespace Essai {

/// A pointer that stays where the test puts it, and tells its followers when it is moved.
class PointeurFixe final : public Plateforme::Pointeur
{
public:
    Fondation::Point position() const override
    {
        ++lectures;
        return position_;
    }
    Fondation::Connexion suivre(std::function<void()> surMouvement) const override
    {
        return mouvement_.connecter(std::move(surMouvement));
    }
    void placer(Fondation::Point p)
    {
        position_ = p;
        mouvement_.emettre();
    }
    /// Whether anyone follows its movements now.
    bool suivi() const { return mouvement_.nombreDeRecepteurs() > 0; }
    mutable long lectures = 0;

private:
    Fondation::Point position_{-5000, -5000};
    Fondation::Signal<> mouvement_;
};

/// The tests' primary screen as the windows see it: 1512 × 982 points, with a bar of 24 points at the top
/// (a visible frame 958 high), without a notch.
Plateforme::Ecran ecranPrincipal();
/// The same screen with the virtual notch of 185 × 32 points at its top centre: notch (664, 950, 185, 32).
Plateforme::Ecran ecranAEncoche();

/// A frame clock at a rate of its own on a test's time (a manual clock inside), that leaves its desktop's list
/// when it goes.
class HorlogeARythme final : public Plateforme::HorlogeImages
{
public:
    HorlogeARythme(std::vector<HorlogeARythme*>& liste, double cadence, double depart);
    ~HorlogeARythme() override;

    double maintenant() const override { return interne_.maintenant(); }
    double cadence() const override { return interne_.cadence(); }
    void avancer(double secondes) { interne_.avancer(secondes); }

private:
    void ecouteurAjoute() override {}

    std::vector<HorlogeARythme*>& liste_;
    Plateforme::HorlogeImagesManuelle interne_;
    Fondation::Connexion relais_;
};

/// A desktop on manual time: the scheduler and the clock move together, the frame clock at 60 frames per
/// second; the screens are given by hand (the primary one without a notch at first), the appearance is light
/// with full motion, the pointer far away. With the application's settings in a folder of their own (every
/// default) and the main mascot.
struct BureauEssai
{
    BureauEssai();

    TempsManuel temps;
    Plateforme::HorlogeImagesManuelle images{60};
    Plateforme::Apparence apparence;
    Plateforme::EcransFixes ecrans;
    PointeurFixe pointeur;
    DossierTemporaire dossier;
    Zidedevovozez::Preferences preferences{dossier.chemin(), temps.planificateur};
    Zidedevovozez::Mascotte mascotte{temps.planificateur, temps.horloge};

    Zidedevovozez::Bureau bureau();
    /// The frame clocks handed out by `Bureau::horlogeA` and still alive; `avancer` moves them with `images`.
    std::vector<HorlogeARythme*> horlogesA;
    /// Moves the scheduler, the clock and the frame clock forward by `secondes`, one frame period at a time (the
    /// last step may be shorter), processing Qt's events after each step.
    void avancer(double secondes);
    /// Gives the primary screen a notch, or takes it away.
    void encoche(bool avec);
};

} // namespace Essai
