#pragma once

#include "RozuriruveUI/Environnement.hpp"
#include "Zidedevovozez/Coeur/Sonotheque.hpp"

#include <QWidget>

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

class InterrupteurDoux;
class Orchestre;
class Preferences;
class RegletteDouce;

/// One sound of the sounds tab, 12 points between its parts, 14 in from each side and 9 above and below: a
/// switch named after the sound, its title (13, ink, taking the room left), and its own volume on a slider 96
/// wide named "Volume de …".
///
/// The switch shows whether the sound is among the active ones and asks the sound library to switch it
/// (`basculer`); the slider shows the sound's stored volume (0.7 when none is) and hands each move to the
/// library (`reglerVolume`), which stores it and sets it on the playing sound. The slider is disabled while the
/// sound is off. Follows the settings wherever they change.
class LigneSon : public QWidget
{
    Q_OBJECT

public:
    LigneSon(Sonotheque::SonPropose son, Orchestre& orchestre, Preferences& prefs,
             RozuriruveUI::Environnement environnement, QWidget* parent = nullptr);

    const Sonotheque::SonPropose& son() const { return son_; }
    InterrupteurDoux& interrupteur() const { return *interrupteur_; }
    RozuriruveUI::Texte& titre() const { return *titre_; }
    RegletteDouce& volume() const { return *volume_; }

    /// Whether the sound is among the active ones.
    static bool actif(const Preferences& prefs, const std::string& id);
    /// The stored volume of the sound, or 0.7.
    static double volumePour(const Preferences& prefs, const std::string& id);

    static constexpr int largeurVolume = 96;
    static constexpr int espacement = 12;

private:
    void actualiser();

    Sonotheque::SonPropose son_;
    Preferences& prefs_;
    InterrupteurDoux* interrupteur_;
    RozuriruveUI::Texte* titre_;
    RegletteDouce* volume_;
};

} // namespace Zidedevovozez
