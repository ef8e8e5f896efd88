/*
 * Applies the settings shared by plain-text editors to an existing QTextEdit.
 */
#include "RozuriruveUI/EditeurTexteBrut.hpp"

#include <QTextDocument>
#include <QTextEdit>

namespace RozuriruveUI {

void preparerEditeurTexteBrut(QTextEdit& editeur)
{
    editeur.setAcceptRichText(false);
    editeur.setFrameShape(QFrame::NoFrame);
    editeur.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editeur.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editeur.setLineWrapMode(QTextEdit::WidgetWidth);
    editeur.setTabChangesFocus(true);
    editeur.document()->setDocumentMargin(0);
    editeur.viewport()->setAutoFillBackground(false);
    editeur.setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // QWidget's own hasHeightForWidth reads this flag; the height itself must come from the
    // editor's heightForWidth, which a plain QTextEdit does not supply.
    politique.setHeightForWidth(true);
    editeur.setSizePolicy(politique);
}

} // namespace RozuriruveUI
