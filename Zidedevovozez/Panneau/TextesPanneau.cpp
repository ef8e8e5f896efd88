#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"

namespace Zidedevovozez {

RozuriruveUI::Texte* legende(const QString& texte)
{
    auto* legende = new RozuriruveUI::Texte(texte);
    legende->setPolice(RozuriruveUI::Theme::themeFont(11, 400));
    legende->setCouleur(RozuriruveReverie::Reverie::encreDouce());
    return legende;
}

} // namespace Zidedevovozez
