#pragma once

#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QWidget>
#include <vector>

namespace RozuriruveUI {
class StyledButton;
class Texte;
} // namespace RozuriruveUI

namespace Zidedevovozez {

class InterrupteurDoux;
class LigneSon;
class PastilleTexte;
class Orchestre;
class Preferences;
class RegletteDouce;
class TitreEncadre;

/// The sounds tab: where the user chooses the sounds of the sessions, mixes them and listens to them outside a
/// session. Top to bottom, 14 points apart:
/// - the mix card on the sounds' sky: "Son vivant · il varie tout seul" or "Son fixe" in a chip, the sounds that
///   will play as the title ("Bruit rose + Pluie légère", "Silence"), an introduction, then "Écouter" (or
///   "Arrêter" while listening) beside the general volume;
/// - the live-sound switch with its caption, on a card;
/// - "Bruits" and "Ambiance", each a card listing its sounds (`LigneSon`) in the catalogue's order, a rule
///   between two of them.
///
/// The tab holds no sound logic: the switches and sliders write the settings and call the sound library, which
/// plays, fades and keeps the mix in step. "Écouter" is disabled whenever a session exists; every other control
/// works during a session too and reaches what plays. Follows every change of what it shows, wherever it comes
/// from.
class SonsVue : public QWidget
{
    Q_OBJECT

public:
    /// `orchestre` and `prefs` must outlive the view.
    SonsVue(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services, QWidget* parent = nullptr);

    PastilleTexte& pastille() const { return *pastille_; }
    TitreEncadre& titre() const { return *titre_; }
    RozuriruveUI::StyledButton& ecouter() const { return *ecouter_; }
    RegletteDouce& volumeGeneral() const { return *volumeGeneral_; }
    InterrupteurDoux& sonVivant() const { return *sonVivant_; }
    /// The rows of the noises, then those of the ambiences.
    const std::vector<LigneSon*>& bruits() const { return bruits_; }
    const std::vector<LigneSon*>& ambiances() const { return ambiances_; }
    /// The cards holding each list.
    QWidget& listeBruits() const { return *listeBruits_; }
    QWidget& listeAmbiances() const { return *listeAmbiances_; }

    static constexpr int espacement = 14;

private:
    QWidget* construireCarteDuMelange(const RozuriruveUI::Environnement& environnement);
    QWidget* construireSonVivant(const RozuriruveUI::Environnement& environnement);
    QWidget* construireSection(std::string_view titre, bool bruits, const RozuriruveUI::Environnement& environnement);
    void actualiser();

    Orchestre& orchestre_;
    Preferences& prefs_;
    PastilleTexte* pastille_ = nullptr;
    TitreEncadre* titre_ = nullptr;
    RozuriruveUI::StyledButton* ecouter_ = nullptr;
    RegletteDouce* volumeGeneral_ = nullptr;
    InterrupteurDoux* sonVivant_ = nullptr;
    std::vector<LigneSon*> bruits_;
    std::vector<LigneSon*> ambiances_;
    QWidget* listeBruits_ = nullptr;
    QWidget* listeAmbiances_ = nullptr;
};

} // namespace Zidedevovozez
