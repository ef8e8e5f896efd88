#include "Zidedevovozez/Panneau/PastilleTexte.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/Libelles.hpp"

namespace Zidedevovozez {

namespace {

RozuriruveUI::Texte* legende(const QString& texte)
{
    auto* t = texteTheme(texte, PastilleTexte::taille, RozuriruveReverie::Reverie::encre());
    t->setLignesMax(1);
    return t;
}

} // namespace

PastilleTexte::PastilleTexte(const QString& texte, QWidget* parent) : PastilleTexte(legende(texte), parent)
{}

PastilleTexte::PastilleTexte(RozuriruveUI::Texte* texte, QWidget* parent) : PastilleCiel(texte, parent), texte_(texte)
{}

} // namespace Zidedevovozez
