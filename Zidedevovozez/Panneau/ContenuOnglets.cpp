#include "Zidedevovozez/Panneau/ContenuOnglets.hpp"

#include <QWidget>

namespace Zidedevovozez {

namespace {

/// The place of a tab whose views are not built yet: empty.
QWidget* emplacementVide()
{
    auto* vue = new QWidget;
    vue->setAttribute(Qt::WA_TranslucentBackground);
    return vue;
}

} // namespace

QWidget* vueJournee(Orchestre&, Preferences&, const ServicesPanneau&)
{
    return emplacementVide();
}

QWidget* vueSons(Orchestre&, Preferences&, const ServicesPanneau&)
{
    return emplacementVide();
}

QWidget* vueReglages(Orchestre&, Preferences&, const ServicesPanneau&)
{
    return emplacementVide();
}

} // namespace Zidedevovozez
