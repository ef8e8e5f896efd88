#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"

#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QLocale>
#include <QWidget>
#include <algorithm>

namespace Essai {

namespace {

Plateforme::Ecran principal()
{
    Plateforme::Ecran ecran;
    ecran.nom = "Principal";
    ecran.cadre = {0, 0, largeurPrincipal, hauteurPrincipal};
    ecran.cadreVisible = {0, 0, largeurPrincipal, hauteurPrincipal - 25};
    return ecran;
}

} // namespace

void BancPanneau::SetUpTestSuite()
{
    RozuriruveUI::BundledFonts::registerFonts();
    RozuriruveReverie::ReveriePolices::inscrire();
    Tokens::installerBrume();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

BancPanneau::BancPanneau() : ecrans({principal()}), bulles({ecrans, apparence, images})
{
    banc.construire();
}

BancPanneau::~BancPanneau() = default;

Zidedevovozez::ServicesPanneau BancPanneau::services()
{
    return {environnement(),
            bulles,
            pointeur,
            [this] { ++carnetsOuverts; },
            [this] { ++demandesDeQuitter; },
            {},
            [this](const std::string& message) { erreursSignalees.push_back(message); }};
}

void BancPanneau::avancer(double secondes)
{
    const double periode = 1 / images.cadence();
    while (secondes > 1e-12) {
        const double pas = std::min(periode, secondes);
        temps.avancer(pas);
        images.avancer(pas);
        secondes -= pas;
    }
    temps.avancer(0);
}

void BancPanneau::poser()
{
    // Each pass handles what the previous one posted; a layout change climbs one level per pass.
    for (int passe = 0; passe < 8; ++passe) {
        traiterEvenements();
        temps.avancer(0);
    }
}

void montrer(QWidget& widget, int largeur)
{
    widget.resize(
        largeur, std::max(1, widget.hasHeightForWidth() ? widget.heightForWidth(largeur) : widget.sizeHint().height()));
    widget.show();
    traiterEvenements();
    if (widget.hasHeightForWidth()) widget.resize(largeur, std::max(1, widget.heightForWidth(largeur)));
    traiterEvenements();
}

} // namespace Essai
