#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/Planificateur.hpp"
#include "RozuriruveReverie/ImageCiel.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace RozuriruveUI {
class StyledButton;
class Texte;
} // namespace RozuriruveUI

namespace Zidedevovozez {

class LigneFondue;
class VueMascotte;

/// The breathing card: its own mascot breathing slowly, "Tu es sûr ?", a line inviting the user to breathe in
/// with it for four seconds and out for four (read again every 0.5 s from the card's start, cross-faded when it
/// changes), the session's intention in at most two lines when there is one, and two pills: back to the task, or
/// open the application anyway. On the cards' sky, in a rounded frame of radius 28, always dark; 400 points wide
/// with 8 points around (416 in all), its height its content's.
class CarteRespiration : public QWidget
{
public:
    /// `mascotte` is the card's own (it keeps it); `app` the application's name; `intention` may be empty.
    CarteRespiration(const Bureau& bureau, std::unique_ptr<Mascotte> mascotte, const std::string& app,
                     const std::string& intention, std::function<void()> revenir, std::function<void()> continuer,
                     Fondation::Instant debut);
    ~CarteRespiration() override;

    /// The card's breathing line `date` being the time of a tick: "Inspire avec elle…" for the first four
    /// seconds of every eight from `debut` (and before it), "…et expire." for the last four.
    static std::string consigne(Fondation::Instant debut, Fondation::Instant date);

    Mascotte& mascotte() { return *mascotte_; }
    Fondation::Instant debut() const { return debut_; }
    VueMascotte& vueMascotte() { return *vue_; }
    RozuriruveUI::Texte& titre() { return *titre_; }
    LigneFondue& ligneConsigne() { return *consigne_; }
    /// The intention's line; none when the intention is empty.
    RozuriruveUI::Texte* ligneIntention() { return intention_; }
    RozuriruveUI::StyledButton& boutonRevenir() { return *revenir_; }
    RozuriruveUI::StyledButton& boutonContinuer() { return *continuer_; }

    /// The card's rounded frame, in its own coordinates.
    QPainterPath contour() const;
    /// The card's size at its width.
    QSize tailleIdeale() const;

    static constexpr double largeur = 400;
    static constexpr double marge = 8;
    static constexpr double rayon = 28;
    static constexpr double periodeConsigne = 0.5;
    static constexpr double dureeInspiration = 4;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    Bureau bureau_;
    std::unique_ptr<Mascotte> mascotte_;
    Fondation::Instant debut_;
    VueMascotte* vue_;
    RozuriruveUI::Texte* titre_;
    LigneFondue* consigne_;
    RozuriruveUI::Texte* intention_ = nullptr;
    RozuriruveUI::StyledButton* revenir_;
    RozuriruveUI::StyledButton* continuer_;
    Fondation::Tache minuterie_;
    RozuriruveReverie::ImageCiel ciel_;
};

} // namespace Zidedevovozez
