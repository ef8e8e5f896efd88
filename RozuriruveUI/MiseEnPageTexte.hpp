#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace RozuriruveUI {

/// How a text is set.
struct OptionsTexte
{
    /// The font, with its letter spacing (the tracking of `Theme::themeFont`).
    QFont police;
    /// At most this many lines (0: no limit); the last one shown ends with "…" when text is left over.
    int lignesMax = 0;
    /// Space added between lines, in points; negative brings them closer.
    double interligne = 0;
    /// Before cutting, the text may shrink down to this fraction of its size to fit (1: never shrinks).
    double echelleMin = 1;
    /// Every digit takes the width of the widest one, centred in it, so that numbers do not jiggle as they change.
    bool chiffresTabulaires = false;
    /// Horizontal alignment of the lines.
    Qt::Alignment alignement = Qt::AlignLeft;
};

/// A plain text (never markup: "a <b>" shows as those five characters) set into lines for a width: wrapped at word
/// boundaries (anywhere inside a word too long for a line), limited, shrunk and cut as the options say.
class MiseEnPageTexte
{
public:
    /// `largeur` negative or infinite: no width limit (the ideal size, one line per paragraph).
    MiseEnPageTexte(const QString& texte, OptionsTexte options, double largeur);
    ~MiseEnPageTexte();
    MiseEnPageTexte(MiseEnPageTexte&&) noexcept;
    MiseEnPageTexte& operator=(MiseEnPageTexte&&) noexcept;

    /// Width of the widest line, height of all lines with the line spacing.
    QSizeF taille() const { return taille_; }
    int nombreDeLignes() const;
    /// The text as shown: the original, or its cut version ending with "…".
    const QString& texteAffiche() const { return affiche_; }
    bool estCoupe() const { return coupe_; }
    /// The scale finally used (1 unless the text had to shrink).
    double echelle() const { return echelle_; }
    /// Natural width of each shown line, in order.
    std::vector<double> largeursDesLignes() const;

    /// Draws the lines with their top-left corner at `origine`.
    void dessiner(QPainter& peintre, QPointF origine, const QColor& couleur) const;

private:
    struct Essai;
    std::unique_ptr<Essai> poser(const QString& texte, double echelle) const;
    bool tient(const Essai& essai) const;
    QString couper(const QString& texte, double echelle) const;

    OptionsTexte options_;
    double largeur_;
    std::unique_ptr<Essai> resultat_;
    QString affiche_;
    QSizeF taille_;
    double echelle_ = 1;
    bool coupe_ = false;
};

} // namespace RozuriruveUI
