#pragma once

#include <QWidget>

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

class PastilleIcone;

/// The row that names the chosen sounds: the sounds' icon on a chip of the sounds sky's flat colour (30), the text
/// as given (13, ink, two lines at most), then, at the trailing edge, the caller's element.
class LigneSonsRizaz : public QWidget
{
    Q_OBJECT

public:
    /// The row becomes the parent of `droite` (may be null: nothing at the trailing edge).
    LigneSonsRizaz(QString texte, QWidget* droite, QWidget* parent = nullptr);

    RozuriruveUI::Texte& texte() const { return *texte_; }
    void setTexte(const QString& texte);
    PastilleIcone& pastille() const { return *pastille_; }
    QWidget* droite() const { return droite_; }

    static constexpr int espacement = 12;
    static constexpr double taillePastille = 30;

private:
    PastilleIcone* pastille_;
    RozuriruveUI::Texte* texte_;
    QWidget* droite_;
};

} // namespace Zidedevovozez
