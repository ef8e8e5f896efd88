#pragma once

#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/Color.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"

#include <QFont>
#include <QString>
#include <QWidget>

namespace Zidedevovozez {

/// One line of text, centred, that cross-fades to its new text when it changes (0.35 s; quicker under reduce
/// motion). Its colour is resolved at each paint.
class LigneFondue : public QWidget
{
public:
    LigneFondue(const Bureau& bureau, QFont police, RozuriruveUI::Color couleur, QString texte,
                QWidget* parent = nullptr);

    const QString& texte() const { return texte_; }
    /// Cross-fades to `texte`; nothing when it is already shown.
    void changer(const QString& texte);
    /// How far the fade to the current text has gone: 1 once it shows alone.
    double progression() const { return fondu_.valeur(); }

    QSize sizeHint() const override;

    static constexpr double dureeFondu = 0.35;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    Bureau bureau_;
    QFont police_;
    RozuriruveUI::Color couleur_;
    QString texte_;
    QString ancien_;
    RozuriruveUI::Animated<double> fondu_;
};

} // namespace Zidedevovozez
