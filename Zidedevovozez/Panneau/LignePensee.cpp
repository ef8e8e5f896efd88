/*
 * Sets a lightbulb chip and a wrapping text side by side; the row's layout makes both of them
 * children of the widget.
 */
#include "Zidedevovozez/Panneau/LignePensee.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/Couleurs.hpp"
#include "Zidedevovozez/Panneau/PastilleIcone.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

LignePensee::LignePensee(const QString& texte, QWidget* parent)
    : QWidget(parent), pastille_(new PastilleIcone("lightbulb", Couleurs::pensee(), taillePastille)),
      texte_(texteTheme(texte, 13, RozuriruveReverie::Reverie::encre()))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(espacement);
    rangee->addWidget(pastille_, 0, Qt::AlignVCenter);
    // The stretch factor gives the text the width left by the chip and the gap: 200 - 24 - 8 = 168
    // in a row 200 wide.
    rangee->addWidget(texte_, 1, Qt::AlignVCenter);
}

} // namespace Zidedevovozez

#include "moc_LignePensee.cpp"
