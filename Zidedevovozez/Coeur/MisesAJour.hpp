#pragma once

#include "Fondation/Json.hpp"
#include "Zidedevovozez/Coeur/ControleurMisesAJour.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Zidedevovozez {

/// The application's front to its updater. It reads the application's information file "Info.json" (the
/// version and the updater's public signing key) and starts the updater at launch only when the key is a real
/// one; the menu command asks `controleur()` for a check.
class MisesAJour
{
public:
    /// The key of the signing key in the information file, and the marker of a key that was never generated.
    static constexpr std::string_view cleSignature = "SUPublicEDKey";
    static constexpr std::string_view marqueurProvisoire = "A_GENERER";
    /// The key of the version in the information file.
    static constexpr std::string_view cleVersion = "version";

    /// `info`: the information file's object (anything else counts as an empty one).
    MisesAJour(Fondation::Json::Valeur info, std::unique_ptr<ControleurMisesAJour> controleur);

    /// The application's one instance: the shipped "Info.json" and the Linux controller, created on first use.
    static MisesAJour& partage();

    /// The information file's object; an empty object when it is missing or unreadable.
    static Fondation::Json::Valeur lireInfo(const std::filesystem::path& fichier);
    /// Whether the updater may start: the key is there, is a text, and does not contain "A_GENERER" anywhere.
    static bool cleValable(const Fondation::Json::Valeur& info);
    /// The version text of the information file, empty when it has none.
    static std::string version(const Fondation::Json::Valeur& info);

    /// Starts the updater when `cleValable`; otherwise does nothing, silently.
    void demarrer();
    ControleurMisesAJour& controleur() { return *controleur_; }
    /// The information file's object, as read.
    const Fondation::Json::Valeur& info() const { return info_; }

private:
    Fondation::Json::Valeur info_;
    std::unique_ptr<ControleurMisesAJour> controleur_;
};

} // namespace Zidedevovozez
