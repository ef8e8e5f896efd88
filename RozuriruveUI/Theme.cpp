/*
 * Builds the interface's fonts through one cache shared by the whole process, and dresses widgets
 * with them. Every font request ends in font(), directly or through themeFont(), which adds letter
 * spacing to its own copy. Shipped faces must be registered before the first request, since the
 * cache and the named fonts keep what they first resolved.
 */
#include "RozuriruveUI/Theme.hpp"

#include "Fondation/Chemins.hpp"
#include "RozuriruveUI/Bundle.hpp"
#include "RozuriruveUI/CachePolices.hpp"
#include "RozuriruveUI/Fond.hpp"
#include "RozuriruveUI/Polices.hpp"
#include "tokens/Echelles.hpp"

#include <QWidget>
#include <array>

namespace RozuriruveUI {

namespace {

constexpr std::array<Polices::Face, 4> facesInter{
    {{350, "Book"}, {400, "Regular"}, {500, "Medium"}, {600, "SemiBold"}}};

CachePolices& cache()
{
    // Never deleted, so the cache outlives every static object that may still ask for a font at
    // exit.
    static auto* cache = new CachePolices([](double taille, double poids) {
        return Polices::police(
            QString::fromUtf8(Tokens::Typography::family.data(), static_cast<int>(Tokens::Typography::family.size())),
            Polices::faceLaPlusProche(facesInter, poids), taille);
    });
    return *cache;
}

} // namespace

void BundledFonts::registerFonts()
{
    Polices::inscrire(Bundle::module() / "Fonts");
    Polices::inscrire(Fondation::dossierRessources());
}

QFont Theme::font(double taille, double poids)
{
    return cache().police(taille, poids);
}

std::vector<std::string> Theme::clesDuCache()
{
    return cache().cles();
}

double Theme::tracking(double taille)
{
    return taille * Tokens::Typography::tracking;
}

QFont Theme::themeFont(double taille, double poids)
{
    QFont f = font(taille, poids);
    // The spacing is set on a copy, so the cached font keeps its own. At size 13 it is 13 × -0.025
    // = -0.325.
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking(taille));
    return f;
}

QFont Theme::calloutFont()
{
    static const QFont f = font(13, 400);
    return f;
}

QFont Theme::bodyFont()
{
    static const QFont f = font(15, 400);
    return f;
}

QFont Theme::subtitleFont()
{
    static const QFont f = font(20, 350);
    return f;
}

QFont Theme::titleFont()
{
    static const QFont f = font(30, 350);
    return f;
}

QFont Theme::heroFont()
{
    static const QFont f = font(64, 350);
    return f;
}

void themeFont(QWidget& widget, double taille, double poids)
{
    widget.setFont(Theme::themeFont(taille, poids));
}

} // namespace RozuriruveUI

namespace RozuriruveUI {

void Theme::themeRoot(QWidget& racine, double taille)
{
    // The qualifier is needed: inside this function a bare themeFont would find Theme::themeFont,
    // which takes no widget.
    RozuriruveUI::themeFont(racine, taille, 400);
    Fond::poser(
        racine, [] { return Color::canvas(); }, 0);
}

void Theme::themeCard(QWidget& carte, Color remplissage, double marge)
{
    // Margins are whole numbers and the fraction is dropped: 12.7 gives 12.
    carte.setContentsMargins(
        QMargins(static_cast<int>(marge), static_cast<int>(marge), static_cast<int>(marge), static_cast<int>(marge)));
    Fond::poser(
        carte, [remplissage] { return remplissage; }, Tokens::Radius::cards);
}

} // namespace RozuriruveUI
