#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace Signaux {

/// The identity of an application: its identifier and its name, as the desktop reports them.
struct FicheApp
{
    /// The application's identifier (a desktop-entry id); empty when the application has none.
    std::string identifiant;
    /// The application's localised name; the identifier when the application has no name.
    std::string nom;

    FicheApp() = default;
    FicheApp(std::string identifiant, std::string nom) : identifiant(std::move(identifiant)), nom(std::move(nom)) {}

    /// "nom (identifiant)".
    std::string description() const;

    friend bool operator==(const FicheApp&, const FicheApp&) = default;
};

} // namespace Signaux

/// Combines the identifier, then the name.
template <> struct std::hash<Signaux::FicheApp>
{
    std::size_t operator()(const Signaux::FicheApp& app) const noexcept
    {
        std::size_t h = std::hash<std::string>{}(app.identifiant);
        h ^= std::hash<std::string>{}(app.nom) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};
