#pragma once

#include <QWidget>

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

/// A large figure over its caption, 6 points apart, at the leading edge: the figure in Instrument Sans at
/// `taille`, weight 600, digits of one width, in ink; the caption in the interface's text at 11, in soft ink,
/// wrapping. Both are shown as given.
class ChiffreReverie : public QWidget
{
    Q_OBJECT

public:
    ChiffreReverie(QString valeur, QString legende, double taille, QWidget* parent = nullptr);

    RozuriruveUI::Texte& valeur() const { return *valeur_; }
    RozuriruveUI::Texte& legende() const { return *legende_; }
    void setValeur(const QString& valeur);
    void setLegende(const QString& legende);

    static constexpr int espacement = 6;

private:
    RozuriruveUI::Texte* valeur_;
    RozuriruveUI::Texte* legende_;
};

} // namespace Zidedevovozez
