#pragma once

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace Essai {

/// A stand-in for the main panel's content: a widget of the ideal size the test sets, holding a text field.
class ContenuEssai : public QWidget
{
public:
    explicit ContenuEssai(QSize taille) : taille_(taille)
    {
        champ = new QLineEdit(this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(champ);
        l->addStretch();
    }
    QSize sizeHint() const override { return taille_; }
    QSize minimumSizeHint() const override { return {}; }
    /// A new ideal size, reported as a real content would.
    void changerTaille(QSize taille)
    {
        taille_ = taille;
        updateGeometry();
    }

    QLineEdit* champ;

private:
    QSize taille_;
};

} // namespace Essai
