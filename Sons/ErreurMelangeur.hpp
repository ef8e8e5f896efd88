#pragma once

#include <stdexcept>
#include <string>

namespace Sons {

/// A failure of the mixer (`Melangeur::Erreur`), thrown as an exception; `description()` is the French sentence
/// shown to the user.
class ErreurMelangeur : public std::runtime_error
{
public:
    enum class Cas
    {
        /// Rendering or the audio output failed; `detail()` says how.
        rendu,
        /// An offline render was asked of a real-time mixer.
        pasHorsLigne,
    };

    /// "Le rendu a échoué : <detail>."
    static ErreurMelangeur rendu(std::string detail);
    /// "Le rendu en fichier n'est possible qu'en mode hors ligne."
    static ErreurMelangeur pasHorsLigne();

    Cas cas() const { return cas_; }
    const std::string& detail() const { return detail_; }
    std::string description() const { return what(); }

    friend bool operator==(const ErreurMelangeur& a, const ErreurMelangeur& b)
    {
        return a.cas_ == b.cas_ && a.detail_ == b.detail_;
    }

private:
    ErreurMelangeur(Cas cas, std::string detail);
    static std::string texte(Cas cas, const std::string& detail);

    Cas cas_;
    std::string detail_;
};

} // namespace Sons
