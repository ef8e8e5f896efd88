#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"

namespace Zidedevovozez {

QString texteQt(std::string_view cle, std::initializer_list<Fondation::Loc::Argument> arguments)
{
    return versQt(texteAccorde(cle, arguments));
}

RozuriruveUI::Texte* texteTheme(const QString& texte, double taille, RozuriruveUI::Color couleur)
{
    auto* t = new RozuriruveUI::Texte(texte);
    t->setPolice(RozuriruveUI::Theme::themeFont(taille, 400));
    t->setCouleur(couleur);
    return t;
}

RozuriruveUI::Texte* legende(const QString& texte)
{
    return texteTheme(texte, 11, RozuriruveReverie::Reverie::encreDouce());
}

} // namespace Zidedevovozez
