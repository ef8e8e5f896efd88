#pragma once

#include "Signaux/FicheApp.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace Signaux {

/// One event of the distraction analyser. Exactly one case; the position of the case in `Cas` is its tag, and
/// the order in which a receiver lists them.
struct Evenement
{
    /// A distracting application has been in front long enough.
    struct Distraction
    {
        FicheApp app;
        friend bool operator==(const Distraction&, const Distraction&) = default;
    };
    /// The distraction in progress has lasted long; reported once per distraction.
    struct DistractionProlongee
    {
        FicheApp app;
        double depuis = 0; ///< seconds since the distraction began
        friend bool operator==(const DistractionProlongee&, const DistractionProlongee&) = default;
    };
    /// The user has stayed away from distracting applications long enough.
    struct RetourAuTravail
    {
        double apres = 0; ///< length of the distraction, seconds
        friend bool operator==(const RetourAuTravail&, const RetourAuTravail&) = default;
    };
    /// The user touched the keyboard or the mouse again after being drowsy or absent.
    struct Revenu
    {
        double apres = 0; ///< idle seconds before the user came back
        friend bool operator==(const Revenu&, const Revenu&) = default;
    };

    /// The cases without data: one distinct empty type per tag.
    template <std::size_t Tag> struct SansDonnees
    {
        friend bool operator==(const SansDonnees&, const SansDonnees&) = default;
    };
    using Assoupi = SansDonnees<4>;
    using Absent = SansDonnees<5>;
    using Verrouille = SansDonnees<6>;
    using Deverrouille = SansDonnees<7>;
    using EcranEteint = SansDonnees<8>;
    using EcranRallume = SansDonnees<9>;
    using MacEnVeille = SansDonnees<10>;
    using MacReveille = SansDonnees<11>;
    using CameraAllumee = SansDonnees<12>;
    using CameraEteinte = SansDonnees<13>;
    using MicroAllume = SansDonnees<14>;
    using MicroEteint = SansDonnees<15>;

    using Cas = std::variant<Distraction, DistractionProlongee, RetourAuTravail, Revenu, Assoupi, Absent, Verrouille,
                             Deverrouille, EcranEteint, EcranRallume, MacEnVeille, MacReveille, CameraAllumee,
                             CameraEteinte, MicroAllume, MicroEteint>;
    Cas cas;

    static Evenement distraction(FicheApp app) { return {Distraction{std::move(app)}}; }
    static Evenement distractionProlongee(FicheApp app, double depuis)
    {
        return {DistractionProlongee{std::move(app), depuis}};
    }
    static Evenement retourAuTravail(double apres) { return {RetourAuTravail{apres}}; }
    static Evenement revenu(double apres) { return {Revenu{apres}}; }
    static Evenement assoupi() { return {Assoupi{}}; }
    static Evenement absent() { return {Absent{}}; }
    static Evenement verrouille() { return {Verrouille{}}; }
    static Evenement deverrouille() { return {Deverrouille{}}; }
    static Evenement ecranEteint() { return {EcranEteint{}}; }
    static Evenement ecranRallume() { return {EcranRallume{}}; }
    static Evenement macEnVeille() { return {MacEnVeille{}}; }
    static Evenement macReveille() { return {MacReveille{}}; }
    static Evenement cameraAllumee() { return {CameraAllumee{}}; }
    static Evenement cameraEteinte() { return {CameraEteinte{}}; }
    static Evenement microAllume() { return {MicroAllume{}}; }
    static Evenement microEteint() { return {MicroEteint{}}; }

    /// The case's tag: 0 `distraction` … 15 `microEteint`.
    std::size_t tag() const { return cas.index(); }

    /// The French text form ("distraction : Nom (id)", "retour au travail, après 40 s de distraction", …).
    /// Durations are written as whole seconds, truncated toward zero.
    std::string description() const;

    friend bool operator==(const Evenement&, const Evenement&) = default;
};

} // namespace Signaux
