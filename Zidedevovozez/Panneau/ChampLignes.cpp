/*
 * A text editor whose height follows its wrapped text and whose Return key submits instead of
 * adding a line. Each change of the document's size asks the parent layout for a new geometry,
 * which leads back to heightForWidth(). Colours are resolved again at each paint, so the field
 * follows its appearance without being told of a change.
 */
#include "Zidedevovozez/Panneau/ChampLignes.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/EditeurTexteBrut.hpp"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

namespace Zidedevovozez {

ChampLignes::ChampLignes(QString invite, QFont police, RozuriruveUI::Color couleur, int lignesMax, QWidget* parent)
    : QTextEdit(parent), couleur_(couleur), lignesMax_(std::max(1, lignesMax))
{
    RozuriruveUI::preparerEditeurTexteBrut(*this);
    setFont(police);
    document()->setDefaultFont(police);
    setPlaceholderText(invite);
    appliquerCouleurs();
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

void ChampLignes::setTexte(const QString& texte)
{
    // Setting the same text again would throw away the cursor position, the selection and the undo
    // history.
    if (texte == toPlainText()) return;
    setPlainText(texte);
    moveCursor(QTextCursor::End);
}

int ChampLignes::hauteurLignes(int lignes) const
{
    // Rounded up once, on the total: with a spacing of 16.4, three lines give 49.2 and so 50, not
    // 3 × 17 = 51.
    return static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing() * lignes));
}

int ChampLignes::heightForWidth(int largeur) const
{
    // The text laid out again at that width, on a copy, with the font and margin it is set with.
    const std::unique_ptr<QTextDocument> copie(document()->clone());
    copie->setDefaultFont(document()->defaultFont());
    copie->setDocumentMargin(document()->documentMargin());
    // Setting this width on the live document would change its size, and so ask for a new geometry
    // in the middle of a layout pass.
    copie->setTextWidth(std::max(1, largeur));
    const int hauteur = static_cast<int>(std::ceil(copie->size().height()));
    // With a spacing of 16.4 and three lines at most, the height stays from 17 to 50; a text 80
    // high gets 50 and scrolls.
    return std::clamp(hauteur, hauteurLignes(1), hauteurLignes(lignesMax_));
}

QSize ChampLignes::sizeHint() const
{
    // A field not yet laid out may be very narrow, which would wrap the text into too many lines:
    // at a width of 40, the height is worked out for 120.
    const int largeur = std::max(width(), 120);
    return {largeur, heightForWidth(largeur)};
}

QSize ChampLignes::minimumSizeHint() const
{
    return {0, hauteurLignes(1)};
}

void ChampLignes::keyPressEvent(QKeyEvent* evenement)
{
    const bool retour = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
    // Tested before plain Return, which would otherwise submit.
    if (retour && evenement->modifiers().testFlag(Qt::ShiftModifier)) {
        textCursor().insertBlock();
        return;
    }
    if (retour) {
        evenement->accept();
        emit soumis();
        return;
    }
    QTextEdit::keyPressEvent(evenement);
}

void ChampLignes::focusInEvent(QFocusEvent* evenement)
{
    QTextEdit::focusInEvent(evenement);
    emit focusChange(true);
}

void ChampLignes::focusOutEvent(QFocusEvent* evenement)
{
    QTextEdit::focusOutEvent(evenement);
    emit focusChange(false);
}

void ChampLignes::paintEvent(QPaintEvent* evenement)
{
    // The appearance may have changed since the last paint (its own, or a scope up the tree).
    appliquerCouleurs();
    QTextEdit::paintEvent(evenement);
}

void ChampLignes::appliquerCouleurs()
{
    const QColor texte = couleur_.resoudre(this);
    const QColor invite = RozuriruveReverie::Reverie::encreDouce().resoudre(this);
    QPalette p = palette();
    // setPalette() schedules another paint and this runs from paintEvent(), so setting unchanged
    // colours would repaint without end.
    if (p.color(QPalette::Text) == texte && p.color(QPalette::PlaceholderText) == invite) return;
    p.setColor(QPalette::Text, texte);
    p.setColor(QPalette::PlaceholderText, invite);
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
}

} // namespace Zidedevovozez

#include "moc_ChampLignes.cpp"
