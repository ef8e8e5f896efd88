#pragma once

#include "RozuriruveUI/Color.hpp"

#include <QFont>
#include <QTextEdit>

namespace Zidedevovozez {

/// A plain text field without chrome that grows with its text from one line to `lignesMax`, then scrolls inside;
/// Return submits (`soumis`), Shift+Return starts a new line. Its prompt shows in soft ink while it is empty; its
/// text is in `couleur`, both resolved for the field's appearance.
class ChampLignes : public QTextEdit
{
    Q_OBJECT

public:
    ChampLignes(QString invite, QFont police, RozuriruveUI::Color couleur, int lignesMax = 3,
                QWidget* parent = nullptr);

    QString texte() const { return toPlainText(); }
    void setTexte(const QString& texte);
    int lignesMax() const { return lignesMax_; }
    /// The height of `lignes` lines of its font.
    int hauteurLignes(int lignes) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// Return was pressed.
    void soumis();
    /// The field took or lost the keyboard focus.
    void focusChange(bool focus);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void focusInEvent(QFocusEvent* evenement) override;
    void focusOutEvent(QFocusEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void appliquerCouleurs();

    RozuriruveUI::Color couleur_;
    int lignesMax_;
};

} // namespace Zidedevovozez
