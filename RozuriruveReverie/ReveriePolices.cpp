/*
 * Registers the layer's font files and builds its fonts from them. Sans fonts go through one cache
 * shared by the whole process, which calls the builder below for a size and weight; the serif has
 * a single face and is built at each call.
 */
#include "RozuriruveReverie/ReveriePolices.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/CachePolices.hpp"
#include "RozuriruveUI/Polices.hpp"

#include <array>

namespace RozuriruveReverie::ReveriePolices {

namespace {

using RozuriruveUI::Polices::Face;

constexpr std::array<Face, 3> facesSans{{{400, "Regular"}, {500, "Medium"}, {600, "SemiBold"}}};
constexpr Face faceSerif{400, "Regular"};

RozuriruveUI::CachePolices& cache()
{
    // Allocated and never destroyed, so fonts can still be asked for while other static objects
    // are being torn down at exit.
    static auto* cache = new RozuriruveUI::CachePolices([](double taille, double poids) {
        return RozuriruveUI::Polices::police(QStringLiteral("Instrument Sans"),
                                             RozuriruveUI::Polices::faceLaPlusProche(facesSans, poids), taille);
    });
    return *cache;
}

} // namespace

void inscrire()
{
    // Asking for the bundle comes first, so a missing bundle stops the process before any font is
    // registered.
    RozuriruveUI::Polices::inscrire(Reverie::bundle() / "Polices");
}

QFont sansReverie(double taille, double poids)
{
    return cache().police(taille, poids);
}

QFont serifReverie(double taille)
{
    return RozuriruveUI::Polices::police(QStringLiteral("Instrument Serif"), faceSerif, taille);
}

std::vector<std::string> clesDuCache()
{
    return cache().cles();
}

} // namespace RozuriruveReverie::ReveriePolices
