#pragma once

#include "Signaux/FicheApp.hpp"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace Signaux {

/// One raw reading of a signal source. Exactly one case; the position of the case in `Cas` is its tag.
struct Releve
{
    /// The application now in front; absent when no application is in front.
    struct PremierPlan
    {
        std::optional<FicheApp> app;
        friend bool operator==(const PremierPlan&, const PremierPlan&) = default;
    };
    /// Seconds since the last keyboard or mouse event.
    struct Inactivite
    {
        double secondes = 0;
        friend bool operator==(const Inactivite&, const Inactivite&) = default;
    };
    /// The screen was locked (true) or unlocked (false).
    struct Verrouillage
    {
        bool verrouille = false;
        friend bool operator==(const Verrouillage&, const Verrouillage&) = default;
    };
    /// The displays went to sleep (true) or woke (false).
    struct EcranEteint
    {
        bool eteint = false;
        friend bool operator==(const EcranEteint&, const EcranEteint&) = default;
    };
    /// The computer goes to sleep (true) or woke (false).
    struct MacEnVeille
    {
        bool enVeille = false;
        friend bool operator==(const MacEnVeille&, const MacEnVeille&) = default;
    };
    /// Some camera is running.
    struct Camera
    {
        bool enMarche = false;
        friend bool operator==(const Camera&, const Camera&) = default;
    };
    /// Some audio input is running, and the identifiers of the applications that use it (may be empty).
    struct Micro
    {
        bool enMarche = false;
        std::set<std::string> apps;
        friend bool operator==(const Micro&, const Micro&) = default;
    };

    using Cas = std::variant<PremierPlan, Inactivite, Verrouillage, EcranEteint, MacEnVeille, Camera, Micro>;
    Cas cas;

    static Releve premierPlan(std::optional<FicheApp> app) { return {PremierPlan{std::move(app)}}; }
    static Releve inactivite(double secondes) { return {Inactivite{secondes}}; }
    static Releve verrouillage(bool verrouille) { return {Verrouillage{verrouille}}; }
    static Releve ecranEteint(bool eteint) { return {EcranEteint{eteint}}; }
    static Releve macEnVeille(bool enVeille) { return {MacEnVeille{enVeille}}; }
    static Releve camera(bool enMarche) { return {Camera{enMarche}}; }
    static Releve micro(bool enMarche, std::set<std::string> apps) { return {Micro{enMarche, std::move(apps)}}; }

    /// The case's tag: 0 `premierPlan` … 6 `micro`.
    std::size_t tag() const { return cas.index(); }

    friend bool operator==(const Releve&, const Releve&) = default;
};

} // namespace Signaux
