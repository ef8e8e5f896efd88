#include "RozuriruveUI/MiseEnPageTexte.hpp"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>
#include <QTextOption>
#include <array>
#include <cmath>
#include <limits>

namespace RozuriruveUI {

namespace {

const QChar pointsDeSuspension(0x2026);

QFont aLEchelle(QFont police, double echelle)
{
    if (echelle == 1) return police;
    police.setPointSizeF(police.pointSizeF() * echelle);
    if (police.letterSpacingType() == QFont::AbsoluteSpacing)
        police.setLetterSpacing(QFont::AbsoluteSpacing, police.letterSpacing() * echelle);
    return police;
}

/// The advance of each digit and the width of the widest, without letter spacing.
struct Chiffres
{
    std::array<double, 10> avances{};
    double cellule = 0;
    explicit Chiffres(QFont police)
    {
        police.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const QFontMetricsF mesure(police);
        for (int d = 0; d < 10; ++d) {
            avances[static_cast<std::size_t>(d)] = mesure.horizontalAdvance(QChar(u'0' + d));
            cellule = std::max(cellule, avances[static_cast<std::size_t>(d)]);
        }
    }
};

int chiffre(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

} // namespace

struct MiseEnPageTexte::Essai
{
    QFont police;
    std::unique_ptr<QTextLayout> mise;
    std::vector<double> y;
    double largeurMax = 0;
    double hauteur = 0;
    /// Shift of each digit glyph inside its cell, by digit, when digits are tabular.
    std::array<double, 10> decalages{};
    bool tabulaire = false;
};

MiseEnPageTexte::MiseEnPageTexte(const QString& texte, OptionsTexte options, double largeur)
    : options_(std::move(options)), largeur_(std::isfinite(largeur) && largeur >= 0 ? largeur : -1)
{
    // Paragraph breaks become line separators: the layout sets one paragraph.
    QString propre = texte;
    propre.replace(QLatin1Char('\n'), QChar::LineSeparator);
    affiche_ = propre;
    resultat_ = poser(propre, 1);
    if (!tient(*resultat_) && options_.echelleMin < 1) {
        // The largest scale that fits, to a small fraction of a point.
        const double minimum = std::max(options_.echelleMin, 0.01);
        auto auMinimum = poser(propre, minimum);
        if (tient(*auMinimum)) {
            double bas = minimum, haut = 1;
            for (int i = 0; i < 14; ++i) {
                const double milieu = (bas + haut) / 2;
                (tient(*poser(propre, milieu)) ? bas : haut) = milieu;
            }
            echelle_ = bas;
            resultat_ = poser(propre, echelle_);
        } else {
            echelle_ = minimum;
            resultat_ = std::move(auMinimum);
        }
    }
    if (!tient(*resultat_)) {
        affiche_ = couper(propre, echelle_);
        coupe_ = true;
        resultat_ = poser(affiche_, echelle_);
    }
    taille_ = QSizeF(resultat_->largeurMax, resultat_->hauteur);
}

MiseEnPageTexte::~MiseEnPageTexte() = default;
MiseEnPageTexte::MiseEnPageTexte(MiseEnPageTexte&&) noexcept = default;
MiseEnPageTexte& MiseEnPageTexte::operator=(MiseEnPageTexte&&) noexcept = default;

std::unique_ptr<MiseEnPageTexte::Essai> MiseEnPageTexte::poser(const QString& texte, double echelle) const
{
    auto essai = std::make_unique<Essai>();
    essai->police = aLEchelle(options_.police, echelle);
    essai->mise = std::make_unique<QTextLayout>(texte, essai->police);
    // Lines are aligned when drawn: the layout works in a width of its own when there is no limit.
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(largeur_ < 0 ? QTextOption::ManualWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    essai->mise->setTextOption(option);

    if (options_.chiffresTabulaires) {
        // Each digit gets the letter spacing that brings its advance to the cell; drawing then centres it.
        const Chiffres chiffres(essai->police);
        const double espacement =
            essai->police.letterSpacingType() == QFont::AbsoluteSpacing ? essai->police.letterSpacing() : 0;
        QList<QTextLayout::FormatRange> formats;
        for (int i = 0; i < texte.size(); ++i) {
            const int d = chiffre(texte[i]);
            if (d < 0) continue;
            QTextLayout::FormatRange plage;
            plage.start = i;
            plage.length = 1;
            plage.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            plage.format.setFontLetterSpacing(espacement + chiffres.cellule -
                                              chiffres.avances[static_cast<std::size_t>(d)]);
            formats.append(plage);
        }
        essai->mise->setFormats(formats);
        for (std::size_t d = 0; d < 10; ++d)
            essai->decalages[d] = (chiffres.cellule - chiffres.avances[d]) / 2;
        essai->tabulaire = true;
    }

    const double largeur = largeur_ < 0 ? std::numeric_limits<double>::max() / 4 : largeur_;
    const double interligne = options_.interligne * echelle;
    double y = 0;
    essai->mise->beginLayout();
    for (QTextLine ligne = essai->mise->createLine(); ligne.isValid(); ligne = essai->mise->createLine()) {
        ligne.setLineWidth(largeur);
        if (!essai->y.empty()) y += interligne;
        ligne.setPosition(QPointF(0, y));
        essai->y.push_back(y);
        y += ligne.height();
        essai->largeurMax = std::max(essai->largeurMax, ligne.naturalTextWidth());
    }
    essai->mise->endLayout();
    essai->hauteur = std::max(0.0, y);
    return essai;
}

bool MiseEnPageTexte::tient(const Essai& essai) const
{
    const int lignes = essai.mise->lineCount();
    if (options_.lignesMax > 0 && lignes > options_.lignesMax) return false;
    // A word broken inside itself counts as not fitting only when shrinking could help: that is judged by the line
    // count alone, like the platform's text does.
    return largeur_ < 0 || essai.largeurMax <= largeur_ + 0.01;
}

QString MiseEnPageTexte::couper(const QString& texte, double echelle) const
{
    const auto essai = poser(texte, echelle);
    const int gardees = options_.lignesMax > 0 ? std::min(options_.lignesMax, essai->mise->lineCount()) : 1;
    const int debutDerniere = essai->mise->lineAt(gardees - 1).textStart();
    const QString avant = texte.left(debutDerniere);
    QString reste = texte.mid(debutDerniere);
    // What follows a forced line break is cut anyway.
    if (const auto saut = reste.indexOf(QChar(QChar::LineSeparator)); saut >= 0) reste.truncate(saut);
    // The longest beginning of the rest that fits on one line with the ellipsis.
    auto tientSurUneLigne = [&](int n) {
        const QString ligne = reste.left(n).trimmed() + pointsDeSuspension;
        OptionsTexte uneLigne = options_;
        uneLigne.lignesMax = 1;
        const MiseEnPageTexte essaiLigne(ligne, uneLigne, -1);
        return largeur_ < 0 || essaiLigne.taille().width() <= largeur_ + 0.01;
    };
    int bas = 0, haut = static_cast<int>(reste.size());
    while (bas < haut) {
        const int milieu = (bas + haut + 1) / 2;
        if (tientSurUneLigne(milieu))
            bas = milieu;
        else
            haut = milieu - 1;
    }
    QString derniere = reste.left(bas);
    // Never cut between the two halves of a surrogate pair.
    if (!derniere.isEmpty() && derniere.back().isHighSurrogate()) derniere.chop(1);
    derniere = derniere.trimmed() + pointsDeSuspension;
    // The kept lines end where the layout broke them: a break of the text's own is already there.
    if (avant.isEmpty() || avant.back() == QChar(QChar::LineSeparator)) return avant + derniere;
    return avant + QChar(QChar::LineSeparator) + derniere;
}

int MiseEnPageTexte::nombreDeLignes() const
{
    return resultat_->mise->lineCount();
}

std::vector<double> MiseEnPageTexte::largeursDesLignes() const
{
    std::vector<double> largeurs;
    for (int i = 0; i < resultat_->mise->lineCount(); ++i)
        largeurs.push_back(resultat_->mise->lineAt(i).naturalTextWidth());
    return largeurs;
}

void MiseEnPageTexte::dessiner(QPainter& peintre, QPointF origine, const QColor& couleur) const
{
    const Essai& essai = *resultat_;
    peintre.save();
    peintre.setPen(couleur);
    for (int i = 0; i < essai.mise->lineCount(); ++i) {
        const QTextLine ligne = essai.mise->lineAt(i);
        // Alignment inside the width given (the layout's own alignment needs a width it knows).
        double dx = 0;
        if (largeur_ >= 0) {
            const double libre = largeur_ - ligne.naturalTextWidth();
            if (options_.alignement & Qt::AlignHCenter)
                dx = libre / 2;
            else if (options_.alignement & Qt::AlignRight)
                dx = libre;
        }
        for (QGlyphRun passage : ligne.glyphRuns()) {
            if (essai.tabulaire) {
                // Digits sit at the start of their cell after layout: move each to the cell's middle.
                const QRawFont brute = passage.rawFont();
                const QList<quint32> indicesChiffres = brute.glyphIndexesForString(QStringLiteral("0123456789"));
                QList<QPointF> positions = passage.positions();
                const QList<quint32> glyphes = passage.glyphIndexes();
                for (qsizetype g = 0; g < glyphes.size(); ++g) {
                    const qsizetype d = indicesChiffres.indexOf(glyphes[g]);
                    if (d >= 0) positions[g].rx() += essai.decalages[static_cast<std::size_t>(d)];
                }
                passage.setPositions(positions);
            }
            peintre.drawGlyphRun(origine + QPointF(dx, 0), passage);
        }
    }
    peintre.restore();
}

} // namespace RozuriruveUI
