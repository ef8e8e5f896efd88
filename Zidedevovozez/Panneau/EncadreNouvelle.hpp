#pragma once

#include <QSizeF>
#include <QWidget>

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

class ChampLignes;
class EmplacementMascotte;
class EncadreCiel;
class Mascotte;
struct ServicesPanneau;

/// The new-session card, on the session sky: a chip with the day's summary above the title "Sur quoi tu
/// travailles ?", the mascot in the top trailing corner, and below them the box of the intention's field (a pencil,
/// then the field, growing from one to three lines) on paper at 92 %, outlined in ink at 14 % (1 point), or at 40 %
/// (1.5 points) while the field has the keyboard. A press anywhere in the box gives the field the keyboard;
/// Return in the field asks to start (`valider`): the card itself does not look at the text.
class EncadreNouvelle : public QWidget
{
    Q_OBJECT

public:
    EncadreNouvelle(Mascotte& mascotte, const ServicesPanneau& services, QString pastille, double tailleTitre,
                    QSizeF tailleMascotte, QWidget* parent = nullptr);

    ChampLignes& champ() const { return *champ_; }
    RozuriruveUI::Texte& pastille() const { return *pastille_; }
    void setPastille(const QString& texte);
    /// The box around the field.
    QWidget& boiteChamp() const { return *boite_; }
    EmplacementMascotte& mascotte() const { return *mascotte_; }
    EncadreCiel& encadre() const { return *encadre_; }

    /// The box's outline with and without the keyboard: its ink's opacity and its width.
    struct Bord
    {
        double opacite;
        double epaisseur;
    };
    static Bord bord(bool actif) { return actif ? Bord{0.4, 1.5} : Bord{0.14, 1}; }

signals:
    /// Return was pressed in the field.
    void valider();

private:
    class Boite;

    ChampLignes* champ_;
    RozuriruveUI::Texte* pastille_;
    QWidget* boite_;
    EmplacementMascotte* mascotte_;
    EncadreCiel* encadre_;
};

} // namespace Zidedevovozez
