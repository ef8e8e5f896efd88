#pragma once

#include "Sons/AmbianceChargee.hpp"
#include "Sons/DescriptionAmbiance.hpp"
#include "Sons/ErreurChargement.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace Fondation {
class Planificateur;
}

/// Discovers the ambiences of a folder from the names of its audio files, and loads them.
///
/// The names carry the whole catalogue: "<id>-<letter>.<ext>" is a looped layer, "<id>-ponctuel-<n>.<ext>" a
/// one-shot; the one-shot settings come from a built-in table. There is no description file.
namespace Sons::CatalogueAmbiances {

/// A looped layer of ambience `nom`, tagged with one lower-case ASCII letter.
struct RoleCouche
{
    std::string nom;
    char lettre = 'a';
    friend bool operator==(const RoleCouche&, const RoleCouche&) = default;
};

/// One-shot number `numero` of ambience `nom`.
struct RolePonctuel
{
    std::string nom;
    std::int64_t numero = 0;
    friend bool operator==(const RolePonctuel&, const RolePonctuel&) = default;
};

/// What a file name says about a file.
using Role = std::variant<RoleCouche, RolePonctuel>;

/// The accepted extensions, lower-case: mp3, wav, m4a, aac, aif, aiff, caf, flac. Built once, shared.
const std::unordered_set<std::string>& extensionsAudio();

/// The role a file's name gives it, or none when the file is not part of an ambience. Name and extension are
/// compared case-insensitively; ids and letters come out lower-case.
std::optional<Role> role(const std::filesystem::path& fichier);

/// One description per ambience id of the folder that has at least one layer, sorted by id (byte order); an
/// id with one-shots only is dropped. Layers come by letter (weight 1.0 for "a", 0.7 for the others), one-shots
/// by number; files that fit no role, and hidden files, are ignored. Only names are read, never contents.
/// Throws `std::filesystem::filesystem_error` when the folder cannot be listed.
std::vector<DescriptionAmbiance> inventaire(const std::filesystem::path& dossier);

/// Loads an ambience on the calling thread: every layer decoded, trimmed, seamed and levelled so that the
/// layers together sit at -23 LUFS in proportion to their weights; every one-shot trimmed, edge-faded and
/// levelled to -23 LUFS plus the settings' volume. The first file that fails stops the load with its
/// `ErreurChargement`.
AmbianceChargee preparer(const DescriptionAmbiance& description);

/// The outcome of a background load.
using ResultatChargement = std::variant<AmbianceChargee, ErreurChargement>;

/// Loads an ambience on a background thread (`preparer` on a copy of the description) and hands the outcome to
/// `quandCharge` on the main thread, through `planificateur.prochainTour`. Returns at once. Several loads may
/// run together; nothing cancels a load once started. The thread holds the scheduler through its witness only:
/// a scheduler destroyed mid-load waits for a post in progress and gets no later one, the outcome then being
/// dropped. The caller guards `quandCharge` against its own end (a `Fondation::Vie` witness).
void charger(DescriptionAmbiance description, Fondation::Planificateur& planificateur,
             std::function<void(ResultatChargement)> quandCharge);

} // namespace Sons::CatalogueAmbiances
