#pragma once

#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/MiseEnPageTexte.hpp"

#include <QWidget>
#include <optional>
#include <utility>

namespace RozuriruveUI {

/// The one text widget of the interface: a plain text (never markup), painted with its own layout, in a colour
/// resolved at each paint. Its height follows its width; it asks for its ideal width (the widest line unwrapped).
class Texte : public QWidget
{
    Q_OBJECT

public:
    explicit Texte(QString texte = {}, QWidget* parent = nullptr);

    const QString& texte() const { return texte_; }
    void setTexte(QString texte);
    /// The font, with its letter spacing; without one, the widget's inherited font.
    void setPolice(QFont police);
    void setCouleur(Color couleur);
    void setLignesMax(int lignes);
    void setInterligne(double points);
    void setEchelleMin(double echelle);
    void setChiffresTabulaires(bool tabulaires);
    void setAlignement(Qt::Alignment alignement);

    /// The layout for a width (negative: unlimited), as it would be painted.
    MiseEnPageTexte miseEnPage(double largeur) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    OptionsTexte options() const;
    void changer();

    /// The unwrapped layout's size, kept until the text or its options change: a text set again unchanged, or
    /// asked for its size hint at each refresh, is not laid out again.
    QSizeF tailleIdeale() const;

    QString texte_;
    /// The font it was laid out with, and its size: the inherited font may change with no event telling it.
    mutable std::optional<std::pair<QFont, QSizeF>> tailleIdeale_;
    std::optional<QFont> police_;
    Color couleur_ = Color::ink();
    int lignesMax_ = 0;
    double interligne_ = 0;
    double echelleMin_ = 1;
    bool chiffresTabulaires_ = false;
    Qt::Alignment alignement_ = Qt::AlignLeft;
};

} // namespace RozuriruveUI
