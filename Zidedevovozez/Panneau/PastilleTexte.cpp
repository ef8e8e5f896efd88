/*
 * Builds a themed caption held to one line and wraps it in the kit's chip.
 */
#include "Zidedevovozez/Panneau/PastilleTexte.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

namespace Zidedevovozez {

namespace {

RozuriruveUI::Texte* libelleDePastille(const QString& texte)
{
    auto* t = texteTheme(texte, PastilleTexte::taille, RozuriruveReverie::Reverie::encre());
    t->setLignesMax(1);
    return t;
}

} // namespace

PastilleTexte::PastilleTexte(const QString& texte, QWidget* parent) : PastilleTexte(libelleDePastille(texte), parent)
{}

// The base needs the label before texte_ can be set, so the public constructor creates it first
// and this one gives the same pointer to both.
PastilleTexte::PastilleTexte(RozuriruveUI::Texte* texte, QWidget* parent) : PastilleCiel(texte, parent), texte_(texte)
{}

} // namespace Zidedevovozez

#include "moc_PastilleTexte.cpp"
