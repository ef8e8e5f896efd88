#pragma once

#include <exception>
#include <string>

namespace Sons {

/// Why an ambience file could not be made ready to play. Each case names the file (its last path component,
/// extension included); `description()` is the French sentence shown to the user.
class ErreurChargement : public std::exception
{
public:
    enum class Cas
    {
        /// The file cannot be opened or decoded.
        illisible,
        /// The file cannot be brought to 48 kHz.
        conversionImpossible,
        /// Nothing was read, or every frame is at or below the silence threshold.
        silencieux,
    };

    ErreurChargement(Cas cas, std::string nom);

    static ErreurChargement illisible(std::string nom) { return {Cas::illisible, std::move(nom)}; }
    static ErreurChargement conversionImpossible(std::string nom)
    {
        return {Cas::conversionImpossible, std::move(nom)};
    }
    static ErreurChargement silencieux(std::string nom) { return {Cas::silencieux, std::move(nom)}; }

    Cas cas() const { return cas_; }
    /// The file's last path component.
    const std::string& nom() const { return nom_; }
    /// "Le fichier « nom » ne peut pas être lu.", "… ne peut pas être converti à 48 kHz." or "… ne contient que
    /// du silence.".
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const ErreurChargement& a, const ErreurChargement& b)
    {
        return a.cas_ == b.cas_ && a.nom_ == b.nom_;
    }

private:
    Cas cas_;
    std::string nom_;
    std::string description_;
};

} // namespace Sons
