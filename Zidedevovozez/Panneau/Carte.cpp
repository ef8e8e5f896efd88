/*
 * Wraps one content widget in a padded layout and applies the shared card surface to the result.
 */
#include "Zidedevovozez/Panneau/Carte.hpp"

#include "RozuriruveReverie/CarteReverie.hpp"

#include <QBoxLayout>
#include <cmath>

namespace Zidedevovozez {

Carte::Carte(QWidget* contenu, double rayon, double padding, QWidget* parent)
    : QWidget(parent), contenu_(contenu), rayon_(rayon), padding_(padding)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int marge = static_cast<int>(std::lround(padding));
    auto* boite = new QVBoxLayout(this);
    boite->setContentsMargins(marge, marge, marge, marge);
    boite->setSpacing(0);
    boite->addWidget(contenu_);
    QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Lets the parent layout ask for the height that goes with a given width, which wrapping text
    // needs to get room for all its lines.
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    RozuriruveReverie::carteReverie(*this, rayon);
}

} // namespace Zidedevovozez

#include "moc_Carte.cpp"
