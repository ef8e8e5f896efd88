#pragma once

#include "RozuriruveUI/Color.hpp"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace RozuriruveReverie {

/// A sky's colours: the day gradient (0xRRGGBB, from the top-leading corner to the bottom-trailing one), the two
/// glows of the night sky, and a flat colour the sky carries for its hosts (light and dark) and never draws
/// itself. Two skies are equal when their gradients and glows are; the flat colour takes no part.
class Ciel
{
public:
    Ciel(std::vector<std::uint32_t> clair, std::uint32_t lueur, std::uint32_t lueurBas, std::uint32_t aplat,
         std::uint32_t aplatNuit);

    std::vector<std::uint32_t> clair;
    std::uint32_t lueur;
    std::uint32_t lueurBas;
    RozuriruveUI::Color aplat;

    /// The day gradient's stops, in order: (location, colour).
    std::vector<std::pair<double, QColor>> arrets() const;
    /// Paints the day gradient over `rect`: nothing without colours, a flat fill with one.
    void peindreJour(QPainter& peintre, const QRectF& rect) const;

    /// Where the night sky's two glows stand for a view of `taille`: centres in view points, and radii from the
    /// view's larger side.
    struct Nuit
    {
        QPointF centreLueur;
        double rayonLueur;
        QPointF centreLueurBas;
        double rayonLueurBas;
    };
    static Nuit nuit(QSizeF taille);
    /// Paints the night sky over `rect`: a navy gradient, then the glow near the top-leading corner and the one
    /// at the bottom-trailing corner. The day colours are not used.
    void peindreNuit(QPainter& peintre, const QRectF& rect) const;

    /// The navy gradient's colours, the same under both appearances.
    static constexpr std::uint32_t nuitHaut = 0x121A2C;
    static constexpr std::uint32_t nuitMilieu = 0x151A30;
    static constexpr std::uint32_t nuitBas = 0x19172B;

    friend bool operator==(const Ciel& a, const Ciel& b)
    {
        return a.clair == b.clair && a.lueur == b.lueur && a.lueurBas == b.lueurBas;
    }
};

/// A 0xRRGGBB value as an opaque colour (bits above the low 24 ignored).
QColor couleurCiel(std::uint32_t valeur, double opacite = 1);

} // namespace RozuriruveReverie

template <> struct std::hash<RozuriruveReverie::Ciel>
{
    std::size_t operator()(const RozuriruveReverie::Ciel& ciel) const noexcept;
};
