/*
 * Hands both colours to the background as functions that build them when called, so no colour is
 * settled when the card is set up.
 */
#include "RozuriruveReverie/CarteReverie.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Fond.hpp"

namespace RozuriruveReverie {

namespace {

constexpr double opaciteBord = 0.06;

} // namespace

void carteReverie(QWidget& widget, double rayon)
{
    RozuriruveUI::Fond::poser(
        widget, [] { return Reverie::papier(); }, rayon, [] { return Reverie::encre().opacite(opaciteBord); });
}

} // namespace RozuriruveReverie
